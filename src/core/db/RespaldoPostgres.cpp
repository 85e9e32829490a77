/*
 * Backs up, restores and drops a PostgreSQL database with the server's own tools and short-lived
 * side connections. Respaldar checks pg_dump's version against the server, dumps to a temporary
 * file, and moves that file over the destination only after pg_restore has listed it. Restaurar
 * loads the backup into a new scratch database and checks that it holds this program's tables. It
 * then lets go of the live database and swaps the two by renaming them in one transaction, from a
 * connection to the postgres database. EliminarBase shares the letting-go and the count of other
 * sessions before it drops.
 */
#include "RespaldoBD.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "TemporalRespaldo.h"
#include "TextoUnicode.h"
#include "core/base/Ajustes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>


using namespace Qt::StringLiterals;

namespace RespaldoBD::Postgres {

namespace {

// The folder of pg_dump and pg_restore when they are not on the PATH.
const Ajuste<QString> CarpetaPostgres(u"Respaldo"_s, u"CarpetaPostgres"_s, QString());

// The name pg_dump and pg_restore give their sessions, by which this
// workstation tells its own dump's session ending from another's.
const QString AplicacionHerramientas = QStringLiteral("kantelo-respaldo");

// Server location plus credentials, filled from ModEstandar's globals by Leer.
struct Ubicacion {
    UbicacionBD lugar;
    QString usuario;
    QString password;
};

// A name that is not a simple identifier is refused because it is spliced unquoted into CREATE,
// ALTER and DROP DATABASE below.
bool Leer(Ubicacion &u)
{
    u.usuario = ModEstandar::UsuarioBD;
    u.password = ModEstandar::PasswordBD;
    return UbicacionBD::Resolver(ModEstandar::ServidorBD, ModEstandar::BaseDatos, u.lugar) &&
           Dialecto::EsIdentificadorSimple(u.lugar.nombreBase);
}

// The tool from the setting's folder, else the PATH, else Debian's
// versioned folders (the newest first).
QString Herramienta(const QString &nombre)
{
    // When a folder is set, it is the only place searched, and the PATH is not consulted even when
    // the tool is missing there.
    const QString carpeta = CarpetaPostgres.valor().trimmed();
    if (!carpeta.isEmpty())
        return QStandardPaths::findExecutable(nombre, {carpeta});
    const QString enRuta = QStandardPaths::findExecutable(nombre);
    if (!enRuta.isEmpty())
        return enRuta;
    QDir debian(u"/usr/lib/postgresql"_s);
    QStringList versiones = debian.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Versions sort by number, so 16 comes before 9; a folder name that is not a number counts as
    // 0 and goes last.
    std::sort(versiones.begin(), versiones.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versiones) {
        const QString ruta = QStandardPaths::findExecutable(nombre, {debian.filePath(v + u"/bin"_s)});
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

struct Salida {
    bool ok = false;
    QString texto;
};

// Runs the tool with an argument list and waits in a local loop that lets
// the window repaint but takes no input, with no time limit (a large
// database takes what it takes). The password reaches the child only
// through its environment.
Salida Correr(const QString &programa, const QStringList &argumentos, const Ubicacion &u)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"PGPASSWORD"_s, u.password);
    // PGCONNECT_TIMEOUT bounds only the connection attempt, not the run; PGAPPNAME tags the
    // sessions so that Soltar can find them.
    entorno.insert(u"PGCONNECT_TIMEOUT"_s, u"15"_s);
    entorno.insert(u"PGAPPNAME"_s, AplicacionHerramientas);
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop espera;
    QObject::connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
    // Only FailedToStart ends the wait here, because a process that never started emits no
    // finished.
    QObject::connect(&proceso, &QProcess::errorOccurred, &espera, [&espera](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            espera.quit();
    });
    proceso.start(programa, argumentos);
    // An immediate failure to start skips the loop entirely.
    if (proceso.state() != QProcess::NotRunning)
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    Salida salida;
    salida.texto = QString::fromLocal8Bit(proceso.readAll()).trimmed();
    // Success needs no process error, a normal exit and code 0; otherwise the tool's merged output
    // is the reason the caller reports.
    salida.ok = proceso.error() == QProcess::UnknownError && proceso.exitStatus() == QProcess::NormalExit &&
                proceso.exitCode() == 0;
    if (proceso.error() == QProcess::FailedToStart)
        salida.texto = u"No se pudo iniciar "_s + programa;
    return salida;
}

QStringList Conexion(const Ubicacion &u)
{
    // -w forbids password prompts, so a wrong PGPASSWORD fails at once instead of waiting for
    // input.
    return {u"-h"_s, u.lugar.host, u"-p"_s, QString::number(u.lugar.puerto), u"-U"_s, u.usuario, u"-w"_s};
}

// Takes the first number in the --version text, so "pg_dump (PostgreSQL) 16.2" gives 16; a failed
// run or a text with no number gives 0.
int MayorHerramienta(const QString &programa, const Ubicacion &u)
{
    static const QRegularExpression numero(u"(\\d+)(\\.\\d+)?"_s);
    const Salida s = Correr(programa, {u"--version"_s}, u);
    const QRegularExpressionMatch m = numero.match(s.texto);
    return s.ok && m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A connection of its own to one database of the server, gone with it.
class Otra {
public:
    // Each instance registers a uniquely named connection, so it never clashes with the main
    // connection or with another Otra. A failed open keeps the session setup's error if there is
    // one, else the driver's.
    Otra(const Ubicacion &u, const QString &base) : m_nombre(u"respaldo-"_s + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_nombre);
        db.setHostName(u.lugar.host);
        db.setPort(u.lugar.puerto);
        db.setDatabaseName(base);
        db.setUserName(u.usuario);
        db.setPassword(u.password);
        db.setConnectOptions(u"connect_timeout=15"_s);
        ErrorBD sesion;
        m_abierta = db.open() && Zorvat::PrepararConexion(db, &sesion);
        if (!m_abierta)
            m_error = sesion.hay() ? sesion.descripcion() : db.lastError().text();
    }
    // The inner block releases the local handle before removeDatabase, which must not run while a
    // handle to that connection is alive.
    ~Otra()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
    Otra(const Otra &) = delete;
    Otra &operator=(const Otra &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_nombre, false); }
    bool Abierta() const { return m_abierta; }
    const QString &Error() const { return m_error; }

    // Runs a statement; a failure's text goes into Error().
    bool Ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        Consulta q(db(), sql);
        for (const QVariant &v : valores)
            q << v;
        if (q.Ejecutar())
            return true;
        m_error = q.Error().descripcion();
        return false;
    }
    // Returns the first column of the first row. A failed query or an empty result gives an
    // invalid QVariant and sets m_error from the query.
    QVariant Valor(const QString &sql, const QVariantList &valores = {})
    {
        Consulta q(db(), sql);
        for (const QVariant &v : valores)
            q << v;
        if (q.Ejecutar() && q.Siguiente())
            return q.Valor(0);
        m_error = q.Error().descripcion();
        return {};
    }

private:
    QString m_nombre;
    QString m_error;
    bool m_abierta = false;
};

// Lets go of the database: the main connection closed, and the sessions
// of this workstation that are ending with it (the main connection's, a
// dump's it just ran) gone, which the server takes a moment to see out.
void Soltar(Otra &mantenimiento, const QString &base)
{
    // The main session's pid is read before the close so the wait below can recognise it; if the
    // query fails, pid 0 matches no session.
    Consulta propia(ModEstandar::ConexionPrincipal(), u"SELECT pg_backend_pid()"_s);
    const QVariant pid = propia.Ejecutar() && propia.Siguiente() ? propia.Valor(0) : QVariant(0);
    // Consulta's remembered statements are dropped together with the connection they were prepared
    // on.
    Consulta::OlvidarSentencias();
    ModEstandar::ConexionPrincipal().close();
    // Polls every 20 ms for at most 250 rounds, about five seconds, then returns regardless. A
    // lingering session then shows in OtrasConexiones, and a failed count reads as 0 and ends the
    // wait.
    for (int vuelta = 0; vuelta < 250; ++vuelta) {
        if (mantenimiento
                .Valor(
                    u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ? AND (pid = ? OR application_name = ?)"_s,
                    {base, pid, AplicacionHerramientas})
                .toLongLong() == 0)
            return;
        QThread::msleep(20);
    }
}

// Other sessions on the database, this process's own main connection
// aside when it is still open. The server's own workers (autovacuum) come
// and go on their own and give way to a dropped database: they are no
// workstation.
qint64 OtrasConexiones(Otra &mantenimiento, const QString &base)
{
    // A failed query reads as 0.
    return mantenimiento
        .Valor(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid() "
               u"AND backend_type = 'client backend'"_s,
               {base})
        .toLongLong();
}


// The copy is a database of this program with its settings row.
bool Sana(const Ubicacion &u, const QString &base)
{
    // The check uses its own connection, closed on return, so it leaves no session on the scratch
    // database before the rename.
    Otra revision(u, base);
    if (!revision.Abierta())
        return false;
    // information_schema stores these unquoted names in lower case; a missing table gives an
    // invalid value and fails the check.
    for (const QString &tabla : {u"varsis"_s, u"usuarios"_s, u"articulos"_s, u"clientes"_s})
        if (!revision.Valor(u"SELECT 1 FROM information_schema.tables WHERE table_schema = 'public' AND "
                            u"table_name = ?"_s,
                            {tabla})
                 .isValid())
            return false;
    // An empty VARSIS also fails, as in a dump of this program's empty schema.
    return revision.Valor(u"SELECT COUNT(*) FROM VARSIS"_s).toLongLong() > 0;
}

} // namespace

bool Existe(bool &existe, QString &error)
{
    Ubicacion u;
    if (!Leer(u)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return false;
    }
    // Connects to the postgres database because the target itself may be absent; existence is read
    // from pg_database.
    Otra mantenimiento(u, u"postgres"_s);
    if (!mantenimiento.Abierta()) {
        error = mantenimiento.Error();
        return false;
    }
    const QVariant cuantas =
        mantenimiento.Valor(u"SELECT COUNT(*) FROM pg_database WHERE datname = ?"_s, {u.lugar.nombreBase});
    if (!cuantas.isValid()) {
        error = mantenimiento.Error();
        return false;
    }
    existe = cuantas.toInt() > 0;
    return true;
}

bool Respaldar(const QString &destino, QString &error)
{
    Ubicacion u;
    if (!Leer(u)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return false;
    }
    const QString pgDump = Herramienta(u"pg_dump"_s);
    const QString pgRestore = Herramienta(u"pg_restore"_s);
    if (pgDump.isEmpty() || pgRestore.isEmpty()) {
        error = u"No se encontraron pg_dump y pg_restore"_s;
        return false;
    }
    // A dump made by an older pg_dump than the server cannot be trusted.
    Consulta version(ModEstandar::ConexionPrincipal(), u"SHOW server_version_num"_s);
    // server_version_num divided by 10000 gives the major version: 160002 gives 16. A failed query
    // gives 0, which refuses the backup.
    const int servidor = version.Ejecutar() && version.Siguiente() ? version.Valor(0).toInt() / 10000 : 0;
    const int herramienta = MayorHerramienta(pgDump, u);
    if (servidor == 0 || herramienta < servidor) {
        error = u"La versión de pg_dump ("_s + QString::number(herramienta) +
                u") es anterior a la del servidor ("_s + QString::number(servidor) + u')';
        return false;
    }
    // The temporary file sits in the destination's folder so that ReemplazarArchivo can rename it
    // into place.
    const TemporalRespaldo temporal(QFileInfo(destino).absolutePath());
    if (!temporal.Valido()) {
        error = u"No se pudo escribir en la carpeta "_s + QDir::toNativeSeparators(QFileInfo(destino).absolutePath());
        return false;
    }
    // -Fc writes the custom format that pg_restore reads and ClaseDeArchivo recognises; leaving
    // out owners and privileges keeps a restore free of the source's roles.
    const Salida volcado = Correr(pgDump,
                                  Conexion(u) + QStringList{u"-Fc"_s, u"--no-owner"_s, u"--no-privileges"_s,
                                                            u"-f"_s, temporal.Ruta(), u.lugar.nombreBase},
                                  u);
    if (!volcado.ok) {
        error = volcado.texto;
        return false;
    }
    // --list does not connect. It fails on a file it cannot read as an archive, so such a file
    // never replaces the previous backup.
    const Salida lista = Correr(pgRestore, {u"--list"_s, temporal.Ruta()}, u);
    if (!lista.ok) {
        error = lista.texto;
        return false;
    }
    return ReemplazarArchivo(temporal.Ruta(), destino, error);
}

Restauracion Restaurar(const QString &origen, QString &error, QString *anterior)
{
    Ubicacion u;
    if (!Leer(u)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return Restauracion::Fallo;
    }
    const QString pgRestore = Herramienta(u"pg_restore"_s);
    if (pgRestore.isEmpty()) {
        error = u"No se encontró pg_restore"_s;
        return Restauracion::Fallo;
    }
    // The same listing check turns away a non-archive before anything on the server is touched.
    if (!Correr(pgRestore, {u"--list"_s, origen}, u).ok)
        return Restauracion::NoEsRespaldo;

    const QString &nombre = u.lugar.nombreBase;
    // The 14-digit stamp plus its infix can push a long name past the identifier limit, hence the
    // check below.
    const QString sello = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmss"_s);
    const QString restaurando = nombre + u"_restaurando_"_s + sello;
    const QString reemplazada = nombre + u"_anterior_"_s + sello;
    if (!Dialecto::EsIdentificadorSimple(restaurando) || !Dialecto::EsIdentificadorSimple(reemplazada)) {
        error = u"El nombre de la base de datos es demasiado largo"_s;
        return Restauracion::Fallo;
    }
    Otra mantenimiento(u, u"postgres"_s);
    if (!mantenimiento.Abierta()) {
        error = mantenimiento.Error();
        return Restauracion::Fallo;
    }
    // What a restore cut short left behind.
    const QVariant restos = mantenimiento.Valor(
        u"SELECT string_agg(datname, ',') FROM pg_database WHERE datname LIKE ?"_s, {QString(nombre + u"\\_restaurando\\_%"_s)});
    // The escaped underscores match literally, so only this database's leftover scratch copies are
    // dropped; a name that is not a simple identifier is skipped, and a failed drop is ignored.
    for (const QString &resto : restos.toString().split(u',', Qt::SkipEmptyParts))
        if (Dialecto::EsIdentificadorSimple(resto))
            (void)mantenimiento.Ejecutar(u"DROP DATABASE IF EXISTS "_s + resto);

    // From here on, every early return drops the scratch database through descartar.
    if (!mantenimiento.Ejecutar(u"CREATE DATABASE "_s + restaurando)) {
        error = mantenimiento.Error();
        return Restauracion::Fallo;
    }
    const auto descartar = [&] { (void)mantenimiento.Ejecutar(u"DROP DATABASE IF EXISTS "_s + restaurando); };
    // --single-transaction with --exit-on-error means a failed load leaves nothing half-loaded in
    // the scratch database.
    const Salida carga = Correr(pgRestore,
                                Conexion(u) + QStringList{u"--exit-on-error"_s, u"--single-transaction"_s,
                                                          u"--no-owner"_s, u"--no-privileges"_s, u"-d"_s,
                                                          restaurando, origen},
                                u);
    // A backup that loads but fails the check counts as NoEsRespaldo, and the live database is
    // untouched.
    if (!carga.ok || !Sana(u, restaurando)) {
        descartar();
        return Restauracion::NoEsRespaldo;
    }

    // The switch: only when nobody else holds the database; nobody is cut off.
    Soltar(mantenimiento, nombre);
    const auto reabrir = [] { (void)ModEstandar::ReabrirPrincipal(); };
    // Every exit after Soltar reopens the main connection.
    if (OtrasConexiones(mantenimiento, nombre) > 0) {
        descartar();
        reabrir();
        return Restauracion::EnUso;
    }
    if (AlCambiar)
        AlCambiar();
    // Both renames run in one transaction, so either both take effect or neither does. The scratch
    // database has no sessions left, since Sana's connection has closed.
    const bool cambiada = mantenimiento.Ejecutar(u"BEGIN"_s) &&
                          mantenimiento.Ejecutar(u"ALTER DATABASE "_s + nombre + u" RENAME TO "_s + reemplazada) &&
                          mantenimiento.Ejecutar(u"ALTER DATABASE "_s + restaurando + u" RENAME TO "_s + nombre) &&
                          mantenimiento.Ejecutar(u"COMMIT"_s);
    if (!cambiada) {
        // A session that arrived meanwhile refuses the rename: nothing changed.
        error = mantenimiento.Error();
        (void)mantenimiento.Ejecutar(u"ROLLBACK"_s);
        descartar();
        reabrir();
        // If a holder is found after the refused rename, the result is EnUso; otherwise it is
        // Fallo with the server's message.
        return OtrasConexiones(mantenimiento, nombre) > 0 ? Restauracion::EnUso : Restauracion::Fallo;
    }
    // The reopened connection finds the restored data under the usual name, while the replaced
    // database stays on the server under reemplazada.
    reabrir();
    if (anterior)
        *anterior = reemplazada;
    return Restauracion::Hecha;
}

Eliminacion EliminarBase(QString &error)
{
    Ubicacion u;
    if (!Leer(u)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return Eliminacion::Fallo;
    }
    Otra mantenimiento(u, u"postgres"_s);
    if (!mantenimiento.Abierta()) {
        error = mantenimiento.Error();
        return Eliminacion::Fallo;
    }
    // The same letting-go as in a restore, so only other workstations' sessions can stop the drop.
    Soltar(mantenimiento, u.lugar.nombreBase);
    // Nobody is cut off: a database others hold stays.
    if (OtrasConexiones(mantenimiento, u.lugar.nombreBase) > 0) {
        (void)ModEstandar::ReabrirPrincipal();
        return Eliminacion::EnUso;
    }
    // Without IF EXISTS, a database that vanished in the meantime is reported as an error.
    if (!mantenimiento.Ejecutar(u"DROP DATABASE "_s + u.lugar.nombreBase)) {
        error = mantenimiento.Error();
        (void)ModEstandar::ReabrirPrincipal();
        return OtrasConexiones(mantenimiento, u.lugar.nombreBase) > 0 ? Eliminacion::EnUso : Eliminacion::Fallo;
    }
    // On success the main connection stays closed.
    return Eliminacion::Hecha;
}

} // namespace RespaldoBD::Postgres
