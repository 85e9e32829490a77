#pragma once

#include "core/base/ErrorBD.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

namespace ModEstandar {

// The server text that names the embedded database.
inline const QString ServidorLocal = QStringLiteral("(local)");

// The database administrator's login and password a first-run window
// proposes for a PostgreSQL server (settings; no one types them on SQLite).
QString UsuarioAdministradorBD();
QString PasswordAdministradorBD();

// The initial password of the seeded administrator user.
QString ClaveInicialAdministrador();

} // namespace ModEstandar

namespace Zorvat {

// True when the last creation reached its server (the embedded database is
// always reachable when its folder can be written).
inline bool InstanciaLocalDisponible = false;

enum class ResultadoCreacion { Existia, Creada, ServidorNoDisponible, Fallo };

// Creates the database, its tables and its first rows when it is missing,
// all or nothing: a failure leaves no database behind.
ResultadoCreacion CrearBaseSiFalta(const QString &servidor, const QString &usuario, const QString &password,
                                   const QString &baseDatos, ErrorBD *error = nullptr);

// The creation as a connection window runs it when it loads: records the
// computer name, proposes the server and creates VELDRANO when missing; a
// server that does not answer retitles the window's connection frame and
// empties its connection boxes.
ResultadoCreacion CrearBaseDeDatos(QWidget *ventana, ErrorBD *error = nullptr);

// Called before each table is created; returning false interrupts the
// creation there. Tests use it to show a half-made creation leaves nothing.
inline std::function<bool(const QString &tabla)> AntesDeCrearTabla;

// Creates the tables and first rows in an empty database (inside the
// caller's transaction).
[[nodiscard]] bool CrearObjetos(const QSqlDatabase &db, ErrorBD *error);

// The airtime service articles whose code is missing.
[[nodiscard]] bool InsertarArticulosServicio(const QSqlDatabase &db, ErrorBD *error);

} // namespace Zorvat

namespace ModEstandar {

enum class ResultadoUsuarios { SinCambios, Creada, Completada, SondaFallida, Fallo };

// Brings USUARIOS to the columns of the permission release: a missing table
// is created with the administrator; a table of an older release gets the
// missing columns and keeps its users, and the administrator is added (or,
// when the table has him, given his seed values where his row has none).
// Nothing runs when the probe fails.
ResultadoUsuarios ReconstruirTablaUsuarios(const QSqlDatabase &db);

} // namespace ModEstandar
