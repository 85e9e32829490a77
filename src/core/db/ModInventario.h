#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The one way goods enter or leave a warehouse's stock (EXISTENCIAS), for
// every save that moves them: sales and their cancellations, inventory
// movements, purchases and supplier returns. Its steps take the stock part
// of the order in which every document save takes its locks (written beside
// the documents' folio routine); the caller has taken the earlier ones, its
// header, customer and concept rows, before it calls.
//
// Stock rows have no key: an article's row is found by warehouse and code,
// and the engines compare codes ignoring letter case, so "abc" and "ABC"
// (and " ABC ", trimmed) are one row.
namespace ModInventario {

// One line of what a document moves: its article, its quantity (positive
// moves in the direction of the movement) and its unit cost, for the cost
// step.
struct LineaExistencia {
    QString articulo;
    Decimal cantidad;
    Decimal costo;
};

enum class Sentido { Entrada, Salida };

// Which articles an exit must find in stock: none, every one, or only the
// merchandise (ARTICULOS.TIPOARTICULO "M"); an article no ARTICULOS row
// names is not merchandise.
enum class Revision { Ninguna, Todas, Mercancia };

// A line's cost step (the average cost of an inventory or purchase save),
// called once per line just before its stock changes, so it reads the stock
// as the earlier lines left it: the article, the quantity signed (positive
// in, negative out) and the line's cost. False, with the reason in 'error',
// gives the save up.
using PasoCosto =
    std::function<bool(const QString &articulo, const Decimal &cantidad, const Decimal &costo, ErrorBD *error)>;

struct OpcionesExistencias {
    // A zero row (0, 0, 0) for each article the warehouse has none of.
    bool crearFaltantes = false;
    // Exits only: refused, nothing moved, when an article's summed
    // quantity exceeds its stock (no row is no stock).
    Revision revisar = Revision::Ninguna;
    // None for sales.
    PasoCosto pasoCosto;
};

// What became of a movement. An error: the save is lost and given up.
// Short articles, in the order the lines first name them, are a refusal:
// nothing was moved, and the caller gives its save up and tells the user.
struct ResultadoExistencias {
    ErrorBD error;
    QStringList faltan;
    bool Hecho() const { return !error.hay() && faltan.isEmpty(); }
};

// Moves the lines' goods into or out of the warehouse, inside the caller's
// save on the main connection (outside one it sends nothing and answers an
// error). In order, each article once, the articles ascending:
// 1. with a cost step, the article rows locked by an update (a reading lock
//    would let the article editor's table lock through, and the two would
//    then wait on each other);
// 2. the missing rows, when asked: read; when one is missing, the stock
//    table locked, read again, and the rows made;
// 3. the exit check, when asked: each row read under its lock and compared
//    exactly with all the article's lines together;
// 4. per line, the lines in their articles' order: the cost step, then the
//    stock row changed by the quantity, rounded to the column's five
//    decimals, so a second line of an article finds the first one's stock.
// A line without an article moves nothing.
[[nodiscard]] ResultadoExistencias MoverExistencias(const QString &almacen, const QList<LineaExistencia> &lineas,
                                                    Sentido sentido, const OpcionesExistencias &opciones = {});

// Step 2 alone: a zero row in the warehouse for each of the articles it has
// none of, inside the caller's save (outside one: false, nothing sent).
[[nodiscard]] bool CrearExistenciasFaltantes(const QString &almacen, const QStringList &articulos,
                                             ErrorBD *error = nullptr);

} // namespace ModInventario
