#pragma once

#include "ControlesDocumentoVenta.h"
#include "ModFacturacion.h"
#include "ValidacionFactura.h"

#include "core/base/Decimal.h"
#include "doclines/AnfitrionDocumento.h"
#include "output/FilasDocumento.h"

#include <QString>
#include <QWidget>

#include <functional>

class CajaFecha;
class CajaNumero;
class Consulta;
class LineasVenta;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// "Generar Facturación": one invoice, global invoice or payment receipt
// being captured. The browsers open it by name and set cmbDocumento; the
// quote transfer finds it as the line routines' window of origin 1. Its
// lines' taxes lie in TEMP_IMPUESTOS under ModEstandar::FolioTempFactura,
// those of the paid documents in TEMP_IMPUESTOS_PAGOS_DR under
// FolioTempImpPagos, both with the signed-in login.
//
// The controls of the shared pieces (header, totals, customer, related
// CFDI, taxes, search) are ControlesDocumentoVenta's, taken from each piece
// once it is built.
class frmFacturacion : public QWidget,
                       public ModMSFlexGrid::AnfitrionDocumento,
                       public ControlesDocumentoVenta {
    Q_OBJECT
public:
    explicit frmFacturacion(QWidget *parent = nullptr);
    ~frmFacturacion() override;

    // What the line routines borrow.
    QWidget *ventana() override { return this; }
    QTableWidget *gridLineas() override { return MSFGFactura; }
    QTableWidget *gridImpuestos() override { return MSFlexGridImpuestos; }
    void ConfiguraMSFGImpuestos() override;
    QPixmap imagenArticulo() const override;
    QPushButton *cmdCargarTicket() override { return cmdCargarTicket_; }
    ModMSFlexGrid::CajasTotales cajasTotales() override;
    void PonerTipoDocumento(const QString &tipo) override;

    // The header of a new document: the user's branch, warehouse and name,
    // the branch's regime, the catalogs, the customers and the printout's
    // optional texts.
    void TraeSucursales();
    void ConfiguraMSFGFactura();
    void ConfiguraMSFGPartidas();
    void ConfiguraMSFGrelacionados();
    void ConfiguraMSFlexGridRecepcion();
    // Empties the related CFDI grid and its counter.
    void LimpiarGridRelacionados();
    // The extra rows of the lines, taxes and paid-documents grids removed
    // down to the first one, the related CFDI grid emptied; the counters
    // stay.
    void BorraPartidas();
    // The payment's amount from the paid documents' rows.
    void CalculaMontoPago();
    // The payment's Pagos 2.0 totals from the capture's tax rows of the
    // paid documents, into the "Totales Pago" boxes.
    void CalculaTotalesPagos();
    // The total of payments alone: of those totals, the only one the
    // payment's amount moves.
    void CalculaMontoTotalPagos();
    // Removes the marked lines with their taxes and recomputes the totals.
    void EliminarPartidasMarcadas();
    // Closes the article search: box emptied and focused, results hidden.
    void ReiniciarBusqueda();
    // F5: the search column switches between code and description.
    void CambiarTipoBusqueda();

    // What the generate and preview commands run: the window's own issuing
    // and preview unless replaced; a command stays disabled while its
    // routine is unset.
    static std::function<void(frmFacturacion &)> GenerarDocumento;
    static std::function<void(frmFacturacion &)> VistaPreviaDocumento;
    // The checks, then the save of the document, stamp and print; the
    // window starts a new document once the save committed.
    void Generar();
    // The checks of the preview, then the document shown as it would print,
    // nothing written; the window keeps the capture.
    void VistaPrevia();
    // The save of the checked document (SerieActual, ExistenciasAntesDeGuardar).
    void GuardarDocumento();
    // The document the last save took (or the last basic preview showed):
    // its folio (0 when none) and tables.
    qint32 FolioActual = 0;
    QString TablaDocumento;
    QString TablaDetalle;
    // What the printout of the last saved document read.
    FilasDocumento ConsultaImpresion;

    QString TipoDocumento;
    qint32 PartidaRelacionados = 0;
    qint16 PartidaRecepPagos = 0;
    qint32 FolioTempImpPagos = 0;
    qint16 PartidaDRPagoModificando = 0;
    // The customer chosen for the document (CLIENTES.ID); 0 when none.
    qint32 IdClienteSeleccionado = 0;
    // Running payment totals that the paid document's editor adds to.
    Decimal TotalRetencionesIVA;
    Decimal TotalRetencionesISR;
    Decimal TotalRetencionesIEPS;
    Decimal TotalTrasladosBaseIVA16;
    Decimal TotalTrasladosImpuestoIVA16;
    Decimal TotalTrasladosBaseIVA8;
    Decimal TotalTrasladosImpuestoIVA8;
    Decimal TotalTrasladosBaseIVA0;
    Decimal TotalTrasladosImpuestoIVA0;
    Decimal totaltrasladosbaseivaex;
    Decimal MontoTotalPagos;
    // The printout's optional texts from VARSIS, which the save writes.
    QString TextoGarantia;
    QString TextoServicio;
    QString TextoCupones;
    QString TextoPromociones;
    QString TextoPagare;
    // The line being recomputed.
    QString Articulo;
    Decimal precio;
    // Header.
    QGroupBox *fraOpciones;
    QCheckBox *chkFGlobal;
    QCheckBox *chckDetallado;
    QCheckBox *chckComplementoPago;
    QPushButton *cmdCargarTicket_;

    // Customer and document data.
    QTabWidget *SSTab1;
    QComboBox *txtTipoDeComprobante;
    QComboBox *txtMetodoPago;
    QLineEdit *txtConfirmacion;
    QComboBox *txtUsoCFDI;
    QComboBox *txtExportacion;
    QCheckBox *chkTipoRelacion;
    QComboBox *txtPeriodicidad;
    QComboBox *txtMeses;
    CajaFecha *dtpAño;

    // Lines.
    QTabWidget *SSTab2;
    QTableWidget *MSFGFactura;
    QLineEdit *TxtDesart;
    CajaNumero *TDBNumber1;
    CajaNumero *TDBNumber2;
    QToolButton *PicBorrar;
    QLabel *ImgArticulo;

    // Payment complement.
    QGroupBox *fraDatosGenerales;
    QLabel *lblversion;
    QLineEdit *txtVersion;
    QLabel *lblFechaPago;
    CajaFecha *DTPFechaPago;
    QLabel *lblFormaDePagoP;
    QComboBox *txtFormaDePagoP;
    QLabel *lblMonedaP;
    QComboBox *txtMonedaP;
    QLabel *lblTipoCambioP;
    CajaNumero *TDBTipoCambioP;
    QLabel *lblMontoP;
    CajaNumero *TDBMontoP;
    QLabel *lblNumOperacion;
    QLineEdit *txtNumOperacion;
    QLabel *lblRFCEmisor;
    QLineEdit *txtRFCEmisorCtaOrd;
    QLabel *lblNomBancoOrdExt;
    QLineEdit *txtNomBancoOrdExt;
    QLabel *lblCtaOrdenante;
    QLineEdit *txtCtaOrdenante;
    QLabel *lblRFCEmisorBen;
    QLineEdit *txtRFCEmisorCtaBen;
    QLabel *lblCtaBeneficiario;
    QLineEdit *txtCtaBeneficiario;
    QLabel *lblTipoCadPago;
    QComboBox *txtTipoCadPago;
    QLabel *lblCertPago;
    QLineEdit *txtCertPago;
    QLabel *lblCadPago;
    QLineEdit *txtCadPago;
    QLabel *lblSelloPago;
    QLineEdit *txtSelloPago;
    QGroupBox *fraBusquedaDR;
    QRadioButton *optBuscaPagoFolio;
    QRadioButton *optAgregaPagoUUID;
    QLabel *lblSerieDR;
    QLineEdit *txtSerieDR;
    QLabel *lblFolioDR;
    QLineEdit *txtFolioDR;
    QPushButton *CmdBuscarDR;
    QLabel *lblUUIDPagoRel;
    QLineEdit *txtUUIDPagoRel;
    QPushButton *cmdAgregarPagoUUID;
    QGroupBox *fraDocumentosRelacionados;
    QTableWidget *MSFlexGridRecepcion;
    QPushButton *CmdModPartidaDR;
    QPushButton *cmdEliminarPartidaDR;
    QGroupBox *fraTotalesPago;
    CajaNumero *TDBNTotalRetencionesIVA;
    CajaNumero *TDBNTotalRetencionesISR;
    CajaNumero *TDBNTotalRetencionesIEPS;
    CajaNumero *TDBNTotalTrasBaseIVA16;
    CajaNumero *TDBNTotalTrasladosImpIVA16;
    CajaNumero *TDBNTotalTrasBaseIVA8;
    CajaNumero *TDBNTotalTrasImpIVA8;
    CajaNumero *TDBNTotalTrasBaseIVA0;
    CajaNumero *TDBNTotalTrasImpIVA0;
    CajaNumero *TDBNTotalTrasBaseIVAEx;
    CajaNumero *TDBNMontoTotalPagos;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Building the controls, by area.
    void CrearEncabezado();
    void CrearCliente();
    void CrearRelacionados();
    void CrearLineas();
    void CrearImpuestos();
    void CrearPago();

    // Start and commands.
    void Form_Load();
    void InicializarFormulario();
    void CmdNuevaFacturacion_Click();
    void cmdGenerar_Click();
    void cmdPreview_Click();
    void cmdSalir_Click();
    void cmdCargarTicket_Click();
    void chkFGlobal_Click();
    void cmbDocumento_Click();
    void chkTipoRelacion_Click();
    void Form_LostFocus();
    // False when the user keeps the window open.
    bool Form_Unload();
    void BorrarTemporales(bool impuestosLineas);

    // Receptor and voucher header.
    void ConectarEncabezado();
    // The lost-focus handling of a header box; false for any other control.
    bool SalirDeEncabezado(QObject *objeto);
    void txtTipoDeComprobante_Click();
    void txtMetodoPago_Click();
    void txtMetodoPago_Change();
    void txtFormaDePagoP_Change();
    void txtMonedaP_Change();
    void chckComplementoPago_Click();
    void chckDetallado_Click();
    void MostrarPestanasPago(bool pago);

    // Documents the payment settles.
    void ConectarPagos();
    void ModoBusquedaDR(bool porFolio);
    bool AgregarDocumentoPago(const ModFacturacion::RenglonDocumentoPago &renglon);
    bool TomarBusquedaDR(const ModFacturacion::BusquedaDocumentoPago &busqueda, const QString &donde);
    void CmdBuscarDR_Click();
    void cmdAgregarPagoUUID_Click();
    void CmdModPartidaDR_Click();
    void cmdEliminarPartidaDR_Click();

    // Article search and pick: the invoice's statement (begins with, at the
    // customer's level) and its pick (stock checked, then the line added).
    qint32 AlmacenVenta() const;
    bool PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto);
    bool ElegirResultado(int renglon, bool porDobleClic);

    // The window's shared pieces (children of the window).
    EncabezadoVenta *m_encabezado = nullptr;
    ClienteVenta *m_cliente = nullptr;
    RelacionadosVenta *m_relacionados = nullptr;
    BusquedaVenta *m_busqueda = nullptr;
    LineasVenta *m_lineas = nullptr;
    ImpuestosVenta *m_impuestos = nullptr;
    TotalesVenta *m_totales = nullptr;

    // A database failure of one of the window's actions, which then ends.
    void Reportar(const QString &donde, const ErrorBD &error);

    // True while a generation or a preview runs.
    bool ProcesandoDocumento = false;
    // The main window's area this window was shown in, watched for another
    // window taking the activation.
    QObject *m_area = nullptr;

    // Generation: checks and key filters.
public:
    // The generate command's checks on the window, everything before the
    // save: the first failure is shown, painted and focused as it says and
    // the window keeps what was captured (with the global invoice's values,
    // the normalised texts and a payment's version written in). True when
    // the document may be saved: SerieActual holds its series and
    // ExistenciasAntesDeGuardar what the save must do first about stock.
    bool ValidarGeneracion();
    // Everything the window holds of the document.
    ModFacturacion::DocumentoCapturado Capturar() const;
    // The checks by themselves, on the window; true when the caller stops.
    bool ValidaCampoDocumento();
    bool ValidarComboRequerido(QComboBox *combo);
    bool ExcedeLimiteCredito(qint32 idCliente);
    // The RFC shape of cadena, which came from caja (txtRFC when none): a
    // refusal paints and focuses that box.
    bool ConfiguraRFC(const QString &cadena, QWidget *caja = nullptr);
    static QString CONVERTIRMAY(const QString &cadena);
    // The total and the amount in words from the amount boxes.
    void RecalcularTotal();
    // The key filter of txtMetodoPago and txtFolioDR.
    qint16 SoloLetras(qint16 codigo) const;
    // The series of the document, found by the last ValidaCampoDocumento.
    QString SerieActual;
    ModFacturacion::PasoExistencias ExistenciasAntesDeGuardar = ModFacturacion::PasoExistencias::Guardar;

private:
    void ConectarGeneracion();
    // Shows a check's answer on the window; true when it stops the command.
    bool Aplicar(const ModFacturacion::Rechazo &rechazo);
    void Reflejar(const ModFacturacion::DocumentoCapturado &doc);
    void FijarValoresGlobales();

    // Customer look-up.
public:
    // The look-ups and the clearing work on the window's own boxes, whatever
    // box they are given; the completion on the box given.
    void LlenarCampos_txtNombreCliente(QComboBox *ctlComboBoxContribuyente, bool soloNombre);
    void AutoCompletar_txtNombreCliente(QComboBox *ctlComboBoxContribuyente);
    void BorrarAutoCompletar_txtNombreCliente(QComboBox *ctlComboBoxContribuyente);
    void LlenarCampos_txtRFC(QComboBox *ctlComboBoxRFC);
    void AutoCompletar_txtRFC(QComboBox *ctlComboBoxRFC);
    void BorrarAutoCompletar_txtRFC(QComboBox *ctlComboBoxRFC);

private:

    // Superseded generation path
private Q_SLOTS:
    // The older way to issue (header and lines only) and to preview the
    // captured document. No command, menu or button reaches them: a document
    // issued so would carry no taxes, original string or seal.
    void GenerarDocumentoBasico();
    void VistaPreviaBasica();

private:
    // The checks in mode 'opcion' (1 generate, 2 preview), their answer
    // shown on the window; true when the document may go on.
    bool RevisarDocumentoBasico(qint32 opcion);
    // Generate: writes the document as one transaction, then prints a quote.
    // Preview: shows a quote from the capture, writing nothing.
    void InsertarDocumentoBasico();
    void ImprimirDocumentoBasico(const QString &serie, qint32 folio);
    // end of superseded generation path
};
