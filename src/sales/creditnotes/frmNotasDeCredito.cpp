/*
 * Builds and runs the credit-note capture window from the shared sales pieces (header, customer,
 * related documents, search, lines, totals, taxes). Each piece's control pointers are copied into
 * the window's own control slots. The constructor then wires buttons and combos and filters every
 * child's events through the window. Last it runs Form_Load, which zeroes the temporary tax folio,
 * resets the shared ModEstandar counters, configures the grids and fills the catalog combos,
 * stopping at the first failed read. Generate and preview call the static hooks under the
 * ProcesandoDocumento guard. A new note empties boxes, grids and the capture's temporary taxes
 * before initialising again.
 */
#include "frmNotasDeCredito.h"

#include "ModNotasCredito.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Foco.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/Reporte.h"
#include "sales/invoice/AplicarRechazo.h"
#include "sales/invoice/BusquedaVenta.h"
#include "sales/invoice/ClienteVenta.h"
#include "sales/invoice/ControlesVenta.h"
#include "sales/invoice/EncabezadoVenta.h"
#include "sales/invoice/ImpuestosVenta.h"
#include "sales/invoice/LineasVenta.h"
#include "sales/invoice/RelacionadosVenta.h"
#include "sales/invoice/TotalesVenta.h"
#include "satcatalogs/LlenadoCombos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"
#include "satcatalogs/Mod_Pagos_33Combos.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ControlesVenta;

// Empty until something assigns them. The constructor reads them once to enable the buttons, so a
// hook must be set before the window is built for its button to start enabled.
std::function<void(frmNotasDeCredito &)> frmNotasDeCredito::GenerarDocumento;
std::function<void(frmNotasDeCredito &)> frmNotasDeCredito::VistaPreviaDocumento;

namespace {

// The object name that cmdCargarTicket_Click asks ModVentanas to show.
const QString VentanaTickets = u"frmGridTickets"_s;

} // namespace

// The Origen::NotaCredito given to AnfitrionDocumento ties the shared line and tax logic to the
// note's own counters and folio.
frmNotasDeCredito::frmNotasDeCredito(QWidget *parent)
    : QWidget(parent), AnfitrionDocumento(Origen::NotaCredito)
{
    setObjectName(u"frmNotasDeCredito"_s);
    setWindowTitle(ModNotasCredito::TituloVentana);
    setFixedSize(Twips(16440), Twips(10800));
    // Must run before any connect below, because it sets every control pointer those connections
    // use.
    CrearControles();

    connect(CmdNuevaFacturacion, &QPushButton::clicked, this, &frmNotasDeCredito::CmdNuevaFacturacion_Click);
    connect(cmdGenerar, &QPushButton::clicked, this, &frmNotasDeCredito::cmdGenerar_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmNotasDeCredito::cmdPreview_Click);
    // A button stays disabled while its hook is unset; each click handler re-applies the same rule
    // when it ends.
    cmdGenerar->setEnabled(bool(GenerarDocumento));
    cmdPreview->setEnabled(bool(VistaPreviaDocumento));
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCargarTicket_, &QPushButton::clicked, this, &frmNotasDeCredito::cmdCargarTicket_Click);
    // currentIndexChanged also fires on changes made in code. TraeSucursales blocks it while
    // clearing and filling, then relies on it when it selects the kind.
    connect(cmbDocumento, &QComboBox::currentIndexChanged, this, &frmNotasDeCredito::cmbDocumento_Click);
    connect(chkTipoRelacion, &QCheckBox::toggled, this, &frmNotasDeCredito::chkTipoRelacion_Click);
    // The voucher and payment-method reactions run on a pick only.
    connect(txtTipoDeComprobante, &QComboBox::activated, this,
            &frmNotasDeCredito::txtTipoDeComprobante_Click);
    connect(txtMetodoPago, &QComboBox::activated, this, &frmNotasDeCredito::txtMetodoPago_Click);
    // Stores the report's global detail flag as 1 or 0 on every toggle.
    connect(chckDetallado, &QCheckBox::toggled, this,
            [](bool marcado) { Reporte::Detallado = marcado ? 1 : 0; });
    ConectarFiltros();
    // The window sees its keys before its controls.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
    // Runs after the filters are in place, so the catalog fills and selections it makes already
    // see the window's handlers.
    Form_Load();
}

frmNotasDeCredito::~frmNotasDeCredito() = default;

void frmNotasDeCredito::CrearControles()
{
    ReiniciarTabs();
    // Hands database errors from every piece back to Reportar, so they are shown over this window.
    const auto reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    EncabezadoVenta::Miembro encabezado;
    encabezado.titulo = ModNotasCredito::Titulo;
    encabezado.nuevo = ModNotasCredito::CaptionNuevo;
    encabezado.ingresoPor = ModNotasCredito::IngresoPor;
    encabezado.ayudaDocumento = u"Seleccione el Tipo de Documento Factura, Nota de Credito, etc."_s;
    m_encabezado = new EncabezadoVenta(this, std::move(encabezado), reportar);
    // Copies the header piece's control pointers into the window's ControlesEncabezado slots, so
    // names like cmbDocumento refer to the piece's widgets.
    static_cast<ControlesEncabezado &>(*this) = *m_encabezado;
    cmdCargarTicket_ = m_encabezado->cmdCargarTicket;
    Frame3 = Colocar<QGroupBox>(this, "Frame3", QString(), RectTwips(120, 420, 6960, 660));
    chckComplementoPago = Casilla(Frame3, "chckComplementoPago", u"Complemento Recepción de Pagos"_s,
                                  RectTwips(120, 240, 2980, 300));
    chckDetallado = Casilla(Frame3, "chckDetallado", u"Factura Detallada"_s, RectTwips(3300, 240, 1900, 300));

    SSTab1 = Nuevo<QTabWidget>(this, "SSTab1", RectTwips(120, 1560, 14160, 3000));
    ClienteVenta::Miembro cliente;
    // The customer piece reads and writes IdCliente only through these two callbacks, so the
    // window's field stays the single record of the chosen customer.
    cliente.ponerCliente = [this](qint32 id) { IdCliente = id; };
    cliente.cliente = [this] { return IdCliente; };
    cliente.escribeCuenta = true;
    cliente.reportar = reportar;
    m_cliente = new ClienteVenta(this, SSTab1, std::move(cliente));
    static_cast<ControlesCliente &>(*this) = *m_cliente;
    // The order of the pieces built on SSTab1 fixes its tab indices, which TraeSucursales and
    // chkTipoRelacion_Click address by number.
    CrearDatosFactura();

    // The piece keeps its row count in the window's PartidaRelacionados, which
    // InicializarFormulario sets back to 0.
    m_relacionados = new RelacionadosVenta(this, SSTab1, &PartidaRelacionados, reportar);
    static_cast<ControlesRelacionados &>(*this) = *m_relacionados;

    CrearLineas();
    CrearPago();
}

void frmNotasDeCredito::CrearDatosFactura()
{
    auto *factura = new QWidget;
    factura->setObjectName(u"SSTab1_1"_s);
    SSTab1->addTab(factura, u"DatosFactura"_s);
    Etiqueta(factura, u"Exportación:"_s, 120, 120, 1200);
    txtExportacion = Combo(factura, "txtExportacion", RectTwips(1440, 120, 4800, 315));
    auto *referencia =
        Colocar<QGroupBox>(factura, "fraReferencia", u"Referencia Fac."_s, RectTwips(6480, 60, 7200, 660));
    Etiqueta(referencia, u"Serie Factura:"_s, 120, 270, 1300);
    cmbSerie = Combo(referencia, "cmbSerie", RectTwips(1440, 270, 1500, 315), false);
    Etiqueta(referencia, u"Folio Factura:"_s, 3240, 270, 1300);
    TDBNFolioFac = Numero(referencia, "TDBNFolioFac", RectTwips(4560, 270, 1800, 315), u"#########0"_s);
    // Folio range 0 to 999999999999.
    TDBNFolioFac->setMinimo(Decimal());
    TDBNFolioFac->setMaximo(Decimal::Leer(u"999999999999"_s));
    Etiqueta(factura, u"Tipo Comprobante:"_s, 120, 780, 1600);
    txtTipoDeComprobante = Combo(factura, "txtTipoDeComprobante", RectTwips(1740, 780, 2600, 315));
    Etiqueta(factura, u"Confirmación:"_s, 4500, 780, 1300);
    txtConfirmacion = Texto(factura, "txtConfirmacion", RectTwips(5820, 780, 1800, 315));
    auto *fraRelacionados = Colocar<QGroupBox>(factura, "fraRelacionados", u"Ingresará Relacionados:"_s,
                                               RectTwips(7800, 780, 3000, 660));
    chkTipoRelacion =
        Casilla(fraRelacionados, "chkTipoRelacion", u"Comp. Relacionados"_s, RectTwips(120, 270, 2700, 300));
    Etiqueta(factura, u"Método Pago:"_s, 120, 1200, 1300);
    txtMetodoPago = Combo(factura, "txtMetodoPago", RectTwips(1740, 1200, 3600, 315));
    Etiqueta(factura, u"Uso CFDI:"_s, 120, 1620, 1600);
    txtUsoCFDI = Combo(factura, "txtUsoCFDI", RectTwips(1740, 1620, 4800, 315));
}

void frmNotasDeCredito::CrearLineas()
{
    SSTab2 = Nuevo<QTabWidget>(this, "SSTab2", RectTwips(120, 4680, 16080, 6000));
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_0"_s);
    SSTab2->addTab(pagina, u"Detalle Articulos"_s);
    const auto reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };

    BusquedaVenta::Miembro busqueda;
    busqueda.nombreCliente = txtNombreCliente;
    // The search piece runs the note's own query setup and pick through these callbacks.
    busqueda.preparar = [this](Consulta &consulta, const QString &columna, const QString &texto) {
        return PrepararBusqueda(consulta, columna, texto);
    };
    busqueda.elegir = [this](int renglon, bool porDobleClic) {
        return ElegirResultado(renglon, porDobleClic);
    };
    // DocumentoDeTickets is always false here, so the search is never locked.
    busqueda.bloqueado = [this] { return DocumentoDeTickets; };
    busqueda.reportar = reportar;
    m_busqueda = new BusquedaVenta(this, pagina, std::move(busqueda));
    static_cast<ControlesBusqueda &>(*this) = *m_busqueda;

    LineasVenta::Miembro lineas;
    lineas.origen = Origen::NotaCredito;
    lineas.nombreGrid = "MSFGNotaDeCredito";
    // Description and price cannot be edited in the grid. A quantity edit goes to
    // TDBNumber1_LostFocus when the clerk leaves the box.
    lineas.editaDescripcion = false;
    lineas.editaPrecio = false;
    lineas.alSalirCantidad = [this](int renglon, const Decimal &nueva) {
        TDBNumber1_LostFocus(renglon, nueva);
    };
    // The discount comes from what the credited invoice gave the article, not from the clerk.
    lineas.porcentajeDescuento = [this](int renglon, std::optional<Decimal> *porcentaje) {
        return DescuentoFacturado(renglon, porcentaje);
    };
    lineas.bloqueado = [this] { return DocumentoDeTickets; };
    lineas.rechazarArticuloAusente = true;
    lineas.bajarControlAlBorrar = false;
    // Passed by address, so the piece writes the line being recomputed into fields the window's
    // checks also read.
    lineas.articulo = &Articulo;
    lineas.precio = &precio;
    // Re-enables the ticket button when the grid is emptied; TraeSucursales keeps that button
    // hidden.
    lineas.alVaciar = [this] { cmdCargarTicket_->setEnabled(true); };
    lineas.reportar = reportar;
    m_lineas = new LineasVenta(this, *this, pagina, RectTwips(120, 540, 15720, 2880), std::move(lineas));
    MSFGNotaDeCredito = m_lineas->grid;
    TxtDesart = m_lineas->TxtDesart;
    TDBNumber1 = m_lineas->TDBNumber1;
    TDBNumber2 = m_lineas->TDBNumber2;
    PicBorrar = m_lineas->PicBorrar;
    ImgArticulo = m_lineas->ImgArticulo;
    // The lines grid is created after the search piece's results grid and would cover it, so the
    // results grid is raised back on top.
    MSFGPartidas->raise();

    TotalesVenta::Miembro totales;
    totales.palabraMoneda = ModNotasCredito::PalabraMoneda;
    m_totales = new TotalesVenta(this, pagina, std::move(totales), chkImpuestoPartida, reportar);
    static_cast<ControlesTotales &>(*this) = *m_totales;
    // Index 0 (PESOS) is the default currency.
    cmbTipoMoneda->addItems({u"PESOS"_s, u"DOLARES"_s, u"EUROS"_s});
    cmbTipoMoneda->setCurrentIndex(0);
    // The customer piece is built before the totals piece, so it gets the totals' tdbPlazo only
    // here.
    m_cliente->tdbPlazo = tdbPlazo;

    // Built before CrearPago, so the payment tab is added to SSTab2 after this piece's tabs.
    m_impuestos = new ImpuestosVenta(this, *this, SSTab2, pagina, Origen::NotaCredito, reportar);
    static_cast<ControlesImpuestos &>(*this) = *m_impuestos;
}

// The payment complement's tab: hidden for a note, its lists still filled.
void frmNotasDeCredito::CrearPago()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"SSTab2_2"_s);
    SSTab2->addTab(pagina, u"Forma de Pago"_s);
    auto *generales = Colocar<QGroupBox>(pagina, "fraDatosGenerales", u"Datos Generales "_s,
                                         RectTwips(120, 60, 7800, 2000));
    Etiqueta(generales, u"Fecha Pago:"_s, 120, 240, 1500);
    DTPFechaPago = Nuevo<CajaFecha>(generales, "DTPFechaPago", RectTwips(1700, 240, 1500, 315));
    Etiqueta(generales, u"Forma De Pago P:"_s, 120, 600, 1500);
    txtFormaDePagoP = Combo(generales, "txtFormaDePagoP", RectTwips(1700, 600, 5200, 315));
    Etiqueta(generales, u"Moneda P:"_s, 120, 960, 1500);
    txtMonedaP = Combo(generales, "txtMonedaP", RectTwips(1700, 960, 5200, 315));
    Etiqueta(generales, u"Tipo Cad Pago:"_s, 120, 1320, 1500);
    txtTipoCadPago = Combo(generales, "txtTipoCadPago", RectTwips(1700, 1320, 5200, 315));
    auto *documentos = Colocar<QGroupBox>(pagina, "fraDocumentosRelacionados", u"Documentos Relacionados"_s,
                                          RectTwips(8040, 60, 7800, 2000));
    MSFlexGridRecepcion = Rejilla(documentos, "MSFlexGridRecepcion", RectTwips(120, 240, 7500, 1600));
    // Ten columns, matching the ten headers that ConfiguraMSFGRecepcion sets.
    MSFlexGridRecepcion->setColumnCount(10);
}

void frmNotasDeCredito::ConectarFiltros()
{
    m_cliente->InstalarFiltros();
    m_cliente->InstalarLongitudCuenta();
    FiltroTeclas::Instalar(txtRegimen, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    FiltroTeclas::InstalarMayusculas(txtIngresoPor);
    // Each key is passed to SoloLetras together with the method combo's current text, and
    // uppercased.
    FiltroTeclas::Instalar(
        txtMetodoPago, [this](qint16 codigo) { return SoloLetras(codigo); }, FiltroTeclas::Mayusculas::Si);
    // Recomputes the total and its words each time the clerk leaves the subtotal box.
    ValidarAlSalir::Instalar(tdbSubtotal, [this] {
        ActualizarTotalDocumento();
        return false;
    });
}

bool frmNotasDeCredito::ConfiguraRFC(const QString &cadena, QWidget *caja)
{
    // Validates against txtRFC's name when no box is given. AplicarRechazo acts on a refusal and
    // yields the stop answer.
    return ModFacturacion::AplicarRechazo(
        this, ModFacturacion::ConfiguraRFC((caja ? caja : txtRFC)->objectName(), cadena));
}

QString frmNotasDeCredito::CONVERTIRMAY(const QString &cadena)
{
    return ModFacturacion::CONVERTIRMAY(cadena);
}

bool frmNotasDeCredito::ValidaCampoRequerido(QComboBox *combo)
{
    return ModFacturacion::AplicarRechazo(
        this, ModFacturacion::ValidarComboRequerido(combo->objectName(), combo->currentText()));
}

qint16 frmNotasDeCredito::SoloLetras(qint16 codigo) const
{
    return ModFacturacion::SoloLetras(codigo, txtMetodoPago->currentText());
}

QPixmap frmNotasDeCredito::imagenArticulo() const
{
    return ImgArticulo->pixmap();
}

ModMSFlexGrid::CajasTotales frmNotasDeCredito::cajasTotales()
{
    return m_totales->cajasTotales();
}

void frmNotasDeCredito::Reportar(const QString &donde, const ErrorBD &error)
{
    // Wraps the raw database error in ErrorManejado before the standard message is shown.
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

void frmNotasDeCredito::Form_Load()
{
    // A capture of its own: the first tax row takes a new temporary folio,
    // so a closed capture's rows are never shown or saved again.
    ModEstandar::FolioTempNotaCredito = 0;
    InicializarFormulario();
    // Kept out of InicializarFormulario, so a new note does not read the invoice series again.
    LlenarSeriesFactura();
}

void frmNotasDeCredito::InicializarFormulario()
{
    move(0, 0);
    TraeSucursales();
    // Zeroes the note's shared counters; Form_Unload reads PartidasNotaCredito to decide whether
    // to ask before closing.
    ModEstandar::PartidasNotaCredito = 0;
    ModEstandar::RenglonesImpuestosNotaCredito = 0;
    ModEstandar::ControlNotaCredito = 0;
    PartidaRelacionados = 0;
    PartidaRecepPagos = 0;
    PartidaRecepPagosSel = 0;
    ConfiguraMSFGNotaDeCredito();
    ConfiguraMSFGImpuestos();
    ConfiguraMSFGPartidas();
    ConfiguraMSFGRelacionados();
    ConfiguraMSFGRecepcion();
    LlenarComboRegimenFiscalReceptor();
    // Selects the exportation entry whose key before "-" is "01".
    Mod_Helper_Pagos20::SeleccionarClaveCombo(txtExportacion, u"01"_s, u"-"_s);
}

void frmNotasDeCredito::TraeSucursales()
{
    // Enabled here but hidden below.
    cmdCargarTicket_->setEnabled(true);
    for (QWidget *caja : {static_cast<QWidget *>(txtRFC), static_cast<QWidget *>(txtNombreCliente),
                          static_cast<QWidget *>(txtDireccion), static_cast<QWidget *>(txtColonia),
                          static_cast<QWidget *>(txtCiudad), static_cast<QWidget *>(txtEstado),
                          static_cast<QWidget *>(txtDelegacion), static_cast<QWidget *>(txtCodigoPostal),
                          static_cast<QWidget *>(txtPais), static_cast<QWidget *>(cmbDocumento),
                          static_cast<QWidget *>(cmbSucursal), static_cast<QWidget *>(TxtVendedor),
                          static_cast<QWidget *>(CmbAlmacen)})
        caja->setEnabled(true);
    {
        // Blocked so that clearing the kind combo does not run cmbDocumento_Click against empty
        // lists.
        const QSignalBlocker quieto(cmbDocumento);
        for (QComboBox *lista : {cmbDocumento, cmbSucursal, CmbAlmacen, txtNombreCliente, txtRFC})
            LlenadoCombos::Vaciar(lista);
    }
    CmdNuevaFacturacion->setText(ModNotasCredito::CaptionNuevo);
    lbltitulos->setText(ModNotasCredito::Titulo);
    setWindowTitle(ModNotasCredito::TituloVentana);
    cmdCargarTicket_->hide();
    TipoDocumento = ModNotasCredito::TipoDocumento;
    {
        const QSignalBlocker quieto(cmbDocumento);
        cmbDocumento->addItem(TipoDocumento);
        // Leaves the combo at -1 with signals blocked. The later setCurrentIndex(0) is then a real
        // change and runs cmbDocumento_Click.
        cmbDocumento->setCurrentIndex(-1);
    }
    txtIngresoPor->setText(ModNotasCredito::IngresoPor);
    // A global format setting, changed for every later catalog read.
    Mod_Consulta_Catalogos_33::FormatoMoneda = Mod_Consulta_Catalogos_33::FormatoMonedaPesos;

    using Llenado = bool (*)(QComboBox *, ErrorBD *);
    const QList<std::pair<QComboBox *, Llenado>> catalogos = {
        {txtFormaPago, Mod_Consulta_Catalogos_33::LlenarComboFormaPago},
        {txtMoneda, Mod_Consulta_Catalogos_33::LlenarComboMoneda},
        {txtMetodoPago, Mod_Consulta_Catalogos_33::LlenarComboMetodoPago},
        {txtTipoRelacion, Mod_Consulta_Catalogos_33::LlenarComboTipoRelacion},
    };
    const QList<std::pair<QComboBox *, Llenado>> catalogos2 = {
        {txtUsoCFDI, Mod_Consulta_Catalogos_33::LlenarComboUsoCFDI},
        {txtTasaOCuota, Mod_Consulta_Catalogos_33::LlenarComboTasaOCuota},
        {txtTipoFactor, Mod_Consulta_Catalogos_33::LlenarComboTipoFactor},
        {txtImpuesto, Mod_Consulta_Catalogos_33::LlenarComboImpuesto},
    };
    const QList<std::pair<QComboBox *, Llenado>> catalogosPago = {
        {txtFormaDePagoP, Mod_Pagos_33::LlenarComboFormaDePagoP},
        {txtMonedaP, Mod_Pagos_33::LlenarComboMonedaP},
        {txtTipoCadPago, Mod_Pagos_33::LlenarComboTipoCadPago},
        {txtExportacion, Mod_Tablas_Catalogos_40::LlenarComboExportacion},
    };
    ErrorBD error;
    const auto llenar = [&](const QList<std::pair<QComboBox *, Llenado>> &lista) {
        if (LlenadoCombos::VaciarYLlenar(lista, &error))
            return true;
        Reportar(u"TraeSucursales"_s, error);
        return false;
    };
    // A failed fill is reported and ends the method. The later combos, the kind selection and the
    // user's load are skipped, and the window is left partly filled.
    if (!llenar(catalogos))
        return;
    LlenadoCombos::Vaciar(txtPais);
    LlenadoCombos::Vaciar(txtResidenciaFiscal);
    // One read fills both the country and fiscal-residence combos.
    if (!Mod_Consulta_Catalogos_33::LlenarComboPais(txtPais, txtResidenciaFiscal, &error)) {
        Reportar(u"TraeSucursales"_s, error);
        return;
    }
    if (!llenar(catalogos2))
        return;
    // Hides the related-documents tab until chkTipoRelacion is checked, and always hides the
    // payment tab.
    SSTab1->setTabVisible(2, false);
    SSTab2->setTabVisible(2, false);
    DTPFechaPago->setDate(QDate::currentDate());
    if (!llenar(catalogosPago))
        return;

    EncabezadoVenta::Destino destino;
    destino.txtNombreCliente = txtNombreCliente;
    destino.txtRFC = txtRFC;
    destino.chkPagare = chkPagare;
    destino.tdbPlazo = tdbPlazo;
    // Starts from the window's current texts. CargarUsuario may replace them, and they are copied
    // back below.
    EncabezadoVenta::Textos textos{TextoPagare, TextoServicio, TextoGarantia, TextoPromocion, TextoCupon};
    // The kind is selected with the branch and warehouse: its Click fills
    // the voucher types and the PUE-only payment method.
    cmbDocumento->setCurrentIndex(0);
    // The kind is fixed for this window once it has been selected.
    cmbDocumento->setEnabled(false);
    m_encabezado->CargarUsuario(destino, textos);
    TextoPagare = textos.pagare;
    TextoServicio = textos.servicio;
    TextoGarantia = textos.garantia;
    TextoPromocion = textos.promociones;
    TextoCupon = textos.cupones;
}

void frmNotasDeCredito::ConfiguraMSFGNotaDeCredito()
{
    m_lineas->ConfiguraGrid();
}

void frmNotasDeCredito::ConfiguraMSFGImpuestos()
{
    m_impuestos->ConfiguraMSFGImpuestos();
}

void frmNotasDeCredito::ConfiguraMSFGPartidas()
{
    m_busqueda->ConfiguraMSFGPartidas();
}

void frmNotasDeCredito::ConfiguraMSFGRelacionados()
{
    m_relacionados->ConfiguraMSFGRelacionados();
}

void frmNotasDeCredito::LimpiarGridRelacionados()
{
    m_relacionados->LimpiarGridRelacionados();
}

void frmNotasDeCredito::ConfiguraMSFGRecepcion()
{
    const QStringList encabezados = {
        u"IdDocumento"_s,  u"Serie"_s,       u"Folio"_s,       u"MonedaDR"_s,  u"TCambioDR"_s,
        u"MetodoPagoDR"_s, u"Parcialidad"_s, u"ImpSaldoAnt"_s, u"ImpPagado"_s, u"ImpSaldoInsoluto"_s};
    Encabezados(MSFlexGridRecepcion, encabezados, {1100, 500, 500, 800, 1000, 1300, 900, 1100, 1000, 1100});
    // Keeps at least one row, even on an empty grid.
    MSFlexGridRecepcion->setRowCount(qMax(MSFlexGridRecepcion->rowCount(), 1));
}

void frmNotasDeCredito::LlenarComboRegimenFiscalReceptor()
{
    LlenadoCombos::Vaciar(txtRegimenFiscalReceptor);
    ErrorBD error;
    if (!Mod_Consulta_Catalogos_33::LlenarComboRegimenFiscal(txtRegimenFiscalReceptor, &error))
        Reportar(u"LlenarComboRegimenFiscalReceptor"_s, error);
    // Clears the selection without emitting, so no handler runs against an unselected regime.
    const QSignalBlocker quieto(txtRegimenFiscalReceptor);
    txtRegimenFiscalReceptor->setCurrentIndex(-1);
}

void frmNotasDeCredito::LlenarSeriesFactura()
{
    ErrorBD error;
    const std::optional<QStringList> series = ModNotasCredito::SeriesFactura(&error);
    // On a failed read the old series list stays in place.
    if (!series)
        return Reportar(u"LlenarSeriesFactura"_s, error);
    LlenadoCombos::Vaciar(cmbSerie);
    cmbSerie->addItems(*series);
    // The first series is preselected when any exist.
    if (cmbSerie->count() > 0)
        cmbSerie->setCurrentIndex(0);
}

void frmNotasDeCredito::BorraPartidas()
{
    for (QTableWidget *grid : {MSFGNotaDeCredito, MSFlexGridImpuestos, MSFlexGridRecepcion})
        grid->setRowCount(qMin(grid->rowCount(), 1));
    LimpiarGridRelacionados();
}

void frmNotasDeCredito::CmdNuevaFacturacion_Click()
{
    ModEstandar::LimpiarCajasTexto(this);
    // The customer boxes are emptied: their customer goes with them, or the
    // next note's lines and save would take the last one's.
    IdCliente = 0;
    // Clears cell contents only; BorraPartidas below removes the extra rows.
    for (QTableWidget *grid : {MSFGNotaDeCredito, MSFGrelacionados, MSFlexGridImpuestos, MSFlexGridRecepcion})
        grid->clearContents();
    chkTipoRelacion->setChecked(false);
    for (QTabWidget *pestanas : {SSTab1, SSTab2}) {
        pestanas->setTabVisible(0, true);
        pestanas->setTabVisible(1, true);
        pestanas->setCurrentIndex(0);
    }
    BorraPartidas();
    ErrorBD error;
    // Deletes the previous capture's temporary tax rows under the current folio. A failure is
    // reported, but the new note still starts.
    if (!ModMSFlexGrid::BorrarImpuestosDocumento(ModEstandar::FolioTempNotaCredito, &error))
        Reportar(u"CmdNuevaFacturacion_Click"_s, error);
    // Does not zero FolioTempNotaCredito; only Form_Load does.
    InicializarFormulario();
    // Clears the stored error code, so the new note starts without the last one's.
    ModEstandar::CodigoError.clear();
}

// Neither command starts while the other runs.
void frmNotasDeCredito::cmdGenerar_Click()
{
    // The button is disabled while its hook runs, and ProcesandoDocumento stops the preview from
    // starting in the same time.
    cmdGenerar->setEnabled(false);
    if (!ProcesandoDocumento && GenerarDocumento) {
        ProcesandoDocumento = true;
        GenerarDocumento(*this);
        ProcesandoDocumento = false;
    }
    // Re-enabled only when a hook is set.
    cmdGenerar->setEnabled(bool(GenerarDocumento));
}

void frmNotasDeCredito::cmdPreview_Click()
{
    cmdPreview->setEnabled(false);
    if (!ProcesandoDocumento && VistaPreviaDocumento) {
        ProcesandoDocumento = true;
        VistaPreviaDocumento(*this);
        ProcesandoDocumento = false;
    }
    // Same rule as generate: re-enabled only when the preview hook is set.
    cmdPreview->setEnabled(bool(VistaPreviaDocumento));
}

void frmNotasDeCredito::cmdCargarTicket_Click()
{
    // Asks ModVentanas to show the window named by VentanaTickets.
    ModVentanas::Mostrar(VentanaTickets);
}

void frmNotasDeCredito::cmbDocumento_Click()
{
    ErrorBD error;
    // Refills the voucher types first, whatever kind is chosen; a failed read stops before the
    // payment-method step.
    if (!Mod_Consulta_Catalogos_33::LlenarComboTipoDeComprobante(this, &error))
        return Reportar(u"cmbDocumento_Click"_s, error);
    // The payment complement can be enabled only for "Factura".
    if (cmbDocumento->currentText() == u"Factura"_s) {
        chckComplementoPago->setEnabled(true);
        return;
    }
    // Any other kind gets the PUE-only payment-method list, and the complement is disabled.
    if (!Mod_Consulta_Catalogos_33::LlenarComboMetodoPagoPUE(this, &error))
        return Reportar(u"cmbDocumento_Click"_s, error);
    chckComplementoPago->setEnabled(false);
}

void frmNotasDeCredito::chkTipoRelacion_Click()
{
    // Tab 2 of SSTab1 shows exactly while related documents are to be captured.
    SSTab1->setTabVisible(2, chkTipoRelacion->isChecked());
}

// Tabs 0 and 1 of the lines for a note; the payment's tab never shows.
void frmNotasDeCredito::MostrarPestanasPago(bool pago)
{
    // A true value would show the payment tab and hide both line tabs; every call in this window
    // passes false.
    SSTab2->setTabVisible(2, pago);
    SSTab2->setTabVisible(0, !pago);
    SSTab2->setTabVisible(1, !pago);
}

// Bare descriptions only: an item picked from the list ("E - Egreso")
// changes nothing, so the PUE-only list the kind left stays.
void frmNotasDeCredito::txtTipoDeComprobante_Click()
{
    const QString tipo = txtTipoDeComprobante->currentText();
    ErrorBD error;
    // Traslado and Nómina empty the method list and set its text to single payment, then reload
    // the currencies.
    if (tipo == u"Traslado"_s || tipo == u"Nómina"_s) {
        LlenadoCombos::Vaciar(txtMetodoPago);
        txtMetodoPago->setEditText(u"Pago en una sola exhibición"_s);
        MostrarPestanasPago(false);
        LlenadoCombos::Vaciar(txtMoneda);
        if (!Mod_Consulta_Catalogos_33::LlenarComboMoneda(txtMoneda, &error))
            return Reportar(u"txtTipoDeComprobante_Click"_s, error);
    }
    // Egreso and Ingreso reload the full method list and the currencies; any other text changes
    // nothing.
    if (tipo == u"Egreso"_s || tipo == u"Ingreso"_s) {
        LlenadoCombos::Vaciar(txtMetodoPago);
        if (!Mod_Consulta_Catalogos_33::LlenarComboMetodoPago(txtMetodoPago, &error))
            return Reportar(u"txtTipoDeComprobante_Click"_s, error);
        LlenadoCombos::Vaciar(txtMoneda);
        if (!Mod_Consulta_Catalogos_33::LlenarComboMoneda(txtMoneda, &error))
            return Reportar(u"txtTipoDeComprobante_Click"_s, error);
        MostrarPestanasPago(false);
    }
}

void frmNotasDeCredito::txtMetodoPago_Click()
{
    // Picking a method before a voucher type hides the payment tab and shows a warning instead.
    if (txtTipoDeComprobante->currentText().isEmpty()) {
        SSTab2->setTabVisible(2, false);
        Mensajes::Mostrar(u"Seleccione primero un Tipo de Comprobante"_s, Mensajes::Icono::Ninguno);
        return;
    }
    // Single payment restores the line tabs; other methods change nothing.
    if (txtMetodoPago->currentText() == u"Pago en una sola exhibición"_s)
        MostrarPestanasPago(false);
}

void frmNotasDeCredito::CambiarTipoBusqueda()
{
    m_busqueda->CambiarTipoBusqueda();
}

void frmNotasDeCredito::LimpiarBusqueda()
{
    m_busqueda->ReiniciarBusqueda();
}

void frmNotasDeCredito::EliminarPartidasMarcadas()
{
    m_lineas->EliminarPartidasMarcadas();
}

void frmNotasDeCredito::ActualizarTotalDocumento()
{
    m_totales->RecalcularTotal();
}

void frmNotasDeCredito::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Focus goes to the customer name every time the window is shown.
    txtNombreCliente->setFocus();
}

// Closing keeps the capture's tax rows, for the next new note to remove.
bool frmNotasDeCredito::Form_Unload()
{
    // With no lines captured, the window closes without asking.
    if (ModEstandar::PartidasNotaCredito == 0)
        return true;
    // Only a Yes answer lets the window close.
    return Mensajes::Mostrar(u"Hay partidas agregadas, ¿Esta seguro que desea salir?..."_s,
                             Mensajes::Icono::Exclamacion,
                             Mensajes::Botones::SiNo) == Mensajes::Respuesta::Si;
}

void frmNotasDeCredito::closeEvent(QCloseEvent *evento)
{
    if (Form_Unload())
        evento->accept();
    else
        evento->ignore();
}

bool frmNotasDeCredito::eventFilter(QObject *objeto, QEvent *evento)
{
    // F5 switches the search type from any filtered child, and the key is consumed.
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_F5) {
            CambiarTipoBusqueda();
            return true;
        }
        // Keys the search piece handles stop here.
        if (m_busqueda->TeclaDeBusqueda(objeto, tecla))
            return true;
    }
    // The header's leave rules run when the clerk moves on to another
    // control of the window, not for a list, a menu or another window.
    if (Foco::SalidaReal(objeto, evento) && !m_cliente->SalirDeCaja(objeto)) {
        // Runs only when the customer piece did not handle the box. The currency box recomputes
        // the totals; any other control goes to the search piece.
        if (objeto == txtMoneda)
            m_totales->txtMoneda_LostFocus();
        else
            m_busqueda->SalirDeBusqueda(objeto);
    }
    // Events this filter does not consume, focus-outs included, still reach their control.
    return QWidget::eventFilter(objeto, evento);
}
