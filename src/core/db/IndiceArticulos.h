#pragma once

#include <QString>
#include <QVariantList>

// The prefix search over an article's code or description that every
// article list runs at each keystroke (the article browser, the sales
// windows' searches): written in the form each engine answers from the
// indexes ModEstandar::CrearIndicesArticulos makes, so a keystroke reads a
// range of one index and never the whole catalog. The column is "ARTICULO"
// or "DESCRIPCION" (any other name searches the code); ARTICULOS is "A".
namespace IndiceArticulos {

// The searched column as its index holds it: SQLite's NOCASE column itself,
// PostgreSQL's upper-cased text in byte order (a prefix LIKE uses an index
// only under the "C" collation there).
QString Columna(const QString &columna);
// The condition; its "?" take Valores.
QString Filtro(const QString &columna);
// The values of Filtro for the text typed: it is matched literally, its
// "%", "_" and letter case included.
QVariantList Valores(const QString &texto);
// The matches in the order of that index, then by ID, so the first page
// comes without reading every match and two pages never overlap.
QString Orden(const QString &columna);

} // namespace IndiceArticulos
