/*
 * Runs the quote capture window, laid out like an invoice, by handing each area to a shared piece
 * (header, customer, lines, taxes, search, totals) that the window builds and then delegates to.
 * The constructor builds the areas, connects the buttons and makes the window the event filter of
 * every child, so F5, the search keys and the leave rules of boxes are handled in one place.
 * Form_Load and each new quote run InicializarFormulario, which resets the quote counters, refills
 * the catalogs and lays out the grids. Capturar copies the controls and the quote counters into a
 * DocumentoCapturado in the invoice's places, for the generate and preview hooks to check and
 * save. The temporary tax rows under FolioTempCotizacion are deleted on each new quote and on a
 * confirmed close with lines.
 */
#include "frmCotizaciones.h"

#include "sales/invoice/AplicarRechazo.h"
#include "sales/invoice/BusquedaVenta.h"
#include "sales/invoice/ClienteVenta.h"
#include "sales/invoice/ControlesVenta.h"
#include "sales/invoice/EncabezadoVenta.h"
#include "sales/invoice/ImpuestosVenta.h"
#include "sales/invoice/LineasVenta.h"
#include "sales/invoice/TotalesVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/Foco.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "satcatalogs/LlenadoCombos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

// Empty until RegistrarVentanas assigns them; an empty hook leaves its button disabled and makes
// EjecutarComando receive nothing to run.
std::function<void(frmCotizaciones &)> frmCotizaciones::GenerarDocumento;
std::function<void(frmCotizaciones &)> frmCotizaciones::VistaPreviaDocumento;

void RegistrarVentanaCotizaciones()
{
    ModVentanas::Registrar(
        u"frmCotizaciones"_s, [] { return new frmCotizaciones; }, true);
}

// The Crear steps build every control before anything is connected or filtered, and the children's
// filters are installed only after all of them exist, so a control created later is not filtered.
frmCotizaciones::frmCotizaciones(QWidget *parent) : QWidget(parent), AnfitrionDocumento(Origen::Cotizacion)
{
    setObjectName(u"frmCotizaciones"_s);
    setWindowTitle(u"Generar Cotizacion"_s);
    setFixedSize(Twips(16440), Twips(10800));
    CrearEncabezado();
    CrearCliente();
    CrearRelacionados();
    CrearLineas();
    CrearImpuestos();

    connect(CmdNuevaFacturacion, &QPushButton::clicked, this, &frmCotizaciones::CmdNuevaFacturacion_Click);
    connect(cmdGenerar, &QPushButton::clicked, this, &frmCotizaciones::cmdGenerar_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmCotizaciones::cmdPreview_Click);
    // Read once here: a hook set after this window is built does not enable its button.
    cmdGenerar->setEnabled(bool(GenerarDocumento));
    cmdPreview->setEnabled(bool(VistaPreviaDocumento));
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    ConectarEncabezado();
    // The window sees its keys before its controls.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
    // Runs last because it fills and selects controls the Crear steps built and the connections
    // already watch.
    Form_Load();
}

frmCotizaciones::~frmCotizaciones() = default;

QPixmap frmCotizaciones::imagenArticulo() const
{
    return ImgArticulo->pixmap();
}

ModMSFlexGrid::CajasTotales frmCotizaciones::cajasTotales()
{
    return m_totales->cajasTotales();
}

void frmCotizaciones::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

void frmCotizaciones::Form_Load()
{
    InicializarFormulario();
}

// The temporary folio stays: the next quote's taxes reuse it.
void frmCotizaciones::InicializarFormulario()
{
    // Each reset puts the window back at the top-left corner of its parent.
    move(0, 0);
    TraeSucursales();
    // The counters go to 0 while the temporary folio stays; NuevaCotizacion deletes the folio's
    // tax rows before calling this, so the next quote starts with no taxes under that folio.
    ModEstandar::RenglonesImpuestosCotizacion = 0;
    ModEstandar::ControlCotizacion = 0;
    ModEstandar::PartidasCotizacion = 0;
    ConfiguraMSFGCotizacion();
    ConfiguraMSFGImpuestos();
    ConfiguraMSFGPartidas();
}

void frmCotizaciones::TraeSucursales()
{
    // The invoice's ticket flag is the invoice's own: a quote never holds
    // ticket lines, so it neither reads nor clears it.
    for (QWidget *caja : {static_cast<QWidget *>(txtRFC), static_cast<QWidget *>(txtNombreCliente),
                          static_cast<QWidget *>(txtDireccion), static_cast<QWidget *>(txtColonia),
                          static_cast<QWidget *>(txtCiudad), static_cast<QWidget *>(txtEstado),
                          static_cast<QWidget *>(txtDelegacion), static_cast<QWidget *>(txtCodigoPostal),
                          static_cast<QWidget *>(txtPais), static_cast<QWidget *>(cmbDocumento),
                          static_cast<QWidget *>(cmbSucursal), static_cast<QWidget *>(TxtVendedor),
                          static_cast<QWidget *>(CmbAlmacen)})
        caja->setEnabled(true);
    // The customer's name and RFC are lists too, so they are emptied with the other lists.
    for (QComboBox *lista : {cmbDocumento, cmbSucursal, CmbAlmacen, txtNombreCliente, txtRFC})
        LlenadoCombos::Vaciar(lista);
    CmdNuevaFacturacion->setText(u"Nueva Cotizacion"_s);
    lbltitulos->setText(u"Módulo de Cotización"_s);
    setWindowTitle(u"Generar Cotizacion"_s);
    cmdCargarTicket->hide();
    TipoDocumento = u"Cotizaciones"_s;
    {
        // Blocks cmbDocumento's signals so adding the kind and leaving no selection (-1) does not
        // run its click handler; the selection at the end of this method is unblocked and loads
        // the voucher types.
        const QSignalBlocker quieto(cmbDocumento);
        cmbDocumento->addItem(TipoDocumento);
        cmbDocumento->setCurrentIndex(-1);
    }
    Mod_Consulta_Catalogos_33::FormatoMoneda = Mod_Consulta_Catalogos_33::FormatoMonedaPesos;
    // The amount in words names pesos until the clerk says otherwise.
    cmbTipoMoneda->setCurrentIndex(0);

    // Each catalog listed once however often the window is reset; the
    // countries fill both country boxes at once.
    using LlenadoCombos::Llenado;
    const QList<std::pair<QComboBox *, Llenado>> catalogos = {
        {txtFormaPago, Mod_Consulta_Catalogos_33::LlenarComboFormaPago},
        {txtMoneda, Mod_Consulta_Catalogos_33::LlenarComboMoneda},
        {txtMetodoPago, Mod_Consulta_Catalogos_33::LlenarComboMetodoPago},
        {txtTipoRelacion, Mod_Consulta_Catalogos_33::LlenarComboTipoRelacion},
    };
    const QList<std::pair<QComboBox *, Llenado>> impuestos = {
        {txtUsoCFDI, Mod_Consulta_Catalogos_33::LlenarComboUsoCFDI},
        {txtTasaOCuota, Mod_Consulta_Catalogos_33::LlenarComboTasaOCuota},
        {txtTipoFactor, Mod_Consulta_Catalogos_33::LlenarComboTipoFactor},
        {txtImpuesto, Mod_Consulta_Catalogos_33::LlenarComboImpuesto},
    };
    // The country boxes are emptied here, not in a list above, because LlenarComboPais fills both
    // in a single call.
    LlenadoCombos::Vaciar(txtPais);
    LlenadoCombos::Vaciar(txtResidenciaFiscal);
    ErrorBD error;
    // The fills short-circuit: the first failure is reported and the method returns, skipping the
    // hidden tab, the user's data and the kind's selection, with the lists filled so far kept.
    if (!LlenadoCombos::VaciarYLlenar(catalogos, &error) ||
        !Mod_Consulta_Catalogos_33::LlenarComboPais(txtPais, txtResidenciaFiscal, &error) ||
        !LlenadoCombos::VaciarYLlenar(impuestos, &error))
        return Reportar(u"TraeSucursales"_s, error);
    SSTab1->setTabVisible(2, false);

    EncabezadoVenta::Destino destino;
    destino.txtNombreCliente = txtNombreCliente;
    destino.txtRFC = txtRFC;
    destino.chkPagare = chkPagare;
    destino.tdbPlazo = tdbPlazo;
    // The texts go in by value and come back through 'textos'; copying them into the members is
    // what makes Capturar send the printout options CargarUsuario read.
    EncabezadoVenta::Textos textos{TextoPagare, TextoServicio, TextoGarantia, TextoPromociones, TextoCupones};
    m_encabezado->CargarUsuario(destino, textos);
    TextoPagare = textos.pagare;
    TextoServicio = textos.servicio;
    TextoGarantia = textos.garantia;
    TextoPromociones = textos.promociones;
    TextoCupones = textos.cupones;
    // The kind is chosen once the user's branch is known; its voucher types
    // follow (cmbDocumento_Click). The set-up locks it with the branch.
    if (cmbDocumento->count() > 0)
        cmbDocumento->setCurrentIndex(0);
    // Disabled whether or not a kind was selected, so the clerk never changes it.
    cmbDocumento->setEnabled(false);
}

void frmCotizaciones::ConfiguraMSFGCotizacion()
{
    m_lineas->ConfiguraGrid();
}

void frmCotizaciones::ConfiguraMSFGImpuestos()
{
    m_impuestos->ConfiguraMSFGImpuestos();
}

void frmCotizaciones::ConfiguraMSFGPartidas()
{
    m_busqueda->ConfiguraMSFGPartidas();
}

void frmCotizaciones::BorraPartidas()
{
    // Keeps at most one row: a grid of 5 rows goes to 1, an empty grid stays at 0.
    for (QTableWidget *grid : {MSFGCotizacion, MSFlexGridImpuestos})
        grid->setRowCount(qMin(grid->rowCount(), 1));
}

void frmCotizaciones::CambiarTipoBusqueda()
{
    m_busqueda->CambiarTipoBusqueda();
}

void frmCotizaciones::LimpiarBusqueda()
{
    m_busqueda->ReiniciarBusqueda();
}

void frmCotizaciones::MarcarPartida(int renglon, int columna)
{
    m_lineas->MarcarPartida(renglon, columna);
}

void frmCotizaciones::EliminarPartidasMarcadas()
{
    m_lineas->EliminarPartidasMarcadas();
}

bool frmCotizaciones::RecalcularPartida(int renglon)
{
    return m_lineas->RecalcularPartida(renglon);
}

void frmCotizaciones::ActualizarTotalDocumento()
{
    m_totales->RecalcularTotal();
}

void frmCotizaciones::NuevaCotizacion()
{
    // Boxes and grid cells are emptied before the database delete, so a failed delete leaves an
    // emptied window whose counters and rows were not reset.
    ModEstandar::LimpiarCajasTexto(this);
    MSFGCotizacion->clearContents();
    MSFlexGridImpuestos->clearContents();
    ErrorBD error;
    // The failure is reported under the click's name even when ReiniciarTrasGuardar called this,
    // and the return skips BorraPartidas, the reset and the clearing of CodigoError.
    if (!ModMSFlexGrid::BorrarImpuestosDocumento(ModEstandar::FolioTempCotizacion, &error))
        return Reportar(u"CmdNuevaFacturacion_Click"_s, error);
    BorraPartidas();
    InicializarFormulario();
    ModEstandar::CodigoError.clear();
}

void frmCotizaciones::CmdNuevaFacturacion_Click()
{
    NuevaCotizacion();
}

void frmCotizaciones::ReiniciarTrasGuardar()
{
    NuevaCotizacion();
    // Set after the reset, so the window starts with the customer "0", which ClienteElegido reads
    // as 0, the same as none.
    IdCliente = u"0"_s;
}

// Neither command starts while the other runs.
void frmCotizaciones::cmdGenerar_Click()
{
    // EjecutarComando receives the hook and the window, so the routine runs on this window with
    // the shared m_procesando flag.
    ControlesVenta::EjecutarComando(cmdGenerar, m_procesando, GenerarDocumento, *this);
}

void frmCotizaciones::cmdPreview_Click()
{
    ControlesVenta::EjecutarComando(cmdPreview, m_procesando, VistaPreviaDocumento, *this);
}

bool frmCotizaciones::Form_Unload()
{
    // With no lines counted the window closes without asking and without deleting the temporary
    // tax rows.
    if (ModEstandar::PartidasCotizacion == 0)
        return true;
    if (Mensajes::Mostrar(u"Hay partidas agregadas, ¿Esta seguro que desea salir?..."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si)
        return false;
    // A failed delete is reported but the close still goes ahead.
    ErrorBD error;
    if (!ModMSFlexGrid::BorrarImpuestosDocumento(ModEstandar::FolioTempCotizacion, &error))
        Reportar(u"Form_Unload"_s, error);
    return true;
}

void frmCotizaciones::closeEvent(QCloseEvent *evento)
{
    // Ignoring the event keeps the window open when the clerk answers no.
    if (Form_Unload())
        evento->accept();
    else
        evento->ignore();
}

// The customer's name box takes the focus whenever the window becomes the
// active one of the main window's area.
void frmCotizaciones::showEvent(QShowEvent *evento)
{
    // The base handler runs first, then the focus goes to the name box on every show, not only the
    // first.
    QWidget::showEvent(evento);
    txtNombreCliente->setFocus();
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = marco ? marco->mdiArea() : nullptr;
    // The property makes the connection at most once per window; outside an MDI subwindow there is
    // no area and nothing is connected.
    if (!area || property("areaVigilada").toBool())
        return;
    setProperty("areaVigilada", true);
    // Coming back moves the clerk on from the box he was in: its leave,
    // pending since he left for another window, runs as the focus arrives.
    connect(area, &QMdiArea::subWindowActivated, this, [this, marco](QMdiSubWindow *activa) {
        // The parent check skips activations of this frame once the window no longer sits in it;
        // 'this' as the connection's context ends the connection with the window.
        if (activa && activa == marco && parentWidget() == marco)
            txtNombreCliente->setFocus(Qt::ActiveWindowFocusReason);
    });
}

bool frmCotizaciones::eventFilter(QObject *objeto, QEvent *evento)
{
    // Key presses are seen before the control that has the focus: F5 is consumed for every
    // control, then the search piece may consume its own keys.
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_F5) {
            CambiarTipoBusqueda();
            return true;
        }
        if (m_busqueda->TeclaDeBusqueda(objeto, tecla))
            return true;
    }
    // The header's leave rules run when the clerk moves on to another
    // control of the window, not for a list, a menu or another window.
    if (Foco::SalidaReal(objeto, evento) && !m_cliente->SalirDeCaja(objeto)) {
        // The customer piece handles the leave of its own boxes first (true means handled); of the
        // rest, the currency box recomputes the totals and any other goes to the search piece.
        if (objeto == txtMoneda)
            m_totales->txtMoneda_LostFocus();
        else
            m_busqueda->SalirDeBusqueda(objeto);
    }
    // Events not consumed above are passed on so the control still receives them.
    return QWidget::eventFilter(objeto, evento);
}

qint32 frmCotizaciones::ClienteElegido() const
{
    // Any text that is not a whole number, "" included, gives 0.
    return IdCliente.trimmed().toInt();
}

qint32 frmCotizaciones::AlmacenVenta() const
{
    // Reads the leading digits: "12 - Central" gives 12; a text that starts with no digit gives an
    // empty prefix and so 0.
    const QString texto = CmbAlmacen->currentText().trimmed();
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n).isDigit())
        ++n;
    return texto.left(n).toInt();
}

ModFacturacion::DocumentoCapturado frmCotizaciones::Capturar() const
{
    ModFacturacion::DocumentoCapturado d;
    d.cmbDocumento = cmbDocumento->currentText();
    d.TipoDocumento = TipoDocumento;
    d.cmbSucursal = cmbSucursal->currentText();
    d.CmbAlmacen = CmbAlmacen->currentText();
    d.TxtVendedor = TxtVendedor->text();
    d.txtIngresoPor = txtIngresoPor->text();
    d.txtRegimen = txtRegimen->text();
    d.txtLugarExpedicion = txtLugarExpedicion->text();

    d.chckDetallado = chckDetallado->isChecked();
    d.chckComplementoPago = chckComplementoPago->isChecked();
    d.chkGarantia = chkGarantia->isChecked();
    d.chkServicio = chkServicio->isChecked();
    d.chkPromocion = chkPromocion->isChecked();
    d.chkCupon = chkCupon->isChecked();
    d.chkImpuestoPartida = chkImpuestoPartida->isChecked();
    d.chkDesgloceIva = chkDesgloceIva->isChecked();
    d.chkPagare = chkPagare->isChecked();
    d.ChkCalculosAutomaticos = ChkCalculosAutomaticos->isChecked();
    d.txtDescuento = txtDescuento->text();
    d.txtDescripRet1 = txtDescripRet1->text();
    d.txtDescripRet2 = txtDescripRet2->text();

    d.txtNombreCliente = txtNombreCliente->currentText();
    d.txtRFC = txtRFC->currentText();
    d.txtDireccion = txtDireccion->text();
    d.txtColonia = txtColonia->text();
    d.txtCiudad = txtCiudad->currentText();
    d.txtDelegacion = txtDelegacion->text();
    d.txtEstado = txtEstado->text();
    d.txtCodigoPostal = txtCodigoPostal->text();
    d.txtPais = txtPais->currentText();
    d.txtCorreoElectronico = txtCorreoElectronico->text();
    d.txtResidenciaFiscal = txtResidenciaFiscal->currentText();
    d.txtNumIdentificadorReceptor = txtNumIdentificadorReceptor->text();

    d.txtFormaPago = txtFormaPago->currentText();
    d.txtNumCtaPag = txtNumCtaPag->text();
    d.txtObservaciones = txtObservaciones->text();
    d.txtTipoDeComprobante = txtTipoDeComprobante->currentText();
    d.txtMetodoPago = txtMetodoPago->currentText();
    d.txtConfirmacion = txtConfirmacion->text();
    d.txtUsoCFDI = txtUsoCFDI->currentText();
    d.txtMoneda = txtMoneda->currentText();
    d.cmbTipoMoneda = cmbTipoMoneda->currentText();
    d.chkTipoRelacion = chkTipoRelacion->isChecked();

    d.tdbTipoCambio = tdbTipoCambio->Valor();
    d.tdbSubtotal = tdbSubtotal->Valor();
    d.tdbDescuento = tdbDescuento->Valor();
    d.tdbImpuesto = tdbImpuesto->Valor();
    d.TDBTotalImpuestosTraslados = TDBTotalImpuestosTraslados->Valor();
    d.TDBTotalImpuestosRetenidos = TDBTotalImpuestosRetenidos->Valor();
    d.tdbTotal = tdbTotal->Valor();
    d.tdbRetencionISR = tdbRetencionISR->Valor();
    d.tdbRetencionIVA = tdbRetencionIVA->Valor();
    d.tdbOtrasRetenciones = tdbOtrasRetenciones->Valor();
    d.tdbIeps = tdbIeps->Valor();
    d.tdbPorcentajeIva = tdbPorcentajeIva->Valor();
    d.tdbPlazo = tdbPlazo->Valor();
    d.txtImporteLetra = txtImporteLetra->text();

    // Only the counted rows are read: with PartidasCotizacion at 3, rows past the third are left
    // out of the capture.
    d.lineas = ModMSFlexGrid::TextosRenglones(MSFGCotizacion, ModEstandar::PartidasCotizacion);
    d.impuestos =
        ModMSFlexGrid::TextosRenglones(MSFlexGridImpuestos, ModEstandar::RenglonesImpuestosCotizacion);
    // The quote's counters and temporary folio go into the invoice's fields so the shared checks
    // and save find them where they expect.
    d.PartidasFactura = ModEstandar::PartidasCotizacion;
    d.RenglonesImpuestosFactura = ModEstandar::RenglonesImpuestosCotizacion;
    d.FolioTempFactura = ModEstandar::FolioTempCotizacion;
    d.IdClienteSeleccionado = ClienteElegido();

    d.TextoPagare = TextoPagare;
    d.TextoServicio = TextoServicio;
    d.TextoGarantia = TextoGarantia;
    d.TextoPromociones = TextoPromociones;
    d.TextoCupones = TextoCupones;
    return d;
}

// Delegates to the shared routine with this window, whose controls it paints and focuses by the
// answer.
bool frmCotizaciones::AplicarRechazo(const ModFacturacion::Rechazo &rechazo)
{
    return ModFacturacion::AplicarRechazo(this, rechazo);
}

void frmCotizaciones::Reflejar(const ModFacturacion::DocumentoCapturado &doc)
{
    // Writes the normalised texts back into this window's boxes through the shared routine.
    ModFacturacion::ReflejarCampos(this, doc);
}
