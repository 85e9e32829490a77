#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>

#include <optional>

// The counter sale's article search: at every keystroke in the article box
// the articles whose code or description begins with the text typed, at
// the price the customer pays, with the sale's warehouse stock. A large
// catalog gives tens of thousands of matches to a one-letter prefix, so the
// search reads a page at a time, the next when the list reaches its end.
//
// What the counter-sale window hands in, read from its controls when the
// text changes:
// - columna: the text of cmbBuscar, "ARTICULO" or "DESCRIPCION";
// - texto: the text of txtArticulo, as typed;
// - nivelPrecio: the customer's TIPOPRECIO (ModMSFlexGrid::NivelPrecioCliente
//   of the ID the customer box's last look-up found);
// - almacen: the sale's warehouse, the number CmbAlmacen shows.
namespace ModVentaMostrador {

// Rows read at a time.
inline constexpr int PaginaBusqueda = 200;

struct CriteriosBusqueda {
    QString columna;
    QString texto;
    int nivelPrecio = 0;
    qint32 almacen = 0;
};

// One match, as the list shows it.
struct ArticuloBuscado {
    QString articulo;
    QString descripcion;
    // The price of the customer's level 1 to 6 with VAT: raised by the
    // article's VAT percentage unless the article keeps its prices with it
    // (PRECIOCONIVA 1); 0 for another level. Exact, not rounded.
    Decimal precio;
    Decimal descuento; // the discount percentage
    Decimal existencia; // in the sale's warehouse; 0 without a stock row there
    QString ubicacion;  // the location's description; empty without one
    Decimal costo;      // the average cost
    QString tipo;       // "M" merchandise, "S" service
};

struct PaginaArticulos {
    QList<ArticuloBuscado> articulos;
    // A whole page came: the next one may hold more.
    bool hayMas = false;
};

// The matches from the 'desde'-th on (0 for the first page): the text
// trimmed of blanks and matched literally (an apostrophe, "%" or "_" is a
// character to find) without regard to letter case, in the order of the
// searched column and then of the article's ID, each article once. Only
// while some user has the sale's warehouse as his own. Nothing, with
// *error set, when the database failed; nothing, with *error untouched,
// for a column other than the two.
std::optional<PaginaArticulos> BuscarArticulos(const CriteriosBusqueda &criterios, int desde,
                                               ErrorBD *error = nullptr);

} // namespace ModVentaMostrador
