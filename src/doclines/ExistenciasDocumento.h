#pragma once

#include "core/base/Decimal.h"

#include <QString>

class QCheckBox;
class QTableWidget;

// Whether a sale may take what the warehouse holds. The company's settings
// row decides whether stock is respected at all; the line grids of the
// invoice, credit note, quote and counter sale all hold the article in
// column 0, the description in column 1 and the quantity in column 2.
// Each check reports its own failures (a general error message) and then
// gives its refusing value.
namespace ModMSFlexGrid {

// "SI" or "NO" as VARSIS says, or the empty text when the company never
// said (no row, NULL, blanks) or the row could not be read. Any text other
// than "SI" counts as "NO".
QString UsarExistencias();

// Before an article is added as a line or a line's quantity changes (the
// caller first writes 0 into that line's quantity): true when the
// warehouse holds the quantity of every line of the article already in
// the grid plus 'cantidad'. Services ("S") always pass; an article without
// stock in the warehouse does not.
bool Validar_Existencia_Articulos_Grid(QTableWidget *grid, const QString &articulo, qint32 almacen,
                                       const Decimal &cantidad);

// Before a document is generated: true when every merchandise article
// ("M") of the grid, all its lines together, fits in the warehouse's stock
// (none when it has no stock row). A ticked 'sinRevision' (the payment
// complement) passes without looking. An empty document says "Agregue
// Partidas al Documento", a shortage names the first article short from
// the bottom; both give false.
bool ValidarExistenciasAlGenerarDocumento(QTableWidget *grid, qint32 almacen, const QCheckBox *sinRevision);

} // namespace ModMSFlexGrid
