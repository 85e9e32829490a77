#pragma once

#include "BusquedaPartida.h"
#include "core/base/ErrorBD.h"

#include <QString>
#include <QWidget>

#include <functional>

class CajaCatalogo;
class CajaFecha;
class CajaNumero;
class CapturaPartidas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace ModMovimientosInv {
struct MovimientoCapturado;
}

// The inventory movement window: goods that enter or leave one warehouse
// under a movement concept, captured line by line (mode 1), or a stored
// movement shown (2). The browser opens it by name and hands it the mode
// and the movement's keys through Abrir; the rules live in ModMovimientosInv.
class frmMovimientosInv : public QWidget {
    Q_OBJECT
public:
    explicit frmMovimientosInv(QWidget *parent = nullptr);

    // The mode and, for 2, the movement's warehouse, concept and number,
    // then the load. Once loaded the window keeps what it loaded: a later
    // request only brings it forward, so a save never acts on a movement
    // the window does not show.
    Q_INVOKABLE void Abrir(int accion, const QString &almacen, const QString &concepto, int folio);

    int Action = 0;
    QString VarAlmacen;
    QString VarConcepto;
    qint32 VarFolio = 0;
    qint32 partidaMovimiento = 0;

    // Previews a stored movement (warehouse, concept, number); filled when
    // the printout registers.
    static inline std::function<void(QWidget *ventana, const QString &almacen, const QString &concepto,
                                     qint32 movimiento)>
        Imprimir;

    void InicializarGrid();
    void BorraPartidaMov();
    void AgregarArticulo();
    void CalcularImportePartida(int renglon);
    void SumarUnidadPartida(int renglon);
    void RestarUnidadPartida(int renglon);
    // The movement as the window holds it, the cells read once.
    ModMovimientosInv::MovimientoCapturado Capturado() const;
    // The chosen warehouse's code, empty before a pick.
    QString NumeroAlmacen() const;

    QLabel *lbltitulos;
    QComboBox *cmbNombreAlmacen;
    QComboBox *cmbConceptos;
    QLabel *lblDescConceptos;
    QLabel *lblTipoConcepto;
    CajaNumero *TDBNMovimiento;
    CajaFecha *DTPFecha;
    QPlainTextEdit *txtObservaciones;
    QLabel *lblArticulo;
    QLineEdit *txtArticulo;
    QLabel *lblRegDesc;
    CajaCatalogo *txtNombreDescripcion;
    QLabel *lbletiqueta;
    QTableWidget *MSFGMovimiento;
    CapturaPartidas *captura;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;
    QPushButton *CmdGuardar;
    QPushButton *cmdCancelar;
    QPushButton *cmdVisualizar;
    QPushButton *cmdVisualizarMovimiento;

protected:
    BusquedaPartida::Cajas CajasBusqueda() const;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Crear();
    void Conectar();
    bool LlenarListas();
    void CargarMovimiento();
    void cmbConceptos_Click(int indice);
    void CmdGuardar_Click();
    void MostrarConcepto(const QString &concepto);
    // Whether line r's article is still in the catalog (a failed read is
    // reported and counts as no).
    bool ArticuloDeLinea(int renglon, const QString &donde);
    void CambiarCantidad(int renglon, int unidades, const QString &donde);
    void FalloBaseDatos(const QString &donde, const ErrorBD &error);

    bool m_cargada = false;
    bool m_borrando = false;
};
