#pragma once

#include "ListaBusquedaMostrador.h"
#include "ModVentaMostrador.h"

#include "core/base/Decimal.h"
#include "doclines/AnfitrionDocumento.h"

#include <QWidget>

#include <functional>

class CajaNumero;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// "Ventas Mostrador": the counter sale being captured. Its lines live in
// ModEstandar::ArregloMostrador (EstadoMostrador.h) and in MSFGMostrador,
// their taxes in TEMP_IMPUESTOS under ModEstandar::FolioTempMostrador and
// the signed-in login. It is the line routines' window of origin 4.
class frmVentaMostrador : public QWidget, public ModMSFlexGrid::AnfitrionDocumento {
    Q_OBJECT
public:
    explicit frmVentaMostrador(QWidget *parent = nullptr);
    ~frmVentaMostrador() override;
    QSize sizeHint() const override;

    // What the line routines borrow.
    QWidget *ventana() override { return this; }
    QTableWidget *gridLineas() override { return MSFGMostrador; }
    QTableWidget *gridImpuestos() override { return MSFlexGridImpuestos; }
    void ConfiguraMSFGImpuestos() override;
    QPixmap imagenArticulo() const override { return {}; }
    ModMSFlexGrid::CajasTotales cajasTotales() override { return {}; }
    void RecalcularTotalesPropios() override;

    // The charge's hand-over to the checkout, which shows itself modeless;
    // unset, the charge stops after its checks.
    static std::function<void(frmVentaMostrador &venta, const ModVentaMostrador::Cobro &)> MostrarCobro;

    void InicializarFormulario();
    void InicializarDatosVenta();
    // False when the load stopped at a blank fiscal regime.
    bool CargarEncabezadoVenta();
    void InicializarPartidas();
    void QuitarRenglonesGrids();
    void CambiarTipoBusqueda();
    // Asks when the sale has lines; true when the window may close (the
    // sale's temporary taxes are gone then).
    bool ConfirmarSalida();
    void InicializarGrid();
    void ConfiguraMSFGPartidas();
    void OcultarBusquedaArticulos();
    // One unit of the article at the customer's price level.
    void LlenarTabla(const QString &articulo);
    void CalculaImportesMostrador();
    void CalculaImpuestosMostrador(const Decimal &subtotal, const Decimal &descuento, qint32 folio);
    // The customer the box's last look-up found (CLIENTES.ID), 0 when none.
    qint32 IdCliente() const { return m_idCliente; }

    // Line edits: a key on the selected cell starts the quantity or price
    // box, or toggles the mark; the keypad steps the quantity; removals.
    void EditarCeldaMostrador(int tecla);
    void RecalcularPartida(int renglon);
    void MarcarPartida(int renglon, int columna);
    void AumentarCantidad(int renglon);
    void DisminuirCantidad(int renglon);
    void BorrarPartida(int renglon);
    void BorrarPartidasMarcadas();

    // The charge (F12) and the new sale (F11).
    void Cobrar();
    void NuevaVenta();

    Decimal SubTot;
    Decimal DESC;
    Decimal Tot;

    QLabel *Label3;
    QComboBox *cmbDocumento;
    QComboBox *cmbSucursal;
    QLabel *lblNombreSucursal;
    QComboBox *CmbAlmacen;
    QLabel *lblNombreAlmacen;
    QLineEdit *TxtVendedor;
    QLabel *lblNombreVendedor;
    QComboBox *txtNombreCliente;
    QLabel *LblDireccion;
    QLineEdit *txtLugarExpedicion;
    QLineEdit *txtRegimen;
    QComboBox *cmbBuscar;
    QLabel *LblBuscar;
    QLineEdit *txtArticulo;
    ListaBusquedaMostrador *MSFGPartidas;
    QTabWidget *SSTab1;
    QTableWidget *MSFGMostrador;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;
    QPushButton *cmdAgregaImpuesto;
    QPushButton *cmdModificaImpuesto;
    QTableWidget *MSFlexGridImpuestos;
    QComboBox *txtTipoImpuesto;
    QComboBox *txtImpuesto;
    QComboBox *txtTipoFactor;
    QComboBox *txtTasaOCuota;
    CajaNumero *TDBTotalImpuestosTraslados;
    CajaNumero *TDBTotalImpuestosRetenidos;
    QCheckBox *ChkImpuestos;
    QCheckBox *chkPagare;
    CajaNumero *TdbTotal;
    QPushButton *CmdNuevaVenta;
    QPushButton *CmdCobrar;
    QPushButton *CmdSalir;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Construir();
    void Conectar();
    void InstalarCliente();
    void ChkImpuestos_Click();
    // The taxes grid, edited in place, back into TEMP_IMPUESTOS, reloaded,
    // and the totals.
    void SalirDeGridImpuestos();
    void txtArticulo_Change();
    void AgregarTecleado();
    void AlDejarArticulo(const QEvent *evento);
    bool BorrarTemporales();
    bool Requerido(QComboBox *caja);
    void EscribirLinea(int renglon, const ModEstandar::LineaMostrador &linea, const QString &descripcion);
    void Reportar(const QString &donde, const ErrorBD &error);
    bool TeclaEnLineas(QKeyEvent *evento);
    bool TeclaEnCaja(CajaNumero *caja, QKeyEvent *evento);
    // alGrid: the focus goes back to the line grid.
    void ConfirmarEdicion(bool alGrid = true);
    void CancelarEdicion(bool alGrid = true);
    void CambiarCantidad(int renglon, int paso);
    std::optional<ModVentaMostrador::ArticuloMostrador> ArticuloDeLinea(int renglon);
    void QuitarPartida(int renglon);
    void RefrescarTrasQuitar();
    void ColocarPicBorrar();

    qint32 m_idCliente = 0;
    // The row the open quantity or price box edits.
    int m_renglonEditado = 0;
    bool m_borrando = false;
};
