#pragma once

#include <QString>
#include <QVariantList>

enum class Motor;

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

// A prefix search an index answers with a range: the LIKE alone is a
// function SQLite cannot turn into one (the program's own, which folds all
// of Unicode), so the rows between the text and the first text above every
// value that begins with it are read, and the LIKE keeps the exact rule.
// "expresion LIKE ? ESCAPE '\' AND expresion >= ? AND expresion < ?", its
// values those of ValoresPrefijo.
QString CondicionPrefijo(const QString &expresion);
// The values of CondicionPrefijo for the text, in the order the engine's
// index keeps: SQLite's NOCASE (letter case folded), PostgreSQL's byte
// order of the text as given (upper-case it for an upper-case index).
QVariantList ValoresPrefijo(const QString &texto, Motor motor);

} // namespace BusquedaLike
