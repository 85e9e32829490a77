#pragma once

#include "ErrorBD.h"

#include <QSqlDatabase>
#include <QString>

// The one connection to the database and the values of the run that go
// with it: the stored connection parameters, the taxpayer, the workstation
// and the signed-in user.
namespace ModEstandar {

inline QString ServidorBD; // empty or "(local)": the embedded database; a folder path: SQLite there; else a PostgreSQL host[:port]
inline QString UsuarioBD;
inline QString PasswordBD;
inline QString BaseDatos = QStringLiteral("VELDRANO");
inline QString NombreContribuyente;
inline QString RFCContribuyente;
inline QString CorreoContribuyente; // the e-mail of the first-run set-up
inline QString NombreEquipo;
inline QString UsuarioSesion;
inline QString AlmacenUsuario;
inline QString CodigoError;

// The name Qt knows the main connection by.
inline const QString NombreConexionPrincipal = QStringLiteral("principal");

QSqlDatabase ConexionPrincipal();
bool ConexionAbierta();

// The error list of the last statement that failed on the main connection.
ErrorBD &ErroresConexion();

// Where the embedded database lives.
QString CarpetaDatos();

// The orderly shutdown: closes and releases the main connection.
void TerminarAplicacion();

// Reopens the connection with the stored parameters after a lost server;
// true (after warning the user) when it is still closed.
bool VerificarConexion();

} // namespace ModEstandar

namespace Zorvat {

// Opens the main connection with these parameters and nothing else. The
// database name "master" means the server itself, for the first-run
// creation. False, without a message, on any failure or when the
// connection is already open.
bool AbrirConexionBD(const QString &servidor, const QString &usuario, const QString &password,
                     const QString &baseDatos);

// Opens the main connection on the application's database and reconciles
// the held taxpayer with the settings row.
bool ConectarYSincronizarContribuyente(const QString &servidor, const QString &usuario,
                                       const QString &password, const QString &baseDatos);

// Makes sure VARSIS has its row for the held taxpayer; false on a failure.
[[nodiscard]] bool AsegurarRegistroVarsis();

// True while the left mouse button is held down.
bool BotonIzquierdoPresionado();

} // namespace Zorvat
