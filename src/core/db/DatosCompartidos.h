#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// Data rules that several document windows share. They run on the main
// connection inside the caller's save; a failure is returned in 'error'
// for the caller's report, and the caller's transaction undoes it all.
namespace Zorvat {

// The next folio of a movement concept, read under the save's write lock so
// no other workstation can take the same number before the save stores it.
// 0, after telling the user, for a concept that is not registered; 0 with
// 'error' set when the database failed or no save is open on the main
// connection (then no statement is sent).
qint64 TraerFolioConcepto(const QString &concepto, ErrorBD *error = nullptr);

// What TraerFolioConcepto would tell the user of a concept that is not
// registered, or empty when it is: for a save that checks before it begins.
// Empty, with 'error' set, when the database failed.
QString ConceptoNoRegistrado(const QString &concepto, ErrorBD *error = nullptr);

// Stores the folio as the concept's last used one.
[[nodiscard]] bool GuardarFolioConcepto(const QString &concepto, qint64 folio, ErrorBD *error = nullptr);

// Recomputes a supplier's balance from all its purchases, inside the save
// that changed them: the supplier's row is locked first, so that two saves
// of one supplier's registers take turns and the later one adds what the
// earlier stored. A supplier with no balance to sum is left as it is and
// reported as a failure.
[[nodiscard]] bool ActualizarSaldoProveedor(const QString &proveedor, ErrorBD *error = nullptr);

// Undoes the stock effect of a cancelled invoice: a global invoice frees its
// tickets; any other returns the merchandise of its lines to the warehouse
// under a "FAC+" movement numbered with the invoice's folio, through
// ModInventario::MoverExistencias (a missing stock row made). All or nothing.
[[nodiscard]] bool RegresarExistenciasFactura(qint32 almacen, const QString &concepto, const QString &serie,
                                              qint64 folio, ErrorBD *error = nullptr);

// True, after warning the user and hiding the quantity box, when a credit
// note would return more of the article than the invoice sold of it, the
// lines' quantities added exactly: what the notes not cancelled that name
// the invoice (NOTASCRED.SERIEANTERIOR, FOLIOANTERIOR) credited of it
// counts as returned already. An article the invoice does not carry
// passes. A cancelled invoice takes nothing back: the warning then says it
// is cancelled (MensajeFacturaCancelada), whatever the article.
bool ValidarCantidadFacturada(const QString &serie, qint64 folio, const QString &articulo, const Decimal &cantidad,
                              QWidget *cajaCantidad = nullptr, ErrorBD *error = nullptr);

// "La Factura A - 15 esta Cancelada, no se le puede aplicar una Nota de
// Crédito": why no note may name that invoice any more.
QString MensajeFacturaCancelada(const QString &serie, qint64 folio);

// The same rule without a word to the user: the message the check shows,
// or the empty text when the quantity fits (or the read failed, 'error' set).
// A save runs it under its lock and shows the message after its rollback.
QString ExcesoCantidadFacturada(const QString &serie, qint64 folio, const QString &articulo, const Decimal &cantidad,
                                ErrorBD *error = nullptr);

// What an invoice sold of one article, all its lines together: the
// quantity, the lowest unit price and the least a unit netted (its line's
// price less the line's discount over its quantity). The two are nothing
// when no line of it has a price.
struct ArticuloFacturado {
    Decimal cantidad;
    std::optional<Decimal> precio;
    std::optional<Decimal> neto;
};
// An invoice's articles under ClaveArticulo of their codes.
using ArticulosFacturados = QHash<QString, ArticuloFacturado>;
// Letter case and surrounding blanks do not tell two article codes apart.
QString ClaveArticulo(const QString &articulo);
// What a unit of a line of that quantity, price and discount nets, kept
// finer than any price so that comparing it rounds only once; nothing for
// a line of no quantity, which sells or credits nothing.
std::optional<Decimal> NetoUnitario(const Decimal &cantidad, const Decimal &precio, const Decimal &descuento);
// The lines of the invoice of that series and folio (trailing blanks and
// letter case of the series aside), all of them or, when 'articulo' is
// given, those of that article (trailing blanks and letter case aside),
// which are then all under its key. Nothing, with the failure in *error,
// when the read failed.
std::optional<ArticulosFacturados>
LeerArticulosFacturados(const QString &serie, qint64 folio,
                        const std::optional<QString> &articulo = std::nullopt, ErrorBD *error = nullptr);

// The same for several lines of one note at once, the invoice's and its
// notes' lines read once: the lines of one article (letter case and
// surrounding blanks aside) are added and compared together, and the
// message is that of the first article that does not fit. What it read of
// the invoice's lines goes into *vendidos, for the caller's other checks
// (nothing when the invoice is cancelled).
struct CantidadPedida {
    QString articulo;
    Decimal cantidad;
};
QString ExcesoCantidadesFacturadas(const QString &serie, qint64 folio, const QList<CantidadPedida> &pedidas,
                                   ErrorBD *error = nullptr, ArticulosFacturados *vendidos = nullptr);

} // namespace Zorvat
