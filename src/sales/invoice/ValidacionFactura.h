#pragma once

#include "DocumentoCapturado.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The checks a captured document passes before it is issued, and the small
// rules of the invoice window's boxes, without a widget: each check reads a
// DocumentoCapturado (or plain values) and answers with what the window must
// show, paint and focus. They read the database, never write it, and bind
// every value.
namespace ModFacturacion {

// What a check asks of the window. When it stops the command (detener), the
// window paints the box yellow where pintar says, shows the message when
// there is one (OK only), and gives the box the focus where enfocar says;
// a failed read instead ends the command through the error window. Either
// way the boxes that passed a check on the way are painted white first.
struct Rechazo {
    bool detener = false;
    QString caja;  // object name of the box the failure is about; empty: none
    QString texto; // empty: nothing to show (the check showed its own or asked)
    QString titulo = Mensajes::TituloAplicacion;
    Mensajes::Icono icono = Mensajes::Icono::Exclamacion;
    bool pintar = false;
    bool enfocar = false;
    QStringList blancas; // object names of boxes that passed, in order
    ErrorBD error;
    // When the box is a grid: the data row (1, 2 …) it is about, made the
    // grid's current row before the grid is focused; 0 none.
    int renglon = 0;

    explicit operator bool() const { return detener; }
};

// A refusal of the text in box 'caja' (none: no box), shown with that title
// and icon; the box painted and focused as asked.
Rechazo Detener(const QString &caja, const QString &texto, const QString &titulo, bool pintar, bool enfocar,
                Mensajes::Icono icono = Mensajes::Icono::Exclamacion);
// Empty or only blanks: what a required box may not hold.
bool EnBlanco(const QString &texto);

// Titles of the checks' messages.
inline const QString TituloZorvat = QStringLiteral("ZORVATFAC");
inline const QString TituloPartidas = QStringLiteral("ZORVATFAC (validando partidas)");

// The required-field refusal of a box: "El campo " + the object name less
// its three-letter prefix + " es requerido", titled prefijoTitulo + the same
// name + ")", painted and focused.
Rechazo CampoRequerido(const QString &caja, const QString &prefijoTitulo);
inline const QString RequeridoKantelo = QStringLiteral("Kantelo (Validando  el campo ");
inline const QString RequeridoZorvat = QStringLiteral("ZORVATFAC (Validando  el campo ");

// A required combo box: blank (after trimming) is refused with the
// "ZORVATFAC (Validando  el campo " title; filled, it is painted white.
Rechazo ValidarComboRequerido(const QString &caja, const QString &texto);

// The series of the document's kind from the branch's row (the branch as
// the box shows it, not trimmed), kept unchanged in *serie. Refused: an
// empty kind, a kind the series table does not know, and a branch without
// a series for the kind, told with the window's own words before the kind's
// name.
inline const QString SinSerieFacturas = QStringLiteral("No ha ingresado la Serie para facturas en Formato de Impresion para ");
inline const QString SinSerieCotizaciones = QStringLiteral("No ha ingresado la Serie en Formato de Impresion para ");
Rechazo ValidaCampoDocumento(const DocumentoCapturado &doc, QString *serie,
                             const QString &sinSerie = SinSerieFacturas);

// The SAT catalogs of the boxes that hold a text, in the window's order (the
// relation only when related CFDI are ticked). soloReceptor: of the boxes
// that pass, only the export key and the receptor's regime are painted
// white; lugarExplicado: a place of issue the catalog lacks is explained.
Rechazo RevisarCatalogos(const DocumentoCapturado &doc, bool soloReceptor, bool lugarExplicado);

// A document in a currency other than the peso ("MXN") and "no currency"
// ("XXX") is issued at its exchange rate, which the authority takes only
// above zero: a rate not above zero is refused with the reminder the
// currency box gives on leaving it (MensajeTipoCambio of ModFacturacion.h,
// no icon), the rate box tdbTipoCambio focused.
Rechazo RevisarTipoCambio(const QString &txtMoneda, const Decimal &tdbTipoCambio);

// A payment receipt's totals (the TDBN boxes) must be those its related
// documents, their capture taxes and its amount (TDBMontoP) give at the
// payment's rate, a payment in pesos at 1 whatever its rate box holds
// (CalcularTotalesPagos): refused otherwise, the rate
// box TDBTipoCambioP focused, as the payment's other checks (no icon).
Rechazo RevisarTotalesPago(const DocumentoCapturado &doc);
inline const QString MensajeTotalesPago = QStringLiteral(
    "Los Totales del Pago no corresponden a sus Documentos Relacionados, verifique el Tipo de Cambio");

// A payment receipt's related documents must each carry their currency,
// previous balance and amount paid, which the search leaves to the paid
// document's window: the first that does not is refused (no icon), its row
// of MSFlexGridRecepcion made current and focused for "Modificar".
Rechazo RevisarDocumentosPago(const DocumentoCapturado &doc);

// A payment receipt must name at least one document it pays: the authority
// takes no Pago without its DoctoRelacionado. Refused (no icon) with the
// search box the clerk adds a document with focused, the folio's or the
// fiscal folio's, whichever search is on.
Rechazo RevisarReciboConDocumentos(const DocumentoCapturado &doc);
inline const QString MensajeReciboSinDocumentos = QStringLiteral(
    "El Recibo de Pago no tiene Documentos Relacionados: agregue las facturas que se pagan, por su Serie y "
    "Folio o por su Folio Fiscal.");

// Whether a credit document of 'total' takes the customer past its credit
// limit: the limit (none or NULL: 0) against the total plus the balance
// still owed on its credit invoices that are not cancelled. Equal passes.
Rechazo ExcedeLimiteCredito(qint32 idCliente, const Decimal &total);

// The RFC shape check of the text in box 'caja', letters compared without
// regard to case: refused with the box painted and focused, or the box
// painted white.
Rechazo ConfiguraRFC(const QString &caja, const QString &cadena);
inline const QString MensajeRFC = QStringLiteral("Configuracíon del RFC no valida");
inline const QString TituloRFC = QStringLiteral("ZORVATFAC (validando RFC)");

// The text normaliser of the save: acute lower-case vowels to capitals,
// runs of blanks shortened (five halvings: up to 32 become one), then
// every character other than a plain letter, Ñ, ñ or & upper-cased one
// character at a time, so the text keeps its length there.
QString CONVERTIRMAY(const QString &cadena);

// The branch's folder for the series' documents (the branch trimmed; the
// payment series' folder wins when both series are equal): refused when the
// branch has no row, the series is neither of its two, or the folder is
// empty or does not exist.
Rechazo CarpetaDocumentos(const QString &sucursal, const QString &serie);
inline const QString MensajeCarpeta = QStringLiteral(
    "No Existe ó Confirme que exista la Ruta de almacenamiento de sus Documentos Electrónicos");

// The first checks of a sales document, in order: the branch (blank, or
// with soloVacia only empty, is refused), the warehouse, the kind's series
// (into *serie), then the issuer's place of issue, regime, address and
// postal code. The issuer's boxes that passed are listed white.
Rechazo ValidarSucursalYEmisor(const DocumentoCapturado &doc, QString *serie, bool soloVacia,
                               const QString &sinSerie = SinSerieFacturas);

// What is left of the stock before the save, after every other check has
// passed: nothing (the lines came from tickets), the window's check of the
// lines against the warehouse (stock managed), or the zero stock rows the
// lines' articles lack (stock not managed).
enum class PasoExistencias { Guardar, Revisar, CrearFaltantes };

// The generate command's checks on the captured document, in order: the
// global invoice's fixed values, its periodicity, months and year, and its
// period (RevisarPeriodoGlobal, on the server's date less four minutes); the
// branch and warehouse; the series (into *serie); the required boxes and
// combos; the receptor's RFC, export key and regime; the SAT catalogs; the
// exchange rate of a foreign currency; the normalised texts; lines and taxes
// (the question whether to go on without taxes is asked here, through
// Mensajes); the credit limit; the related CFDI; the payment complement and
// its totals; what the authority refuses (RevisarEmisionAceptada); the seal
// certificate, current and issued to the company's RFC (both show their own
// messages); the output folder and the stock switch (*existencias). The
// first failure stops. doc receives what the command writes into the
// window: the global invoice's values, the normalised texts and a payment's
// version "1.0"; the window shows them again.
Rechazo ValidarGeneracion(DocumentoCapturado &doc, QString *serie, PasoExistencias *existencias);

// The preview's checks: those of the generation but for a branch blank only
// when empty, the customer's name required before the RFC, only the export
// key and the receptor's regime painted white by the catalog checks, a place
// of issue the catalog lacks explained, no credit check, a payment's empty
// version left empty, none of the authority's refusals (the global period,
// RevisarEmisionAceptada, the certificate's RFC) and nothing about stock
// (the preview writes none).
Rechazo ValidarVistaPrevia(DocumentoCapturado &doc, QString *serie);
inline const QString MensajeLugarVistaPrevia =
    QStringLiteral("El Lugar de Expedición no es Válido.\r\nAsegurese que sea correcto o vuelva a importar el "
                   "catálogo de Códigos Potales");

// The boxes the global invoice fixes and the boxes step by step normalised:
// object names paired with the member of DocumentoCapturado that holds
// their text, so that the window writes back what the checks changed.
struct CampoTexto {
    const char *caja;
    QString DocumentoCapturado::*campo;
};
const QList<CampoTexto> &CamposModificables();
// The global invoice's fixed values, written into doc.
void FijarValoresGlobales(DocumentoCapturado &doc);

// The document total and the amount in words, as the amount boxes' checks
// recompute them.
struct Totales {
    Decimal subtotal;
    Decimal descuento;
    Decimal traslados; // TDBTotalImpuestosTraslados
    Decimal retenidos; // TDBTotalImpuestosRetenidos
    Decimal total;
    bool automaticos = false; // ChkCalculosAutomaticos
    QString tipoMoneda;       // cmbTipoMoneda: "MXN - Peso Mexicano"
    QString importeLetra;
    // Set by RecalcularTotal when subtotal plus total passed the limit: the
    // window shows MensajeMontoExcedido and the subtotal became 0.
    bool excedido = false;
};
// The totals after the check: past the limit only the subtotal becomes 0;
// otherwise the total is recomputed when automatic, and the words follow
// the total in pesos, dollars or euros (blank past 999999999.99, left as
// they were in any other currency).
// 'palabraMoneda', when given, names the currency from cmbTipoMoneda's text
// in place of the key rule (empty: the words stay as they were).
Totales RecalcularTotal(Totales totales,
                        const std::function<QString(const QString &tipoMoneda)> &palabraMoneda = {});
inline const QString MensajeMontoExcedido = QStringLiteral("El Monto total por factura ha sido excedido");

// What the authority refuses of a document that passed the window's own
// checks, found before a folio is taken: each check answers as the others,
// its box (or the line's grid row) painted and focused as it says.

// The global invoice's period as the authority takes it: the months 13 to
// 18 (two months each) with the periodicity 05 only and that periodicity
// with them only (txtMeses refused), and the year of the invoice's date or
// the one before (dtpAño refused). 'fecha': the date the invoice will bear.
Rechazo RevisarPeriodoGlobal(const DocumentoCapturado &doc, const QDate &fecha);
inline const QString MensajeMesesBimestrales = QStringLiteral(
    "El campo Meses no corresponde a la Periodicidad: con la Periodicidad 05 - Bimestral los Meses "
    "deben ser uno de los bimestres, del 13 al 18.");
inline const QString MensajeMesesNoBimestrales = QStringLiteral(
    "El campo Meses no corresponde a la Periodicidad: los Meses del 13 al 18 son bimestres y sólo "
    "valen con la Periodicidad 05 - Bimestral.");
// "El campo Año debe ser el de la fecha de la factura (2026) o el anterior (2025)."
QString MensajeAñoGlobal(int año);

// A receptor of RFC XAXX010101000 named "PUBLICO EN GENERAL" (as the CFDI
// writes the name: cleaned, its blanks collapsed, in any letter case) is
// invoiced through the global invoice alone, which carries the period such a
// document must have: any other kind is refused with 'mensaje',
// txtNombreCliente painted and focused.
inline const QString MensajePublicoEnGeneral = QStringLiteral(
    "Un documento a PUBLICO EN GENERAL con el RFC XAXX010101000 sólo se emite como Factura Global: genere la "
    "Factura Global o escriba el nombre del cliente.");
Rechazo RevisarPublicoEnGeneral(const DocumentoCapturado &doc,
                                const QString &mensaje = MensajePublicoEnGeneral);

// An export key that needs a complement the program does not write (02,
// definitive export, needs the foreign-trade complement) is refused,
// txtExportacion painted and focused.
Rechazo RevisarExportacion(const DocumentoCapturado &doc);
// "La Exportación 02 requiere el complemento de Comercio Exterior, que este
// programa no emite: elija otra clave de Exportación."
QString MensajeExportacion(const QString &clave);

// Every tax of the capture (its rows in TEMP_IMPUESTOS under the capture's
// folio FolioTempFactura and the session's login) on a base above zero as
// the CFDI writes it, to six decimals: the authority takes no tax on a base
// of 0 (a line whose discount is all its amount, or too small to make a
// millionth). Refused naming the article of the first line, in the grid's
// order, that carries such a tax, the line's row of the grid named 'grid'
// made current and focused; a row of no line is named by its own article.
Rechazo RevisarBasesImpuestos(const DocumentoCapturado &doc, const QString &grid,
                              const QString &titulo = TituloPartidas);
// "La partida del artículo A1 lleva un impuesto con Base 0.000000: el SAT no
// acepta impuestos cuya Base no sea mayor que cero. Corrija la cantidad, el
// precio o el descuento de la partida, o quítela."
QString MensajeBaseCero(const QString &articulo, const QString &base);

// The receptor's postal code (DomicilioFiscalReceptor), which the authority
// takes only as five digits; a customer's may hold another (the workbook
// import keeps any text). Refused with its box painted and focused.
Rechazo RevisarCodigoPostalReceptor(const DocumentoCapturado &doc);
QString MensajeCodigoPostalReceptor(const QString &codigoPostal);

// What tells one issuing window from another in those checks: its lines'
// grid and the title of a line's refusal, and what the general public
// outside the global invoice is told. The invoice window's by default.
struct VentanaEmision {
    QString grid = QStringLiteral("MSFGFactura");
    QString titulo = TituloPartidas;
    QString mensajePublico = MensajePublicoEnGeneral;
};

// The checks above that a document passes before it is generated, in
// order: the export key, the receptor's postal code, the general public
// outside the global invoice, and the lines' tax bases (not for a receipt, which carries no lines of its
// own). Every document of the invoice window and the credit note pass them.
Rechazo RevisarEmisionAceptada(const DocumentoCapturado &doc, const VentanaEmision &ventana = {});

// The window's letters filter of the payment method and of the paid
// document's folio: upper-case A to Z, digits, "-", ".", ",", blank;
// nothing once the payment method's trimmed text has 99 characters.
// Enter and Backspace always pass.
qint16 SoloLetras(qint16 codigo, const QString &metodoPago);

// The account number of the payment, checked on leaving its box: 1 to 3
// characters (trimmed) are refused; anything else paints it white.
Rechazo ValidarNumCtaPag(const QString &texto);

} // namespace ModFacturacion
