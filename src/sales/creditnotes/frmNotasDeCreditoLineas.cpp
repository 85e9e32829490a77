// The note's articles: searched by contains, picked only from the credited
// invoice (services aside), never above what it sold, a service's edited
// quantity included, and a line whose quantity is edited still priced as the
// invoice charged; and the note as the issuing reads it.
#include "frmNotasDeCredito.h"

#include "ModNotasCredito.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"
#include "sales/invoice/BusquedaVenta.h"
#include "sales/invoice/LineasVenta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Copies rows 1 through renglones, in Celda's numbering, with every column as text. With renglones
// 3 the result holds three lists, for rows 1, 2 and 3; with 0 it is empty.
QList<QStringList> Filas(const QTableWidget *grid, int renglones)
{
    QList<QStringList> filas;
    for (int r = 1; r <= renglones; ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->columnCount(); ++c)
            celdas << Celda(grid, r, c);
        filas << celdas;
    }
    return filas;
}

// The warehouse the note returns to: the leading digits of its box.
qint32 NumeroAlmacen(const QString &texto)
{
    const QString t = texto.trimmed();
    // Counts the leading digits only: "12 - CENTRAL" stops n at 2 and gives 12. Text that does not
    // begin with a digit gives an empty left(0), which toInt turns into 0.
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n).toInt();
}

} // namespace

bool frmNotasDeCredito::PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto)
{
    // The warehouse box's full text goes to the statement builder along with the column and the
    // search text.
    return ModNotasCredito::PrepararBusqueda(consulta, columna, texto, CmbAlmacen->currentText());
}

std::optional<ModNotasCredito::ArticuloDeFactura> frmNotasDeCredito::VendidoEnFactura(const QString &articulo,
                                                                                      const QString &donde)
{
    // Looks the article up on the invoice named by the series and folio boxes, where an empty
    // folio reads as 0. An empty optional means the lookup failed, and that is reported under the
    // caller's name 'donde'. A filled one still says through pertenece whether the invoice carries
    // the article.
    ErrorBD error;
    std::optional<ModNotasCredito::ArticuloDeFactura> vendido = ModNotasCredito::ArticuloEnFactura(
        cmbSerie->currentText(), TDBNFolioFac->Valor().Entero().value_or(0), articulo, &error);
    if (!vendido)
        Reportar(donde, error);
    return vendido;
}

bool frmNotasDeCredito::RevisarFactura(const QString &articulo, std::optional<PrecioFacturado> *precio)
{
    const QString serie = cmbSerie->currentText();
    const qint64 folio = TDBNFolioFac->Valor().Entero().value_or(0);
    // Without a series and a positive folio there is no invoice to check against, so the window
    // switches to its tab at index 1 and the pick is refused.
    if (folio <= 0 || serie.isEmpty()) {
        SSTab1->setCurrentIndex(1);
        Mensajes::Mostrar(ModNotasCredito::MensajeSinFactura, Mensajes::Icono::Ninguno);
        return false;
    }
    const std::optional<ModNotasCredito::ArticuloDeFactura> vendido =
        VendidoEnFactura(articulo, u"RevisarFactura"_s);
    if (!vendido)
        return false;
    // The invoice carries the article, so its price (empty when the lookup gave none) goes back to
    // the caller for the new line.
    if (vendido->pertenece) {
        *precio = vendido->precio;
        return true;
    }
    Mensajes::Mostrar(ModNotasCredito::MensajeNoPertenece(articulo, serie, folio), Mensajes::Icono::Ninguno);
    // Not on the invoice: after the message the search is cleared and the pick refused.
    LimpiarBusqueda();
    return false;
}

bool frmNotasDeCredito::RevisarCantidad(const QString &articulo, int renglon, const Decimal &cantidad)
{
    // The quantity checked is what the note already holds of the article plus the new quantity,
    // with the line being edited passed along (0 for a new pick). Example: 2 already on the note
    // plus 1 picked checks 3 against what the invoice sold.
    const Decimal total = ModNotasCredito::CantidadEnNota(MSFGNotaDeCredito, ModEstandar::PartidasNotaCredito,
                                                          articulo, renglon) +
                          cantidad;
    ErrorBD error;
    // Only an edited line (renglon > 0) hands the quantity box TDBNumber1 to the check; a pick
    // passes none.
    const bool excede =
        Zorvat::ValidarCantidadFacturada(cmbSerie->currentText(), TDBNFolioFac->Valor().Entero().value_or(0),
                                         articulo, total, renglon > 0 ? TDBNumber1 : nullptr, &error);
    // A database failure refuses the quantity just as an excess does, after it is reported.
    if (error.hay()) {
        Reportar(u"RevisarCantidad"_s, error);
        return false;
    }
    return !excede;
}

bool frmNotasDeCredito::ElegirResultado(int renglon, bool porDobleClic)
{
    const QString articulo = Celda(MSFGPartidas, renglon, ColBusqueda::Articulo).trimmed();
    const qint32 almacen = NumeroAlmacen(CmbAlmacen->currentText());
    // An Enter pick first consults the stock setting. Empty means unset and is refused with a
    // message, and with "SI" one unit must be in stock in the warehouse; a double-click skips all
    // of this.
    if (!porDobleClic) {
        const QString existencias = UsarExistencias();
        if (existencias.isEmpty()) {
            Mensajes::Mostrar(
                u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s,
                Mensajes::Icono::Exclamacion);
            return false;
        }
        // "NO" adds nothing on Enter.
        if (existencias != u"SI"_s)
            return false;
        if (!Validar_Existencia_Articulos_Grid(MSFGNotaDeCredito, articulo, almacen, Decimal(1))) {
            Mensajes::Mostrar(u"No hay Existencias de Este Producto: "_s + articulo,
                              Mensajes::Icono::Critico);
            return false;
        }
    }
    // Merchandise comes back only from the credited invoice, and never more
    // of it than it sold; a pick raises an article already on the note by 1.
    // What the invoice charged for it is what the note gives back for it.
    std::optional<PrecioFacturado> facturado;
    // Rows of type "S" skip the series and folio check and the quantity limit. They still need the
    // invoice lookup to succeed, and they take its price when it has one.
    if (Celda(MSFGPartidas, renglon, ColBusqueda::Tipo) != u"S"_s) {
        if (!RevisarFactura(articulo, &facturado) || !RevisarCantidad(articulo, 0, Decimal(1)))
            return false;
    } else {
        const std::optional<ModNotasCredito::ArticuloDeFactura> vendido =
            VendidoEnFactura(articulo, u"ElegirResultado"_s);
        if (!vendido)
            return false;
        facturado = vendido->precio;
    }
    ErrorBD error;
    // One unit is added in the box's warehouse for IdCliente, at the invoiced price when there is
    // one. False with no error means the add refused on its own, with nothing to report here.
    if (AgregarArticuloNotaDeCredito(*this, articulo, IdCliente, almacen, Decimal(1), &error, facturado))
        return true;
    if (error.hay())
        Reportar(u"ElegirResultado"_s, error);
    return false;
}

// Services too: an edited line never credits more than the invoice sold of
// its article (one it does not carry takes any quantity).
void frmNotasDeCredito::TDBNumber1_LostFocus(int renglon, const Decimal &nueva)
{
    // The line's new quantity is checked with the line's own number, so the total compares against
    // what the invoice sold of that article.
    const QString articulo = Celda(MSFGNotaDeCredito, renglon, ColLinea::Articulo).trimmed();
    if (!RevisarCantidad(articulo, renglon, nueva)) {
        // Refused: the box is closed unwritten, the old quantity stays.
        TDBNumber1->hide();
        MSFGNotaDeCredito->setFocus();
    }
}

// A line the invoice priced gives back, whatever its quantity, what the
// invoice charged a unit: its price, which the line keeps, less the same
// share of it as discount. The catalog's discount may have changed since.
bool frmNotasDeCredito::DescuentoFacturado(int renglon, std::optional<Decimal> *porcentaje)
{
    // Returns false only when the invoice lookup fails, reported under "RecalcularPartida". A line
    // with no invoiced price leaves porcentaje untouched and still returns true.
    const QString articulo = Celda(MSFGNotaDeCredito, renglon, ColLinea::Articulo).trimmed();
    const std::optional<ModNotasCredito::ArticuloDeFactura> vendido =
        VendidoEnFactura(articulo, u"RecalcularPartida"_s);
    if (!vendido)
        return false;
    if (vendido->precio)
        *porcentaje = vendido->precio->pdescuento;
    return true;
}

// Snapshots every box, check and total the issuing reads into a DocumentoCapturado, with the
// note's counters filling the invoice's fields. Nothing is written to the window.
ModFacturacion::DocumentoCapturado frmNotasDeCredito::Capturar() const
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

    d.cmbSerie = cmbSerie->currentText();
    // An empty or non-integer folio is captured as 0, as the checks above read it.
    d.TDBNFolioFac = TDBNFolioFac->Valor().Entero().value_or(0);

    d.chkTipoRelacion = chkTipoRelacion->isChecked();
    d.txtTipoRelacion = txtTipoRelacion->currentText();
    // Related documents come from column 0 of rows 1 through PartidaRelacionados; with 0 rows the
    // list stays empty.
    for (int r = 1; r <= PartidaRelacionados; ++r)
        d.relacionados << Celda(MSFGrelacionados, r, 0);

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

    // The note's lines, taxes and counters go in the invoice's places.
    d.lineas = Filas(MSFGNotaDeCredito, ModEstandar::PartidasNotaCredito);
    d.impuestos = Filas(MSFlexGridImpuestos, ModEstandar::RenglonesImpuestosNotaCredito);
    // The payment date, form, currency and chain type are captured with the rest even though the
    // note may not use them.
    d.DTPFechaPago = DTPFechaPago->date();
    d.txtFormaDePagoP = txtFormaDePagoP->currentText();
    d.txtMonedaP = txtMonedaP->currentText();
    d.txtTipoCadPago = txtTipoCadPago->currentText();
    d.PartidasFactura = ModEstandar::PartidasNotaCredito;
    d.RenglonesImpuestosFactura = ModEstandar::RenglonesImpuestosNotaCredito;
    d.PartidaRelacionados = PartidaRelacionados;
    d.PartidaRecepPagos = PartidaRecepPagos;
    d.DocumentoDeTickets = DocumentoDeTickets;
    d.FolioTempFactura = ModEstandar::FolioTempNotaCredito;
    d.IdClienteSeleccionado = IdCliente;

    d.TextoPagare = TextoPagare;
    d.TextoServicio = TextoServicio;
    d.TextoGarantia = TextoGarantia;
    d.TextoPromociones = TextoPromocion;
    d.TextoCupones = TextoCupon;
    return d;
}
