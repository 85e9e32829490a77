#pragma once

#include <QString>

// A search that matches typed text with LIKE. What the user typed is text to
// find: its "%", "_" and "\" are escaped in the pattern, and the condition
// names the escape character on both engines (PostgreSQL takes "\" as one
// unless told otherwise, SQLite has none).
namespace BusquedaLike {

// "expresion LIKE ? ESCAPE '\'": its "?" takes a pattern made below.
QString Condicion(const QString &expresion);
// The escape clause alone, after a LIKE whose pattern is an expression.
QString Escape();

// The text as a pattern that matches only itself.
QString Literal(const QString &texto);
// Values that begin with the text.
QString Prefijo(const QString &texto);
// Values that hold the text anywhere.
QString Contiene(const QString &texto);

} // namespace BusquedaLike
