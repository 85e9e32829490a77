/*
 * Runs the window where one invoice, global invoice or payment receipt is captured; it builds its
 * control areas, wires the commands, and passes search, lines, totals, taxes, related CFDI and
 * header work to its child pieces. Much of its state is shared through ModEstandar globals
 * (PartidasFactura, FacturaGlobal, FolioTempFactura) and ModMSFlexGrid::DocumentoDeTickets, which
 * InicializarFormulario resets for each new document. The working tax rows kept under
 * FolioTempFactura and FolioTempImpPagos are deleted when a new document starts and when the
 * window closes. Each child control's keys and focus exits pass through eventFilter before the
 * control handles them.
 */
#include "frmFacturacion.h"

#include "BusquedaVenta.h"
#include "ClienteVenta.h"
#include "ControlesVenta.h"
#include "EncabezadoVenta.h"
#include "ImpuestosVenta.h"
#include "LineasVenta.h"
#include "ModFacturacion.h"
#include "RelacionadosVenta.h"
#include "TotalesVenta.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Foco.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/Reporte.h"
#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"
#include "sales/receipts/TotalesPagos.h"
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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The ticket window's name serves both to open it and to match the registration notices, so the
// two must stay the same text.
const QString VentanaTickets = u"frmGridTickets"_s;

} // namespace

frmFacturacion::frmFacturacion(QWidget *parent)
    : QWidget(parent)
    , AnfitrionDocumento(Origen::Factura)
{
    setObjectName(u"frmFacturacion"_s);
    setWindowTitle(u"Generar Facturación"_s);
    setFixedSize(Twips(16440), Twips(10800));
    CrearEncabezado();
    CrearCliente();
    CrearRelacionados();
    CrearLineas();
    CrearImpuestos();
    CrearPago();

    connect(CmdNuevaFacturacion, &QPushButton::clicked, this, &frmFacturacion::CmdNuevaFacturacion_Click);
    connect(cmdGenerar, &QPushButton::clicked, this, &frmFacturacion::cmdGenerar_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmFacturacion::cmdPreview_Click);
    // The commands are enabled by whether the routines are set when the window is built; setting a
    // routine later does not enable the button again.
    cmdGenerar->setEnabled(bool(GenerarDocumento));
    cmdPreview->setEnabled(bool(VistaPreviaDocumento));
    connect(cmdSalir, &QPushButton::clicked, this, &frmFacturacion::cmdSalir_Click);
    connect(cmdCargarTicket_, &QPushButton::clicked, this, &frmFacturacion::cmdCargarTicket_Click);
    connect(chkFGlobal, &QCheckBox::toggled, this, &frmFacturacion::chkFGlobal_Click);
    ControlesVenta::AlElegir(cmbDocumento, false, [this] { cmbDocumento_Click(); });
    connect(chkTipoRelacion, &QCheckBox::toggled, this, &frmFacturacion::chkTipoRelacion_Click);
    connect(TDBTipoCambioP, &CajaNumero::valorCambiado, this, &frmFacturacion::CalculaTotalesPagos);
    // The total of payments is the payment's amount at its rate, whoever sets the amount.
    connect(TDBMontoP, &CajaNumero::valorCambiado, this, &frmFacturacion::CalculaMontoTotalPagos);
    // The ticket picker comes with the point of sale; until it is there the
    // command has nothing to open.
    connect(&ModVentanas::Notificador(), &ModVentanas::Avisos::Cambio, this, [this](const QString &nombre) {
        // Only a notice for the ticket window counts, and only while the document neither came
        // from tickets nor has lines, so the command does not turn on partway through a document.
        if (nombre == VentanaTickets && !ModMSFlexGrid::DocumentoDeTickets && ModEstandar::PartidasFactura == 0)
            cmdCargarTicket_->setEnabled(ModVentanas::Registrada(VentanaTickets));
    });
    ConectarEncabezado();
    ConectarPagos();
    ConectarGeneracion();
    // The window sees its keys before its controls.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
    Form_Load();
}

frmFacturacion::~frmFacturacion() = default;

QPixmap frmFacturacion::imagenArticulo() const
{
    return ImgArticulo->pixmap();
}

ModMSFlexGrid::CajasTotales frmFacturacion::cajasTotales()
{
    return m_totales->cajasTotales();
}

// What the quote browser sets before it copies a quote in.
void frmFacturacion::PonerTipoDocumento(const QString &tipo)
{
    TipoDocumento = tipo;
    cmdGenerar->setText(u"Generar Documento"_s);
    cmdCargarTicket_->hide();
    cmbDocumento->setCurrentIndex(-1);
}

void frmFacturacion::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

void frmFacturacion::Form_Load()
{
    InicializarFormulario();
    // The payment tax folio and the row being edited start at 0 after the form's reset, so the
    // next payment capture begins without a working folio.
    FolioTempImpPagos = 0;
    PartidaDRPagoModificando = 0;
}

void frmFacturacion::InicializarFormulario()
{
    move(0, 0);
    TraeSucursales();
    // The global counters go back to 0 before the grids are configured, so the grid setup starts
    // from an empty document.
    ModEstandar::PartidasFactura = 0;
    ModEstandar::FacturaGlobal = 0;
    ModEstandar::RenglonesImpuestosFactura = 0;
    ModEstandar::ControlFactura = 0;
    PartidaRelacionados = 0;
    PartidaRecepPagos = 0;
    ModEstandar::FolioTempFactura = 0;
    ConfiguraMSFGFactura();
    ConfiguraMSFGImpuestos();
    ConfiguraMSFGPartidas();
    ConfiguraMSFGrelacionados();
    ConfiguraMSFlexGridRecepcion();
    LlenadoCombos::Vaciar(txtRegimenFiscalReceptor);
    ErrorBD error;
    if (!Mod_Consulta_Catalogos_33::LlenarComboRegimenFiscal(txtRegimenFiscalReceptor, &error))
        Reportar(u"InicializarFormulario"_s, error);
    {
        const QSignalBlocker quieto(txtRegimenFiscalReceptor);
        txtRegimenFiscalReceptor->setCurrentIndex(-1);
    }
    // The export combo is set to key "01" on every reset, whatever the clerk chose before.
    Mod_Helper_Pagos20::SeleccionarClaveCombo(txtExportacion, u"01"_s, u"-"_s);
}

// The lines' and the payment's working rows of this window's folios and
// login; the lines' only when asked.
void frmFacturacion::BorrarTemporales(bool impuestosLineas)
{
    ErrorBD error;
    // With impuestosLineas true and the line delete failing, the || stops there: the payment rows
    // are not deleted and that first error is reported. With false, only the payment rows are
    // deleted.
    if ((impuestosLineas && !ModMSFlexGrid::BorrarImpuestosDocumento(ModEstandar::FolioTempFactura, &error)) ||
        !Mod_Helper_Pagos20::BorraImpuestosTempPagos(FolioTempImpPagos, &error))
        Reportar(u"BorrarTemporales"_s, error);
}

void frmFacturacion::CmdNuevaFacturacion_Click()
{
    ModEstandar::LimpiarCajasTexto(this);
    // The emptied boxes name no customer: the next document must not be
    // priced or saved for the last one.
    IdClienteSeleccionado = 0;
    // clearContents empties the cells but keeps the rows; BorraPartidas below trims them.
    MSFGFactura->clearContents();
    MSFlexGridImpuestos->clearContents();
    MSFGrelacionados->clearContents();
    MSFlexGridRecepcion->clearContents();
    chkTipoRelacion->setChecked(false);
    // Tabs 0 and 1 of both tab widgets are shown again; tab 2 is hidden later by TraeSucursales,
    // through InicializarFormulario.
    for (QTabWidget *pestanas : {SSTab1, SSTab2}) {
        pestanas->setTabVisible(0, true);
        pestanas->setTabVisible(1, true);
        pestanas->setCurrentIndex(0);
    }
    BorraPartidas();
    BorrarTemporales(true);
    // This check comes before InicializarFormulario, which sets FacturaGlobal to 0; unchecking
    // here runs chkFGlobal_Click and empties the receptor boxes the global invoice filled. Done
    // after the reset, the box would stay checked.
    if (ModEstandar::FacturaGlobal == 1)
        chkFGlobal->setChecked(false);
    InicializarFormulario();
    ModEstandar::CodigoError.clear();
}

void frmFacturacion::BorraPartidas()
{
    for (QTableWidget *grid : {MSFGFactura, MSFlexGridImpuestos, MSFlexGridRecepcion})
        grid->setRowCount(qMin(grid->rowCount(), 1));
    LimpiarGridRelacionados();
}

// Neither command starts while the other runs.
void frmFacturacion::cmdGenerar_Click()
{
    ControlesVenta::EjecutarComando(cmdGenerar, ProcesandoDocumento, GenerarDocumento, *this);
}

void frmFacturacion::cmdPreview_Click()
{
    ControlesVenta::EjecutarComando(cmdPreview, ProcesandoDocumento, VistaPreviaDocumento, *this);
}

void frmFacturacion::cmdSalir_Click()
{
    // The optional printout texts are emptied before close, which then runs closeEvent and
    // Form_Unload, where the clerk may still keep the window open.
    TextoGarantia.clear();
    TextoServicio.clear();
    TextoCupones.clear();
    TextoPromociones.clear();
    close();
}

void frmFacturacion::cmdCargarTicket_Click()
{
    ModVentanas::Mostrar(VentanaTickets);
}

void frmFacturacion::chkFGlobal_Click()
{
    // Unchecking empties the five receptor combos, the postal code and the address; the city and
    // the regime keep their text.
    if (!chkFGlobal->isChecked()) {
        ModEstandar::FacturaGlobal = 0;
        for (QComboBox *combo : {txtTipoDeComprobante, txtNombreCliente, txtMetodoPago, txtUsoCFDI, txtRFC})
            combo->setEditText({});
        // The emptied name and RFC forget the customer as boxes the clerk
        // empties do: no RFC typed next reads the last one back by its key.
        BorrarAutoCompletar_txtNombreCliente(txtNombreCliente);
        txtCodigoPostal->clear();
        txtDireccion->clear();
        return;
    }
    // Checking writes the fixed general-public receptor, then reads the branch named in
    // cmbSucursal. On a query failure the receptor stays written but the address does not; when no
    // branch row matches, the address boxes keep their text.
    ModEstandar::FacturaGlobal = 1;
    txtTipoDeComprobante->setEditText(u"I - Ingreso"_s);
    txtNombreCliente->setEditText(u"PUBLICO EN GENERAL"_s);
    txtMetodoPago->setEditText(u"PUE - Pago en una sola exhibición"_s);
    txtUsoCFDI->setEditText(u"S01 - Sin efectos fiscales"_s);
    txtRFC->setEditText(u"XAXX010101000"_s);
    txtRegimenFiscalReceptor->setEditText(u"616 - Sin obligaciones fiscales"_s);
    Consulta q(u"SELECT CP, CIUDAD, DIRECCION FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    q << cmbSucursal->currentText();
    if (!q.Ejecutar()) {
        Reportar(u"chkFGlobal_Click"_s, q.Error());
        return;
    }
    if (q.Siguiente()) {
        txtCodigoPostal->setText(q.Valor(0).toString());
        txtCiudad->setEditText(q.Valor(1).toString());
        txtDireccion->setText(q.Valor(2).toString());
    }
}

void frmFacturacion::cmbDocumento_Click()
{
    const QString documento = cmbDocumento->currentText();
    // Only these three document names set txtIngresoPor; any other name leaves its text as it was.
    if (documento == u"Factura"_s)
        txtIngresoPor->setText(u"VENTA"_s);
    else if (documento == u"Recibo de Pago"_s)
        txtIngresoPor->setText(u"PAGO"_s);
    else if (documento == u"Factura Global"_s)
        txtIngresoPor->setText(u"VENTA GLOBAL"_s);
    ErrorBD error;
    // On a failed fill the method returns before the controls below are re-enabled, so they keep
    // the state the last choice left.
    if (!Mod_Consulta_Catalogos_33::LlenarComboTipoDeComprobante(this, &error)) {
        Reportar(u"cmbDocumento_Click"_s, error);
        return;
    }
    // Every control the three cases touch is first put back to its default enabled state, so a new
    // choice undoes the previous one before the case applies.
    txtNombreCliente->setEnabled(true);
    txtRFC->setEnabled(true);
    for (QWidget *global : {static_cast<QWidget *>(txtPeriodicidad), static_cast<QWidget *>(txtMeses),
                            static_cast<QWidget *>(dtpAño)})
        global->setEnabled(false);
    txtFormaPago->setEnabled(true);
    txtMetodoPago->setEnabled(true);
    if (documento == u"Factura"_s) {
        chkFGlobal->setChecked(false);
        chkFGlobal->setEnabled(true);
        chckComplementoPago->setEnabled(true);
    } else if (documento == u"Recibo de Pago"_s) {
        chkFGlobal->setChecked(false);
        chckComplementoPago->setEnabled(false);
        txtFormaPago->setEditText({});
        txtFormaPago->setEnabled(false);
        txtMetodoPago->setEditText({});
        txtMetodoPago->setEnabled(false);
    } else if (documento == u"Factura Global"_s) {
        // toggled is emitted only when the state changes, so the general-public receptor is filled
        // by chkFGlobal_Click only if the box was unchecked before.
        chkFGlobal->setChecked(true);
        chkFGlobal->setEnabled(false);
        txtNombreCliente->setEnabled(false);
        txtRFC->setEnabled(false);
        for (QWidget *global : {static_cast<QWidget *>(txtPeriodicidad), static_cast<QWidget *>(txtMeses),
                                static_cast<QWidget *>(dtpAño)})
            global->setEnabled(true);
    }
}

void frmFacturacion::chkTipoRelacion_Click()
{
    // Tab 2 shows only while the box is checked; TraeSucursales hides it again at each reset.
    SSTab1->setTabVisible(2, chkTipoRelacion->isChecked());
}

// The window loses the focus when another window of the main window's area
// becomes the active one; a message box or an editor of its own is no such
// loss.
void frmFacturacion::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = marco ? marco->mdiArea() : nullptr;
    // The watch is connected once per area: showing the window again in the same area adds no
    // second connection.
    if (!area || area == m_area)
        return;
    m_area = area;
    connect(area, &QMdiArea::subWindowActivated, this, [this, marco](QMdiSubWindow *activa) {
        // The parentWidget check keeps the handler from acting once the window no longer sits in
        // the frame the connection captured.
        if (activa && activa != marco && parentWidget() == marco)
            Form_LostFocus();
    });
}

void frmFacturacion::Form_LostFocus()
{
    // The search is emptied and closed without taking the focus (nor its
    // change handler, which would): a control of this window taking it
    // makes this window the active one again, and the clerk could never
    // move to the other.
    m_busqueda->ReiniciarBusqueda(false);
}

void frmFacturacion::CambiarTipoBusqueda()
{
    m_busqueda->CambiarTipoBusqueda();
}

void frmFacturacion::ReiniciarBusqueda()
{
    m_busqueda->ReiniciarBusqueda();
}

void frmFacturacion::EliminarPartidasMarcadas()
{
    m_lineas->EliminarPartidasMarcadas();
}

void frmFacturacion::RecalcularTotal()
{
    m_totales->RecalcularTotal();
}

void frmFacturacion::LimpiarGridRelacionados()
{
    m_relacionados->LimpiarGridRelacionados();
}

bool frmFacturacion::Form_Unload()
{
    // With lines captured, the clerk must confirm. A "No" keeps the window with nothing deleted; a
    // "Yes" deletes the lines' and the payment's working rows. Without lines, only the payment's
    // rows are deleted.
    if (ModEstandar::PartidasFactura != 0) {
        if (Mensajes::Mostrar(u"Hay partidas agregadas, ¿Esta seguro que desea salir?..."_s, Mensajes::Icono::Exclamacion,
                              Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si)
            return false;
        BorrarTemporales(true);
    } else {
        BorrarTemporales(false);
    }
    return true;
}

void frmFacturacion::closeEvent(QCloseEvent *evento)
{
    if (Form_Unload())
        evento->accept();
    else
        evento->ignore();
}

bool frmFacturacion::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // F5 from any filtered child switches the search column and is consumed, so the control
        // never sees it.
        if (tecla->key() == Qt::Key_F5) {
            CambiarTipoBusqueda();
            return true;
        }
        if (m_busqueda->TeclaDeBusqueda(objeto, tecla))
            return true;
    }
    // The header's leave rules run when the clerk moves on to another
    // control of the window, not for a list, a menu or another window.
    if (Foco::SalidaReal(objeto, evento) && !SalirDeEncabezado(objeto))
        m_busqueda->SalirDeBusqueda(objeto);
    return QWidget::eventFilter(objeto, evento);
}

void frmFacturacion::TraeSucursales()
{
    // The ticket flag clears on each reset, so a new document starts as not coming from tickets,
    // and the command follows only whether the ticket window is registered.
    ModMSFlexGrid::DocumentoDeTickets = false;
    cmdCargarTicket_->setEnabled(ModVentanas::Registrada(VentanaTickets));
    for (QWidget *caja : {static_cast<QWidget *>(txtRFC), static_cast<QWidget *>(txtNombreCliente),
                          static_cast<QWidget *>(txtDireccion), static_cast<QWidget *>(txtColonia),
                          static_cast<QWidget *>(txtCiudad), static_cast<QWidget *>(txtEstado),
                          static_cast<QWidget *>(txtDelegacion), static_cast<QWidget *>(txtCodigoPostal),
                          static_cast<QWidget *>(txtPais), static_cast<QWidget *>(cmbSucursal),
                          static_cast<QWidget *>(TxtVendedor), static_cast<QWidget *>(CmbAlmacen)})
        caja->setEnabled(true);
    for (QComboBox *lista : {cmbSucursal, CmbAlmacen, txtNombreCliente, txtRFC})
        LlenadoCombos::Vaciar(lista);
    CmdNuevaFacturacion->setText(u"Nuevo Documento"_s);
    lbltitulos->setText(u"Facturación Electrónica"_s);
    setWindowTitle(u"Generar Facturación"_s);
    TipoDocumento = u"Factura"_s;
    Mod_Consulta_Catalogos_33::FormatoMoneda = Mod_Consulta_Catalogos_33::FormatoMonedaPesos;
    Reporte::Detallado = 0;

    // Each catalog listed once however often the window is reset.
    using LlenadoCombos::Llenado;
    // The country catalog fills two combos at once, so it cannot be a pair in these lists; it runs
    // by itself between the first and second lists.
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
        {txtPeriodicidad, Mod_Tablas_Catalogos_40::LlenarComboPeriodicidad},
        {txtMeses, Mod_Tablas_Catalogos_40::LlenarComboMeses},
    };
    ErrorBD error;
    // Each stage reports its first failure and returns, leaving the later catalogs, the date and
    // the user's header data unloaded.
    const auto llenar = [&](const QList<std::pair<QComboBox *, Llenado>> &lista) {
        if (LlenadoCombos::VaciarYLlenar(lista, &error))
            return true;
        Reportar(u"TraeSucursales"_s, error);
        return false;
    };
    if (!llenar(catalogos))
        return;
    LlenadoCombos::Vaciar(txtPais);
    LlenadoCombos::Vaciar(txtResidenciaFiscal);
    if (!Mod_Consulta_Catalogos_33::LlenarComboPais(txtPais, txtResidenciaFiscal, &error)) {
        Reportar(u"TraeSucursales"_s, error);
        return;
    }
    if (!llenar(catalogos2))
        return;
    SSTab1->setTabVisible(2, false);
    SSTab2->setTabVisible(2, false);
    DTPFechaPago->setDate(QDate::currentDate());
    if (!llenar(catalogosPago))
        return;
    // The refill may leave the peso where it was, while the reset emptied
    // its rate.
    txtMonedaP_Change();

    EncabezadoVenta::Destino destino;
    destino.txtNombreCliente = txtNombreCliente;
    destino.txtRFC = txtRFC;
    destino.chkPagare = chkPagare;
    destino.tdbPlazo = tdbPlazo;
    // The texts go in with the members' current values and are copied back afterwards, so each
    // member ends as CargarUsuario leaves its entry.
    EncabezadoVenta::Textos textos{TextoPagare, TextoServicio, TextoGarantia, TextoPromociones, TextoCupones};
    m_encabezado->CargarUsuario(destino, textos);
    TextoPagare = textos.pagare;
    TextoServicio = textos.servicio;
    TextoGarantia = textos.garantia;
    TextoPromociones = textos.promociones;
    TextoCupones = textos.cupones;
}

void frmFacturacion::ConfiguraMSFGFactura()
{
    m_lineas->ConfiguraGrid();
}

void frmFacturacion::ConfiguraMSFGImpuestos()
{
    m_impuestos->ConfiguraMSFGImpuestos();
}

void frmFacturacion::ConfiguraMSFGPartidas()
{
    m_busqueda->ConfiguraMSFGPartidas();
}

void frmFacturacion::ConfiguraMSFGrelacionados()
{
    m_relacionados->ConfiguraMSFGRelacionados();
}

void frmFacturacion::ConfiguraMSFlexGridRecepcion()
{
    MSFlexGridRecepcion->clear();
    // The 13 names and 13 widths pair by position: TCambioDR and EstaEnSistema get width 0.
    ControlesVenta::Encabezados(MSFlexGridRecepcion,
                {u"IdDocumento"_s, u"Serie"_s, u"Folio"_s, u"MonedaDR"_s, u"TCambioDR"_s, u"MetodoPagoDR"_s,
                 u"Parcialidad"_s, u"ImpSaldoAnt"_s, u"ImpPagado"_s, u"ImpSaldoInsoluto"_s, u"EquivalenciaDR"_s,
                 u"ObjetoImpDR"_s, u"EstaEnSistema"_s},
                {1100, 500, 500, 800, 0, 1300, 900, 1100, 1000, 1100, 1100, 1100, 0});
    // After clear, the grid keeps one row, the same count BorraPartidas trims to.
    MSFlexGridRecepcion->setRowCount(1);
}

void frmFacturacion::CalculaTotalesPagos()
{
    ErrorBD error;
    const Mod_Helper_Pagos20::TotalesPagos totales = Mod_Helper_Pagos20::CalcularTotalesPagos(
        FolioTempImpPagos, MSFlexGridRecepcion, TDBTipoCambioP->Valor(), TDBMontoP->Valor(), &error);
    // The boxes must follow the order of EnOrden's 11 values: valores[0] goes to the IVA
    // withholdings box and valores[10] to the total of payments.
    const std::array<CajaNumero *, 11> cajas = {
        TDBNTotalRetencionesIVA, TDBNTotalRetencionesISR, TDBNTotalRetencionesIEPS, TDBNTotalTrasBaseIVA16,
        TDBNTotalTrasladosImpIVA16, TDBNTotalTrasBaseIVA8, TDBNTotalTrasImpIVA8, TDBNTotalTrasBaseIVA0,
        TDBNTotalTrasImpIVA0, TDBNTotalTrasBaseIVAEx, TDBNMontoTotalPagos};
    const std::array<Decimal, 11> valores = totales.EnOrden();
    // The boxes are filled even when the computation reported an error; the error is shown after,
    // so the boxes hold whatever values came back.
    for (size_t i = 0; i < cajas.size(); ++i)
        cajas[i]->setValor(valores[i]);
    if (error.hay())
        Reportar(u"CalculaTotalesPagos"_s, error);
}

void frmFacturacion::CalculaMontoTotalPagos()
{
    // Only the total of payments is recomputed from the grid, the amount and the rate; a change of
    // rate runs CalculaTotalesPagos instead, which recomputes all 11 boxes.
    TDBNMontoTotalPagos->setValor(Mod_Helper_Pagos20::MontoTotalPagos(MSFlexGridRecepcion, TDBMontoP->Valor(),
                                                                      TDBTipoCambioP->Valor()));
}
