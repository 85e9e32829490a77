#pragma once

#include "core/base/ErrorBD.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The one connection to the database and the values of the run that go
// with it: the stored connection parameters, the taxpayer, the workstation
// and the signed-in user.
namespace ModEstandar {

inline QString ServidorBD; // empty or "(local)": the embedded database; a folder path: SQLite there; else a PostgreSQL host[:port]
inline QString UsuarioBD;
inline QString PasswordBD;
inline QString BaseDatos = QStringLiteral("VELDRANO");
inline QString BaseDatosConfigurada; // a copy of BaseDatos as the start-up read it
inline QString NombreContribuyente;
inline QString RFCContribuyente;
// The taxpayer's address: the street carries the exterior and interior
// numbers appended; the numbers are also kept apart.
inline QString DireccionContribuyente;
inline QString NumExteriorContribuyente;
inline QString NumInteriorContribuyente;
inline QString ColoniaContribuyente;
inline QString CiudadContribuyente;
inline QString DelegacionContribuyente;
inline QString EstadoContribuyente;
inline QString PaisContribuyente;
inline QString CPContribuyente;
inline QString CorreoContribuyente;
inline QString NombreEquipo;
inline QString UsuarioSesion;
inline qint32 AlmacenUsuario = 0; // the signed-in user's warehouse
inline qint16 PermisoPrecio = 0;  // the signed-in user's PPRECIO, read at every toolbar click
inline QString CodigoError;

// The name Qt knows the main connection by.
inline const QString NombreConexionPrincipal = QStringLiteral("principal");

QSqlDatabase ConexionPrincipal();
bool ConexionAbierta();

// The error list of the last statement that failed on the main connection.
ErrorBD &ErroresConexion();

// What a statement or a save on a connection that is not open answers: the
// driver sets no error of its own then. The connection's last error (why
// it could not open) follows as a second entry.
inline const QString TextoSinConexion = QStringLiteral("No hay conexión con el servidor de base de datos");
ErrorBD ErrorSinConexion(const QSqlDatabase &db, const QString &sentencia = {});

// Where the embedded database lives.
QString CarpetaDatos();

// The orderly shutdown: closes and releases the main connection, then runs
// AlTerminar (the program ends its run there). A call made while one is
// running returns at once.
void TerminarAplicacion();
inline std::function<void()> AlTerminar;

// Opens the main connection again on the database it had, prepared as at
// its first opening (a restore or a removal closes it for a moment).
bool ReabrirPrincipal();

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

} // namespace Zorvat
