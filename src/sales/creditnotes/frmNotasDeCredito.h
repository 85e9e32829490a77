#pragma once

#include "ModNotasCredito.h"

#include "core/base/Decimal.h"
#include "doclines/AnfitrionDocumento.h"
#include "sales/invoice/ControlesDocumentoVenta.h"
#include "sales/invoice/DocumentoCapturado.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CajaFecha;
class CajaNumero;
class Consulta;
class LineasVenta;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// "Generar Notas de Crédito": a return captured against one of the
// business's invoices, named by series and folio. Built from the sales
// windows' shared pieces with the note's member values; its lines' taxes
// lie in TEMP_IMPUESTOS under ModEstandar::FolioTempNotaCredito with the
// signed-in login. Issuing is the generate and preview hooks'.
//
// The controls of the shared pieces (header, totals, customer, related
// CFDI, taxes, search) are ControlesDocumentoVenta's, taken from each piece
// once it is built.
class frmNotasDeCredito : public QWidget,
                          public ModMSFlexGrid::AnfitrionDocumento,
                          public ControlesDocumentoVenta {
    Q_OBJECT
public:
    explicit frmNotasDeCredito(QWidget *parent = nullptr);
    ~frmNotasDeCredito() override;

    QWidget *ventana() override { return this; }
    QTableWidget *gridLineas() override { return MSFGNotaDeCredito; }
    QTableWidget *gridImpuestos() override { return MSFlexGridImpuestos; }
    void ConfiguraMSFGImpuestos() override;
    QPixmap imagenArticulo() const override;
    ModMSFlexGrid::CajasTotales cajasTotales() override;

    // The window's start and a new note.
    void InicializarFormulario();
    void TraeSucursales();
    void BorraPartidas();
    void ConfiguraMSFGNotaDeCredito();
    void ConfiguraMSFGPartidas();
    void ConfiguraMSFGRelacionados();
    void ConfiguraMSFGRecepcion();
    void LimpiarGridRelacionados();
    void LlenarComboRegimenFiscalReceptor();
    void LlenarSeriesFactura();
    void CambiarTipoBusqueda();
    void LimpiarBusqueda();
    void EliminarPartidasMarcadas();
    // The total and its words from the amount boxes, with the note's
    // currency-letter rule.
    void ActualizarTotalDocumento();

    // The RFC shape of cadena, which came from caja (txtRFC when none): a
    // refusal paints and focuses that box; true when the caller stops.
    bool ConfiguraRFC(const QString &cadena, QWidget *caja = nullptr);
    static QString CONVERTIRMAY(const QString &cadena);
    // The invoice's required-combo check; true when the caller stops.
    bool ValidaCampoRequerido(QComboBox *combo);
    // The key filter of txtMetodoPago.
    qint16 SoloLetras(qint16 codigo) const;

    // Everything the window holds of the note, in the invoice's places.
    ModFacturacion::DocumentoCapturado Capturar() const;

    // What the generate and preview commands run; a command stays disabled
    // while its routine is unset.
    static std::function<void(frmNotasDeCredito &)> GenerarDocumento;
    static std::function<void(frmNotasDeCredito &)> VistaPreviaDocumento;
    // The window's own issuing and preview, which the registration puts in
    // those places: the checks' answer shown on the window, and after a
    // committed note a new one started.
    void Generar();
    void VistaPrevia();

    QString TipoDocumento;
    // The customer chosen for the note (CLIENTES.ID); 0 when none.
    qint32 IdCliente = 0;
    qint32 PartidaRelacionados = 0;
    qint32 PartidaRecepPagos = 0;
    qint32 PartidaRecepPagosSel = 0;
    // The note loads no tickets: always false, where the shared flag of the
    // invoice's ticket lines would lock the lines.
    bool DocumentoDeTickets = false;
    QString TextoPagare;
    QString TextoServicio;
    QString TextoGarantia;
    QString TextoPromocion;
    QString TextoCupon;
    // The line being recomputed.
    QString Articulo;
    Decimal precio;

    // Header.
    QGroupBox *Frame3;
    QCheckBox *chckComplementoPago;
    QCheckBox *chckDetallado;
    QPushButton *cmdCargarTicket_;

    // Customer and document data.
    QTabWidget *SSTab1;
    QComboBox *txtExportacion;
    QComboBox *cmbSerie;
    CajaNumero *TDBNFolioFac;
    QComboBox *txtTipoDeComprobante;
    QLineEdit *txtConfirmacion;
    QCheckBox *chkTipoRelacion;
    QComboBox *txtMetodoPago;
    QComboBox *txtUsoCFDI;

    // Lines, search and totals.
    QTabWidget *SSTab2;
    QTableWidget *MSFGNotaDeCredito;
    QLineEdit *TxtDesart;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;
    QLabel *ImgArticulo;

    // Payment complement (hidden tab).
    QComboBox *txtFormaDePagoP;
    QComboBox *txtMonedaP;
    QComboBox *txtTipoCadPago;
    CajaFecha *DTPFechaPago;
    QTableWidget *MSFlexGridRecepcion;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CrearControles();
    void ConectarFiltros();
    void CrearDatosFactura();
    void CrearLineas();
    void CrearPago();
    void Form_Load();
    void CmdNuevaFacturacion_Click();
    void cmdGenerar_Click();
    void cmdPreview_Click();
    void cmdCargarTicket_Click();
    void cmbDocumento_Click();
    void chkTipoRelacion_Click();
    void txtTipoDeComprobante_Click();
    void txtMetodoPago_Click();
    void txtMetodoPago_Change();
    void MostrarPestanasPago(bool pago);
    bool Form_Unload();
    void Reportar(const QString &donde, const ErrorBD &error);

    // The search and pick of the note's articles.
    bool PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto);
    bool ElegirResultado(int renglon, bool porDobleClic);
    // What the credited invoice sold of the article; nothing (reported as
    // from 'donde') when the read failed.
    std::optional<ModNotasCredito::ArticuloDeFactura> VendidoEnFactura(const QString &articulo,
                                                                       const QString &donde);
    // The credited invoice named and holding the article, what it charged
    // for it into *precio; false (told) when not.
    bool RevisarFactura(const QString &articulo, std::optional<ModMSFlexGrid::PrecioFacturado> *precio);
    // The article's total over the note's lines, row 'renglon' at
    // 'cantidad', within what the invoice sold; false (told) when not.
    bool RevisarCantidad(const QString &articulo, int renglon, const Decimal &cantidad);
    void TDBNumber1_LostFocus(int renglon, const Decimal &nueva);
    // The discount percentage the credited invoice gave the article of row
    // 'renglon', into *porcentaje (left empty when it did not sell it at a
    // price); false (reported) when the read failed.
    bool DescuentoFacturado(int renglon, std::optional<Decimal> *porcentaje);

    EncabezadoVenta *m_encabezado = nullptr;
    ClienteVenta *m_cliente = nullptr;
    RelacionadosVenta *m_relacionados = nullptr;
    BusquedaVenta *m_busqueda = nullptr;
    LineasVenta *m_lineas = nullptr;
    ImpuestosVenta *m_impuestos = nullptr;
    TotalesVenta *m_totales = nullptr;
    bool ProcesandoDocumento = false;
};
