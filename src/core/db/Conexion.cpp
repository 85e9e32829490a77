/*
 * Manages the single named main connection: choosing its driver and options from the resolved
 * location, opening and preparing it, reopening it and shutting it down. Abrir runs Configurar,
 * opens the connection, then runs PrepararConexion, and closes the connection again if preparation
 * fails; on an embedded file it also switches to the WAL journal. Opening failures land in the
 * shared list ErroresConexion. ConectarYSincronizarContribuyente opens through Abrir and then
 * reconciles the held taxpayer with the VARSIS row.
 */
#include "Conexion.h"

#include "Consulta.h"
#include "Dialecto.h"
#include "TextoUnicode.h"
#include "Transaccion.h"
#include "core/base/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>
#include <QUrl>

namespace ModEstandar {

QSqlDatabase ConexionPrincipal()
{
    // 'false': the registered connection is returned without trying to open it.
    return QSqlDatabase::database(NombreConexionPrincipal, false);
}

bool ConexionAbierta()
{
    return ConexionPrincipal().isOpen();
}

ErrorBD &ErroresConexion()
{
    // A function-local static created on first use, so every caller shares one list.
    static ErrorBD errores;
    return errores;
}

ErrorBD ErrorSinConexion(const QSqlDatabase &db, const QString &sentencia)
{
    // The fixed text is always the first entry; the driver's last error, when there is one,
    // follows it.
    ErrorBD error =
        ErrorBD::Desde(QSqlError(TextoSinConexion, {}, QSqlError::ConnectionError), db.driverName(), sentencia);
    if (db.lastError().isValid())
        error.entradas.append(ErrorBD::Desde(db.lastError(), db.driverName()).entradas);
    return error;
}

QString CarpetaDatos()
{
    // A non-empty KANTELO_DATOS takes the place of the standard location.
    const QString propia = qEnvironmentVariable("KANTELO_DATOS");
    if (!propia.isEmpty())
        return propia;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zorvat/Kantelo");
}

void TerminarAplicacion()
{
    // The flag turns away a call made while shutdown runs, one from AlTerminar for instance. It is
    // cleared at the end so that a later shutdown can run.
    static bool terminando = false;
    if (terminando)
        return;
    terminando = true;
    if (QSqlDatabase::contains(NombreConexionPrincipal)) {
        // Order matters: the open transaction is rolled back and Consulta's kept statements are
        // forgotten before the close, and removeDatabase comes last.
        Transaccion::DeshacerAbierta(ConexionPrincipal());
        Consulta::OlvidarSentencias();
        ConexionPrincipal().close();
        QSqlDatabase::removeDatabase(NombreConexionPrincipal);
    }
    if (AlTerminar)
        AlTerminar();
    terminando = false;
}

bool ReabrirPrincipal()
{
    QSqlDatabase db = ConexionPrincipal();
    // The connection is closed again on a preparation failure so that it is not left open
    // unprepared; the reason is in ErroresConexion.
    if (db.open() && Zorvat::PrepararConexion(db, &ErroresConexion()))
        return true;
    db.close();
    return false;
}

bool VerificarConexion()
{
    // Abrir returns false at once on a connection already open, which counts as success here: only
    // a connection still closed gives true.
    Zorvat::ConectarYSincronizarContribuyente(ServidorBD, UsuarioBD, PasswordBD, BaseDatos);
    if (ConexionAbierta())
        return false;
    Mensajes::Mostrar(QStringLiteral("hay un error con la comunicacion en el servidor,no haga Operaciones, ") +
                          QStringLiteral("  hasta que se reanude la Conexion, puede probar si hay correo u otro "
                                         "servicio de Red, Revisar su cable de Red, o Ver si esta Funcionando el "
                                         "Enlace"),
                      Mensajes::Icono::Exclamacion);
    return true;
}

} // namespace ModEstandar

namespace Zorvat {

namespace {

// Points the main connection at the database, with the driver the
// parameters call for. The credentials go through the driver's own setters.
bool Configurar(const UbicacionBD &ubicacion, const QString &usuario, const QString &password)
{
    using ModEstandar::NombreConexionPrincipal;
    // Any engine but PostgreSQL uses the SQLite driver.
    const QString driver = ubicacion.motor == Motor::PostgreSQL ? QStringLiteral("QPSQL")
                                                                 : QStringLiteral("QSQLITE");
    // A connection registered under the other driver is removed so that addDatabase can register
    // the name again with this one.
    if (QSqlDatabase::contains(NombreConexionPrincipal) &&
        QSqlDatabase::database(NombreConexionPrincipal, false).driverName() != driver) {
        Consulta::OlvidarSentencias();
        QSqlDatabase::removeDatabase(NombreConexionPrincipal);
    }
    QSqlDatabase db = QSqlDatabase::contains(NombreConexionPrincipal)
                          ? QSqlDatabase::database(NombreConexionPrincipal, false)
                          : QSqlDatabase::addDatabase(driver, NombreConexionPrincipal);
    if (!db.isValid())
        return false;

    if (ubicacion.motor == Motor::PostgreSQL) {
        db.setHostName(ubicacion.host);
        db.setPort(ubicacion.puerto);
        db.setDatabaseName(ubicacion.nombreBase);
        db.setUserName(usuario);
        db.setPassword(password);
        db.setConnectOptions(QStringLiteral("connect_timeout=15"));
        return true;
    }

    // The server of the embedded engine is its folder: it answers when the
    // folder can hold databases. "master" asks only that.
    if (!QDir().mkpath(ubicacion.host) || !QFileInfo(ubicacion.host).isWritable())
        return false;
    // An empty file name opens an in-memory database, with options from any earlier use cleared.
    if (ubicacion.archivo.isEmpty()) {
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions({});
        return true;
    }
    // mode=rw: a missing database is an error, never a new empty file.
    db.setDatabaseName(QUrl::fromLocalFile(ubicacion.archivo).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    // URI mode is needed for the "?mode=rw" suffix to be read. The busy timeout, in milliseconds,
    // makes a locked database wait up to 10 seconds before failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    return true;
}

bool Abrir(const QString &servidor, const QString &usuario, const QString &password, const QString &baseDatos)
{
    // An open connection is never reconfigured while it is in use.
    if (ModEstandar::ConexionAbierta())
        return false;
    UbicacionBD ubicacion;
    if (!UbicacionBD::Resolver(servidor, baseDatos, ubicacion) || !Configurar(ubicacion, usuario, password))
        return false;
    QSqlDatabase db = ModEstandar::ConexionPrincipal();
    if (!db.open()) {
        ModEstandar::ErroresConexion() = ErrorBD::Desde(db.lastError(), db.driverName());
        return false;
    }
    if (!PrepararConexion(db, &ModEstandar::ErroresConexion())) {
        db.close();
        return false;
    }
    if (ubicacion.motor == Motor::SQLite && !ubicacion.archivo.isEmpty()) {
        // The embedded database is shared by the processes of one machine:
        // a journal that lets readers go on while a save writes.
        Consulta wal(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        (void)wal.Ejecutar();
    }
    return true;
}

} // namespace

bool AbrirConexionBD(const QString &servidor, const QString &usuario, const QString &password,
                     const QString &baseDatos)
{
    return Abrir(servidor, usuario, password, baseDatos);
}

// An empty VARSIS gets one row with the held name and RFC. When the row's name and RFC both match
// the held ones, ignoring case, the RFC is rewritten in the held spelling and EMPRESA is set to
// the name if it is null. When either differs, nothing is written and the result is still true.
// Both UPDATEs have no WHERE and touch every row.
bool AsegurarRegistroVarsis()
{
    const QString &nombre = ModEstandar::NombreContribuyente;
    const QString &rfc = ModEstandar::RFCContribuyente;
    Consulta varsis(QStringLiteral("SELECT CONTRIBUYENTE, RFC, EMPRESA FROM VARSIS"));
    if (!varsis.Ejecutar())
        return false;
    if (!varsis.Siguiente()) {
        Consulta alta(QStringLiteral("INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES (?, ?)"));
        alta << nombre << rfc;
        return alta.Ejecutar();
    }
    const bool mismoNombre = varsis.Valor(0).toString().compare(nombre, Qt::CaseInsensitive) == 0;
    const bool mismoRfc = varsis.Valor(1).toString().compare(rfc, Qt::CaseInsensitive) == 0;
    const bool sinEmpresa = varsis.Valor(2).isNull();
    if (!mismoNombre || !mismoRfc)
        return true;
    Consulta conRfc(QStringLiteral("UPDATE VARSIS SET RFC = ?"));
    conRfc << rfc;
    if (!conRfc.Ejecutar())
        return false;
    if (sinEmpresa) {
        Consulta conEmpresa(QStringLiteral("UPDATE VARSIS SET EMPRESA = ?"));
        conEmpresa << nombre;
        return conEmpresa.Ejecutar();
    }
    return true;
}

// The first VARSIS row decides. A null CONTRIBUYENTE fails. A name differing from the held one
// (trimmed, ignoring case) is overwritten in the table with the held name and RFC. A matching name
// instead replaces the held name and RFC with the stored spelling. No row at all counts as
// success.
bool ConectarYSincronizarContribuyente(const QString &servidor, const QString &usuario, const QString &password,
                                       const QString &baseDatos)
{
    if (!Abrir(servidor, usuario, password, baseDatos))
        return false;
    if (!AsegurarRegistroVarsis())
        return false;
    Consulta varsis(QStringLiteral("SELECT CONTRIBUYENTE, RFC FROM VARSIS"));
    if (!varsis.Ejecutar())
        return false;
    if (varsis.Siguiente()) {
        const QVariant contribuyente = varsis.Valor(0);
        if (contribuyente.isNull())
            return false;
        if (ModEstandar::NombreContribuyente.trimmed().compare(contribuyente.toString(), Qt::CaseInsensitive) != 0) {
            Consulta cambio(QStringLiteral("UPDATE VARSIS SET CONTRIBUYENTE = ?, RFC = ?"));
            cambio << ModEstandar::NombreContribuyente << ModEstandar::RFCContribuyente;
            if (!cambio.Ejecutar())
                return false;
        } else {
            ModEstandar::NombreContribuyente = contribuyente.toString();
            ModEstandar::RFCContribuyente = varsis.Valor(1).toString();
        }
    }
    return true;
}

} // namespace Zorvat
