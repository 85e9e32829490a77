#pragma once

#include "inventory/BusquedaPartida.h"
#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>
#include <QWidget>

#include <functional>

class CajaCatalogo;
class CajaFecha;
class CajaNumero;
class CapturaPartidas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace ModCompras {
struct LineaCompra;
}

// The purchase register window: a supplier's invoice captured line by line
// (mode 1), a stored register shown (2) or cancelled (3). The browser opens
// it by name and hands it the mode and folio through Abrir; the rules live
// in ModCompras.
class frmRegistroCompra : public QWidget {
    Q_OBJECT
public:
    explicit frmRegistroCompra(QWidget *parent = nullptr);
    ~frmRegistroCompra() override;

    // The mode (1 add, 2 visualise, 3 cancel) and, for 2 and 3, the folio,
    // then the load. Once loaded the window keeps what it loaded: a later
    // request only brings it forward, so it never acts on a mode or folio
    // it does not show.
    Q_INVOKABLE void Abrir(int accion, int folio);

    int Action = 0;
    qint32 VarFolio = 0;
    qint32 partidaRegistro = 0;
    QString CodigoAlmacen;
    // The confirmed supplier's code, empty while none is.
    QString CodigoProveedor() const;

    // Shows the printout of a stored register; filled when the printouts
    // register.
    static inline std::function<void(QWidget *ventana, qint32 folio, const Decimal &subtotal)> Imprimir;

    // Window procedures the tests reach.
    void AgregarArticuloRegistro();
    void CalcularTotalesRegistro();
    void AumentarCantidadPartida(int renglon);
    void DisminuirCantidadPartida(int renglon);
    void RecalcularPartidaRegistro(int renglon);
    QList<ModCompras::LineaCompra> Partidas() const;

    // The window emptied once a command is done with its register, before
    // it closes: a window that outlives its closing holds nothing it could
    // store or cancel again.
    void LimpiarCampos();
    void BorraPartidaReg();
    void InicializarArregloPartidas();
    void ReiniciarRegistro();

    QLabel *lbltitulos;
    QLabel *lblstatus;
    QComboBox *cmbsucursal;
    QComboBox *cmbNombreAlmacen;
    CajaCatalogo *txtNombreProveedor;
    QLineEdit *txtFacturaProveedor;
    CajaFecha *DTPFechaFacturaProveedor;
    CajaNumero *TDBPlazo;
    QPlainTextEdit *txtObservaciones;
    QLabel *lblArticulo;
    QLineEdit *txtArticulo;
    QLabel *lblRegDesc;
    CajaCatalogo *txtNombreDescripcion;
    QTableWidget *MSFGRegistro;
    CajaNumero *TdbSubtotal;
    QCheckBox *chckImpuesto;
    CajaNumero *tdbImpuesto;
    CajaNumero *tdbIEPS;
    CajaNumero *tdbISR;
    CajaNumero *tdbTotal;
    QPushButton *CmdGuardar;
    QPushButton *cmdCancelar;
    QPushButton *cmdVisualizar;
    QPushButton *cmdVisualizarRegistro;
    CajaNumero *TDBNFolio;
    CajaFecha *DTPFecha;
    QLabel *lbletiqueta;
    CapturaPartidas *captura;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;

protected:
    BusquedaPartida::Cajas CajasBusqueda() const;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Crear();
    void Conectar();
    void InicializarGrid();
    bool LlenarListas();
    bool Listar(QComboBox *lista, const QString &sql, const QVariantList &valores, const QString &donde);
    void CargarRegistro();
    void cmbsucursal_Click(int indice);
    void cmbNombreAlmacen_Click(int indice);
    // True when the warehouse box is empty or names one of its entries;
    // a text that names none is refused.
    bool AlmacenEscrito();
    void CmdGuardar_Click();
    void Guardar();
    void Cancelar();
    bool Revisar();
    // A line's cells; the code and description only when not null, the
    // rates those of 'articulo'.
    void EscribirPartida(int renglon, const QString &articulo, const QString &codigo, const QString &descripcion,
                         const Decimal &cantidad, const QString &textoCantidad, const Decimal &costo);
    // Whether line r's article is still in the catalog (a failed read is
    // reported and counts as no).
    bool ArticuloDeLinea(int renglon, const QString &donde);
    void CambiarCantidad(int renglon, int unidades, const QString &donde);
    void FalloBaseDatos(const QString &donde, const ErrorBD &error);

    bool m_cargada = false;
    bool m_borrando = false; // the one deleting flag of the two searchable boxes
};
