// Before a document is issued: the window gathered into a
// DocumentoCapturado, the checks' answer shown on the window, and the key
// filters and leave checks of the window's boxes.
#include "frmFacturacion.h"

#include "AplicarRechazo.h"
#include "ClienteVenta.h"
#include "ValidacionFactura.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ErroresBD.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// The text of a line edit or the current text of a combo box. Any other kind of widget reads as an
// empty string, so FijarValoresGlobales sees it as differing and calls PonerTexto, which changes
// nothing.
QString TextoCaja(const QWidget *caja)
{
    if (auto *linea = qobject_cast<const QLineEdit *>(caja))
        return linea->text();
    if (auto *combo = qobject_cast<const QComboBox *>(caja))
        return combo->currentText();
    return {};
}

// Writes what TextoCaja reads. A line edit takes the text, a combo box takes it as its edit text,
// and any other widget is left untouched.
void PonerTexto(QWidget *caja, const QString &texto)
{
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        linea->setText(texto);
    else if (auto *combo = qobject_cast<QComboBox *>(caja))
        combo->setEditText(texto);
}

} // namespace

// Snapshots the window into one DocumentoCapturado without changing anything. Text boxes are read
// by their text, combos by their current text, check boxes by their state, number boxes by
// Valor(), date pickers by date() and grids as row texts. The window's counters, folios, selected
// client and the pagaré, service, warranty, promotion and coupon texts are copied too, so the
// checks, the save and the preview receive them in the same value.
ModFacturacion::DocumentoCapturado frmFacturacion::Capturar() const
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

    d.chkFGlobal = chkFGlobal->isChecked();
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
    d.txtRegimenFiscalReceptor = txtRegimenFiscalReceptor->currentText();

    d.txtFormaPago = txtFormaPago->currentText();
    d.txtNumCtaPag = txtNumCtaPag->text();
    d.txtObservaciones = txtObservaciones->text();
    d.txtTipoDeComprobante = txtTipoDeComprobante->currentText();
    d.txtMetodoPago = txtMetodoPago->currentText();
    d.txtConfirmacion = txtConfirmacion->text();
    d.txtUsoCFDI = txtUsoCFDI->currentText();
    d.txtExportacion = txtExportacion->currentText();
    d.txtMoneda = txtMoneda->currentText();
    d.cmbTipoMoneda = cmbTipoMoneda->currentText();
    d.txtPeriodicidad = txtPeriodicidad->currentText();
    d.txtMeses = txtMeses->currentText();
    d.dtpAño = dtpAño->date();

    d.chkTipoRelacion = chkTipoRelacion->isChecked();
    d.txtTipoRelacion = txtTipoRelacion->currentText();
    // Rows are counted from 1 up to PartidaRelacionados, and only column 0 is read. With the
    // counter at 0 the list stays empty.
    for (int r = 1; r <= PartidaRelacionados; ++r)
        d.relacionados << ModMSFlexGrid::Celda(MSFGrelacionados, r, 0);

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

    // The counters, not the grids' own row counts, tell TextosRenglones how many rows to take.
    d.lineas = ModMSFlexGrid::TextosRenglones(MSFGFactura, ModEstandar::PartidasFactura);
    d.impuestos = ModMSFlexGrid::TextosRenglones(MSFlexGridImpuestos, ModEstandar::RenglonesImpuestosFactura);

    d.txtVersion = txtVersion->text();
    d.DTPFechaPago = DTPFechaPago->date();
    d.txtFormaDePagoP = txtFormaDePagoP->currentText();
    d.txtMonedaP = txtMonedaP->currentText();
    d.TDBTipoCambioP = TDBTipoCambioP->Valor();
    d.TDBMontoP = TDBMontoP->Valor();
    d.txtNumOperacion = txtNumOperacion->text();
    d.txtRFCEmisorCtaOrd = txtRFCEmisorCtaOrd->text();
    d.txtNomBancoOrdExt = txtNomBancoOrdExt->text();
    d.txtCtaOrdenante = txtCtaOrdenante->text();
    d.txtRFCEmisorCtaBen = txtRFCEmisorCtaBen->text();
    d.txtCtaBeneficiario = txtCtaBeneficiario->text();
    d.txtTipoCadPago = txtTipoCadPago->currentText();
    d.txtCertPago = txtCertPago->text();
    d.txtCadPago = txtCadPago->text();
    d.txtSelloPago = txtSelloPago->text();
    d.documentosPago = ModMSFlexGrid::TextosRenglones(MSFlexGridRecepcion, PartidaRecepPagos);
    d.busquedaDRPorFolio = optBuscaPagoFolio->isChecked();
    d.TDBNTotalRetencionesIVA = TDBNTotalRetencionesIVA->Valor();
    d.TDBNTotalRetencionesISR = TDBNTotalRetencionesISR->Valor();
    d.TDBNTotalRetencionesIEPS = TDBNTotalRetencionesIEPS->Valor();
    d.TDBNTotalTrasBaseIVA16 = TDBNTotalTrasBaseIVA16->Valor();
    d.TDBNTotalTrasladosImpIVA16 = TDBNTotalTrasladosImpIVA16->Valor();
    d.TDBNTotalTrasBaseIVA8 = TDBNTotalTrasBaseIVA8->Valor();
    d.TDBNTotalTrasImpIVA8 = TDBNTotalTrasImpIVA8->Valor();
    d.TDBNTotalTrasBaseIVA0 = TDBNTotalTrasBaseIVA0->Valor();
    d.TDBNTotalTrasImpIVA0 = TDBNTotalTrasImpIVA0->Valor();
    d.TDBNTotalTrasBaseIVAEx = TDBNTotalTrasBaseIVAEx->Valor();
    d.TDBNMontoTotalPagos = TDBNMontoTotalPagos->Valor();

    d.PartidasFactura = ModEstandar::PartidasFactura;
    d.RenglonesImpuestosFactura = ModEstandar::RenglonesImpuestosFactura;
    d.PartidaRelacionados = PartidaRelacionados;
    d.PartidaRecepPagos = PartidaRecepPagos;
    d.FacturaGlobal = ModEstandar::FacturaGlobal;
    d.DocumentoDeTickets = ModMSFlexGrid::DocumentoDeTickets;
    d.FolioTempFactura = ModEstandar::FolioTempFactura;
    d.FolioTempImpPagos = FolioTempImpPagos;
    d.IdClienteSeleccionado = IdClienteSeleccionado;

    d.TextoPagare = TextoPagare;
    d.TextoServicio = TextoServicio;
    d.TextoGarantia = TextoGarantia;
    d.TextoPromociones = TextoPromociones;
    d.TextoCupones = TextoCupones;
    return d;
}

// Runs the checks before a save. It fills the global-invoice values, captures the window, lets
// ModFacturacion::ValidarGeneracion judge it, writes the normalised texts back and shows any
// rejection. It returns false when rejected. Otherwise it keeps the stock step the check chose,
// and only when that step is Revisar does the grid's stock check decide the result.
bool frmFacturacion::ValidarGeneracion()
{
    // Set to 1 here; VistaPrevia sets 2 on its own path.
    ModEstandar::Opcion = 1;
    // Reset before anything can fail, so a rejected attempt does not leave an earlier run's step
    // in ExistenciasAntesDeGuardar.
    ExistenciasAntesDeGuardar = ModFacturacion::PasoExistencias::Guardar;
    // Filled in before Capturar, so the captured document, and with it the checks, carry the
    // global values.
    if (cmbDocumento->currentText() == u"Factura Global"_s)
        FijarValoresGlobales();
    ModFacturacion::DocumentoCapturado doc = Capturar();
    ModFacturacion::PasoExistencias existencias = ModFacturacion::PasoExistencias::Guardar;
    // The check may change the series through one pointer and choose the stock step through the
    // other; it starts from Guardar.
    const ModFacturacion::Rechazo rechazo = ModFacturacion::ValidarGeneracion(doc, &SerieActual, &existencias);
    // Reflected before the rejection is applied, so even a refused document leaves its cleaned
    // texts in the boxes.
    Reflejar(doc);
    if (Aplicar(rechazo))
        return false;
    // Stored only after acceptance; GuardarDocumento reads it to decide whether missing stock is
    // created.
    ExistenciasAntesDeGuardar = existencias;
    if (existencias != ModFacturacion::PasoExistencias::Revisar)
        return true;
    // The warehouse is the whole trimmed text as a number. A text such as "3 - Centro" does not
    // parse and gives 0.
    const qint32 almacen = CmbAlmacen->currentText().trimmed().toInt();
    return ModMSFlexGrid::ValidarExistenciasAlGenerarDocumento(MSFGFactura, almacen, chckComplementoPago);
}

// Written as the user would: a box that already holds the value is left
// alone, so its change handlers only run for a real change.
void frmFacturacion::FijarValoresGlobales()
{
    // Starts from an empty capture that ModFacturacion::FijarValoresGlobales fills. It then walks
    // the editable fields, each pairing a member of the capture with a box's object name.
    ModFacturacion::DocumentoCapturado globales;
    ModFacturacion::FijarValoresGlobales(globales);
    for (const ModFacturacion::CampoTexto &campo : ModFacturacion::CamposModificables()) {
        // campo.campo is a pointer to a QString member, read here from the filled capture.
        const QString &valor = globales.*campo.campo;
        // The box is searched for among the window's descendants by object name. A name with no
        // widget gives null and is skipped below.
        QWidget *caja = findChild<QWidget *>(QString::fromLatin1(campo.caja));
        // An empty global value leaves the box as the user left it.
        if (!valor.isEmpty() && caja && TextoCaja(caja) != valor)
            PonerTexto(caja, valor);
    }
}

// The normalised texts and a payment's version go back into their boxes
// quietly: the same words, cleaned, are no new input to react to.
void frmFacturacion::Reflejar(const ModFacturacion::DocumentoCapturado &doc)
{
    ModFacturacion::ReflejarCampos(this, doc);
}

// True when the check stopped the command.
bool frmFacturacion::Aplicar(const ModFacturacion::Rechazo &rechazo)
{
    return ModFacturacion::AplicarRechazo(this, rechazo);
}

// Checks the document field on a fresh capture. The check may update SerieActual, and the result
// is true when it stopped the command.
bool frmFacturacion::ValidaCampoDocumento()
{
    return Aplicar(ModFacturacion::ValidaCampoDocumento(Capturar(), &SerieActual));
}

// The combo is named to the check by its object name, with its current text as the value. The
// result is true when the check stopped the command.
bool frmFacturacion::ValidarComboRequerido(QComboBox *combo)
{
    return Aplicar(ModFacturacion::ValidarComboRequerido(combo->objectName(), combo->currentText()));
}

// Weighs the client's credit against the total box's value at the moment of the call, that is
// whatever the last recalculation left there.
bool frmFacturacion::ExcedeLimiteCredito(qint32 idCliente)
{
    return Aplicar(ModFacturacion::ExcedeLimiteCredito(idCliente, tdbTotal->Valor()));
}

// With no box given, the RFC box is the one named to the check.
bool frmFacturacion::ConfiguraRFC(const QString &cadena, QWidget *caja)
{
    return Aplicar(ModFacturacion::ConfiguraRFC((caja ? caja : txtRFC)->objectName(), cadena));
}

QString frmFacturacion::CONVERTIRMAY(const QString &cadena)
{
    return ModFacturacion::CONVERTIRMAY(cadena);
}

// The method of payment is read at each key, so changing the method changes the filter at once
// without reinstalling it.
qint16 frmFacturacion::SoloLetras(qint16 codigo) const
{
    return ModFacturacion::SoloLetras(codigo, txtMetodoPago->currentText());
}

void frmFacturacion::ConectarGeneracion()
{
    m_cliente->InstalarFiltros();
    // The regime box accepts only what SoloCaracteresValidos lets through, and in capitals.
    FiltroTeclas::Instalar(txtRegimen, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    FiltroTeclas::InstalarMayusculas(txtIngresoPor);
    // Captures this, so every key goes through SoloLetras and the method of payment as it stands
    // then.
    const auto letras = [this](qint16 codigo) { return SoloLetras(codigo); };
    FiltroTeclas::Instalar(txtMetodoPago, letras, FiltroTeclas::Mayusculas::Si);
    // The DR folio box shares the letter filter but, unlike the method of payment, is not forced
    // to capitals.
    FiltroTeclas::Instalar(txtFolioDR, letras);

    m_cliente->InstalarLongitudCuenta();
    // Leaving the subtotal recalculates the total each time; the check itself returns false in
    // every case.
    ValidarAlSalir::Instalar(tdbSubtotal, [this] {
        RecalcularTotal();
        return false;
    });
    // While the ticket button is enabled no article has been added yet, and
    // the amounts are the user's own to type.
    for (CajaNumero *importe : {tdbDescuento, tdbPorcentajeIva, tdbImpuesto, tdbRetencionISR, tdbRetencionIVA,
                                tdbOtrasRetenciones, tdbIeps, tdbTotal})
        ValidarAlSalir::Instalar(importe, [this] {
            // While the ticket button is enabled, the amount stays as typed. Once it is disabled,
            // leaving the box runs RecalcularTotal.
            if (!cmdCargarTicket_->isEnabled())
                RecalcularTotal();
            return false;
        });
}
