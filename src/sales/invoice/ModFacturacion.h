#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Consulta;

// The rules of the invoice window (frmFacturacion) that need no widget: the
// window passes what it shows (branch, series, folio, key) and puts the
// answer into its controls. Every value is bound; a failed read leaves its
// failure in *error (or in the result's error) and gives nothing.
namespace ModFacturacion {

// The address the SAT catalogs give a postal code, as the receptor fields
// show it: every text upper case and cleaned by ModEstandar::NormalizarTexto.
struct DireccionCodigoPostal {
    bool encontrado = false;          // the catalog knows the code
    std::optional<QString> estado;    // none: the box keeps its text
    std::optional<QString> municipio; // likewise
    QStringList localidades;          // every locality of the state
    QStringList colonias;             // of the code; the first is the one selected
};

// The code is looked up as typed: a trailing blank finds nothing, and an
// empty code is not looked up. The lists come in one order on both engines
// (by code point of their upper-case text).
DireccionCodigoPostal LeerCodigoPostal(const QString &codigoPostal, ErrorBD *error = nullptr);

// The display pattern of amounts in a currency with that many decimals
// ("$##,###,###,##0" and ".0", "00", ...); none (DECIMALES NULL) gives two.
QString PatronMoneda(std::optional<int> decimales);

// The pattern for currency 'clave' from CAT_MONEDA, which the window puts
// into Mod_Consulta_Catalogos_33::FormatoMoneda and its totals boxes; none
// when the catalog has no such currency (the pattern then stays as it was).
std::optional<QString> PatronMonedaDeClave(const QString &clave, ErrorBD *error = nullptr);

// The exchange rate a currency fixes: 1 for the peso ("MXN") and for "no
// currency" ("XXX"); none for any other key, for which the user must enter
// it (MensajeTipoCambio).
std::optional<Decimal> TipoCambioFijo(const QString &clave);
inline const QString MensajeTipoCambio = QStringLiteral("Debe Ingresar un Tipo de Cambio");

// The exchange rate a payment's currency fixes: 1 for the peso ("MXN"),
// which a payment in pesos always carries; none for any other key, whose
// rate the user types.
std::optional<Decimal> TipoCambioPago(const QString &clave);

// The UUID of the related CFDI given by series and folio, for the related
// documents' grid: none when the series or folio is blank, the folio is no
// 32-bit number, or the document has no electronic-data row or a NULL UUID
// there (the box then keeps its text); an empty UUID is given as it is.
std::optional<QString> UUIDRelacionado(const QString &serie, const QString &folio, ErrorBD *error = nullptr);

// The amount pattern of the payment-complement grid.
inline const QString PatronImportePagos = QStringLiteral("$###,###,##0.00##");

// A previous partial payment of a related document: the number this
// payment takes and the balance it starts from.
struct Parcialidad {
    qint32 numero = 1;
    Decimal saldoAnterior;
};

// For invoice serie/folio of the system: the last partial payment that a
// stamped, not cancelled, payment receipt recorded for it, plus one; with
// none, 1 and the invoice's total.
Parcialidad ParcialidadFactura(const QString &serie, qint32 folio, const Decimal &total,
                               ErrorBD *error = nullptr);

// One related document of a payment receipt, a row of MSFlexGridRecepcion.
struct RenglonDocumentoPago {
    QString idDocumento;
    QString serie;
    QString folio;
    QString monedaDR;
    QString tipoCambioDR; // as the cell shows it
    QString metodoPagoDR;
    Parcialidad parcialidad;
    Decimal pagado;
    Decimal saldoInsoluto;
    QString equivalenciaDR = QStringLiteral("1");
    QString objetoImpDR = QStringLiteral("02");
    QString estaEnSistema; // "1": an invoice of the system, whose taxes come along
    // The 13 cells in the grid's column order.
    QStringList Celdas() const;
};

// The payment's amount from the grid's rows, each its paid amount and its
// EquivalenciaDR as the cells show them ("$1,000.00"): the sum of paid ÷
// equivalence, to 18 decimals and then without trailing zeros. A row whose
// equivalence is zero, blank or no number adds nothing.
Decimal MontoPago(const QList<std::pair<QString, QString>> &pagadoYEquivalencia);

// Related document partidaDR of payment controlRP leaves the capture
// folioTemp of the signed-in login: its tax rows go and those of the
// documents below it move up one, as the grid's rows do, so that every
// document keeps its own taxes. All of it or, after a failure, nothing.
bool QuitarImpuestosDocumentoPago(qint32 folioTemp, qint32 partidaDR, qint32 controlRP,
                                  ErrorBD *error = nullptr);

// What a search for a related document gives: a row to add, or a message
// to show (OK button, application title), or neither.
struct BusquedaDocumentoPago {
    std::optional<RenglonDocumentoPago> renglon;
    QString mensaje;
    ErrorBD error;
};

// The branch's invoice by series and folio (as typed, around blanks
// ignored): only the branch's invoice series, an invoice with lines, and
// stamped. A folio that is no 32-bit number is no folio of the system.
BusquedaDocumentoPago BuscarFacturaPorFolio(const QString &sucursal, const QString &serie,
                                            const QString &folio);

// A related document by its UUID: an invoice of the branch's series as the
// folio search gives it (currency and method as stored); a UUID the system
// does not hold, with folio "0" and its last partial payment recorded by
// any saved, not cancelled, receipt.
BusquedaDocumentoPago BuscarDocumentoPorUUID(const QString &sucursal, const QString &uuid);

// The messages of the searches.
inline const QString MensajeSinFolioDR = QStringLiteral("Ingrese el Folio de un Documento Relacionado.");
inline const QString MensajeSinUUIDDR =
    QStringLiteral("Ingrese el Folio Fiscal de un Documento Relacionado.");
inline const QString MensajeSerieInexistente = QStringLiteral("No existe esa serie");
inline const QString MensajeFolioInexistente = QStringLiteral("No existe ese folio");
inline const QString MensajeNoTimbrado = QStringLiteral("Ese documento no está timbrado");

// The article search of TxtBusqueda, written into 'consulta' (which it
// replaces, unrun) for ModMSFlexGrid::LlenarGridBusquedaArticulos: the
// articles whose code ("ARTICULO") or description ("DESCRIPCION") begins
// with the text (trimmed; case and every sign taken literally), in the
// order of that column and then of their ID, one screen of them
// (FrmGridArticulos::Pagina), each once: its price at the customer's level
// 1 to 6 with VAT (none for another level), its stock in the window's
// warehouse (0 without a stock row) and its location. Only while some user
// has that warehouse as his own. 'almacen' is the warehouse combo's text,
// read by its leading digits (none is warehouse 0). False, with 'consulta'
// untouched, for any other column or a warehouse number out of range.
// 'contiene' (the quote's search) finds the text anywhere in the column
// instead, its "%", "_" and apostrophes taken literally.
bool PrepararBusquedaArticulos(Consulta &consulta, const QString &columna, const QString &texto,
                               std::optional<int> nivelPrecio, const QString &almacen, bool contiene = false);

} // namespace ModFacturacion

// ---------------------------------------------------------------------------
// Lines edited in place and their taxes edited in the taxes grid.
// ---------------------------------------------------------------------------
namespace ModFacturacion {

// A line after its quantity or price changed, its figures as the line will
// be stored (doclines/LineaGuardada.h): the catalog's discount percentage,
// or 'porcentaje' when given, applied to quantity × price. 'descripcion' is
// set only when that percentage is not 0: the catalog description with the
// discount note.
struct PartidaRecalculada {
    Decimal descuento;
    Decimal importe; // quantity × price, before the discount
    Decimal base;    // what the line's taxes are computed on
    std::optional<QString> descripcion;
};

// Nothing in the result (and no failure) when the catalog lacks the article.
struct LecturaPartida {
    std::optional<PartidaRecalculada> partida;
    ErrorBD error;
};
LecturaPartida RecalcularPartida(const QString &articulo, const Decimal &cantidad, const Decimal &precio,
                                 const std::optional<Decimal> &porcentaje = std::nullopt);

// The text of a line's description the catalog keeps: what comes before the
// discount note (its first carriage return), so a confirmed edit never stores
// a note the next line would repeat.
QString DescripcionCatalogo(const QString &descripcionLinea);
// The article's catalog description becomes that of the edited line.
bool GuardarDescripcionArticulo(const QString &articulo, const QString &descripcionLinea,
                                ErrorBD *error = nullptr);

} // namespace ModFacturacion
