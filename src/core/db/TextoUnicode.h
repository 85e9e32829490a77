#pragma once

#include "core/base/ErrorBD.h"

#include <QSqlDatabase>

struct sqlite3;

namespace Zorvat {

// SQLite folds letter case of ASCII only, while PostgreSQL's citext folds
// every letter: "ñandú" would not match "ÑANDÚ" on the embedded engine. On
// an open SQLite connection this puts in place of UPPER, LOWER, LIKE and
// the NOCASE collation versions that fold all of Unicode, and rebuilds the
// indexes of a database whose NOCASE indexes were built with another
// folding. Every connection the program opens goes through it before its
// first statement, and again whenever it is opened anew; on PostgreSQL it
// sets the session's time zone instead (Dialecto::PrepararSesion). False,
// with the error, when the functions or the zone cannot be put in place
// (the connection should not be used then).
[[nodiscard]] bool PrepararConexion(const QSqlDatabase &db, ErrorBD *error = nullptr);

// The engine's own handle of an SQLite connection, for what Qt does not
// reach (functions, collations, the backup and prepared statements of our
// own); null on any other driver.
sqlite3 *ManejadorSqlite(const QSqlDatabase &db);

} // namespace Zorvat
