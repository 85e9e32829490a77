#pragma once

#include "ModDevoluciones.h"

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

// The return of goods of a registered purchase to its supplier (mode 1), a
// stored return shown (2) or cancelled (3). The returns browser opens it by
// name and hands it the mode and folio through Abrir; the rules live in
// ModDevoluciones.
class frmDevoluciones : public QWidget {
    Q_OBJECT
public:
    explicit frmDevoluciones(QWidget *parent = nullptr);

    // The mode and, for 2 and 3, the folio, then the load. Once loaded the
    // window keeps what it loaded: a later request only brings it forward.
    Q_INVOKABLE void Abrir(int accion, int folio);

    int Action = 0;
    qint32 VarFolio = 0;
    qint32 NumPartidasDevolucion = 0;
    // The purchase the return is made against, once its folio was taken
    // (0 before): every check and the save use it, not the box's text.
    qint32 FolioRegistro() const { return m_folioRegistro; }
    QString CodigoAlmacen;

    // Shows the printout of a stored return; filled when the printouts
    // register.
    static inline std::function<void(QWidget *ventana, qint32 folio, const Decimal &subtotal)> Imprimir;

    // Window procedures the tests reach.
    void ValidaRef();
    void CalcularImportePartida(int renglon);
    void CalcularTotales();
    QList<ModDevoluciones::LineaDevolucion> Partidas() const;

    QLabel *lbltitulos;
    QLabel *lblstatus;
    CajaNumero *TDBNDevolucion;
    QLineEdit *txtFolioReg;
    QLineEdit *txtFolioFactura;
    QComboBox *cmbNombreAlmacen;
    CajaCatalogo *txtNombreProveedor;
    QPlainTextEdit *txtObservaciones;
    QLabel *lblArticulo;
    QLineEdit *txtArticulo;
    QLabel *lblRegDesc;
    CajaCatalogo *txtNombreDescripcion;
    QTableWidget *MSFGDevoluciones;
    QCheckBox *chckImpuesto;
    QLabel *lblsubtotal;
    CajaNumero *tdbImpuesto;
    CajaNumero *tdbTotal;
    QPushButton *cmdVisualizar;
    QPushButton *CmdGuardar;
    QPushButton *cmdCancelar;
    QPushButton *cmdVisualizarDevolucion;
    CajaFecha *DTPFecha;
    CapturaPartidas *captura;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Crear();
    void Conectar();
    void InicializarGrid();
    bool LlenarListas();
    void CargarDevolucion();
    void CargarPartidas(const QList<ModDevoluciones::LineaDevolucion> &lineas);
    // The checks of an entry against the purchase, by code and by
    // description: true when refused (told to the user); else the purchase
    // line's article in 'articulo'.
    bool ValidaArticulo(qint32 folioRegistro, const QString &codigo, QString *articulo);
    bool ValidaDescripcion(qint32 folioRegistro, const QString &descripcion, QString *articulo);
    bool Rechazado(bool leido, const std::optional<QString> &hallado, const QString &texto, qint32 folioRegistro,
                  const ErrorBD &error, QString *articulo);
    void Alternar();
    // Enter in a search box: the purchase required, the article checked
    // against it, then added.
    void Entrada(bool porCodigo);
    void AgregarArticulo(const QString &articulo);
    bool Devolvibles(qint32 folioRegistro, qint32 excepto, ModDevoluciones::Cantidades *devolvibles);
    // The quantity line r last passed the check with.
    Decimal Aceptada(int renglon) const;
    void AceptarCantidad(int renglon, const Decimal &cantidad);
    void EscribirImporte(int renglon);
    void CmdGuardar_Click();
    bool Revisar(qint32 folioRegistro, qint32 excepto, const QList<ModDevoluciones::LineaDevolucion> &lineas,
                 bool suficiente);
    void Guardar();
    void Cancelar();
    void FalloBaseDatos(const QString &donde, const ErrorBD &error);

    bool m_cargada = false;
    bool m_borrando = false;
    qint32 m_folioRegistro = 0;
    QList<ModDevoluciones::LineaDevolucion> m_leidas; // of a stored return
};
