/*
 * Gives each database test a fresh database of its own, either SQLite in a temporary folder or
 * PostgreSQL on the server KANTELO_PG describes, by copying an original instead of running the
 * first-run creation each time. The originals are made once per ctest run by PrepararPlantillas,
 * or made on first use in each process by Plantilla. PrepararConPasos adds per-class originals,
 * kept in the process-wide Plantillas. All server statements go through one maintenance
 * connection, which EnMantenimiento reopens once if it was dropped. Preparar comes before Abrir,
 * and TerminarPruebas drops what the process left on the server.
 */
#include "BaseDePrueba.h"

#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/Transaccion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// Splits KANTELO_PG at blanks into key=value pairs, the value being everything after the first
// '='. For example, "host=db port=5433 user=kt" gives host, port and user. A part with no '=', or
// one that starts with '=', is dropped, and an unset variable gives an empty hash.
QHash<QString, QString> ParametrosPg()
{
    QHash<QString, QString> parametros;
    const QStringList partes = qEnvironmentVariable("KANTELO_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &parte : partes) {
        const int igual = parte.indexOf(QLatin1Char('='));
        if (igual > 0)
            parametros.insert(parte.left(igual), parte.mid(igual + 1));
    }
    return parametros;
}

void CerrarPrincipal()
{
    // Resets the recorded connection errors to a default ErrorBD, so no test starts with another
    // test's errors.
    ModEstandar::TerminarAplicacion();
    ModEstandar::ErroresConexion() = ErrorBD();
}

const QString ConexionMantenimiento = QStringLiteral("mantenimiento");

void CerrarMantenimiento()
{
    if (!QSqlDatabase::contains(ConexionMantenimiento))
        return;
    // The handle database() returns here is a temporary and is gone before removeDatabase runs, so
    // no copy of the connection is left in use.
    QSqlDatabase::database(ConexionMantenimiento, false).close();
    QSqlDatabase::removeDatabase(ConexionMantenimiento);
}

// The private server's maintenance database, on one connection the process
// keeps: signing in again for every test's CREATE and DROP cost as much as
// some of the statements.
bool AbrirMantenimiento()
{
    if (!QSqlDatabase::contains(ConexionMantenimiento)) {
        const auto pg = ParametrosPg();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ConexionMantenimiento);
        db.setHostName(pg.value(QStringLiteral("host")));
        db.setPort(pg.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        db.setUserName(pg.value(QStringLiteral("user")));
        db.setPassword(pg.value(QStringLiteral("password")));
        db.setDatabaseName(QStringLiteral("postgres"));
        // Closed before the driver goes, whichever way the process ends.
        static const bool alSalir = [] {
            qAddPostRoutine(CerrarMantenimiento);
            return true;
        }();
        Q_UNUSED(alSalir);
    }
    QSqlDatabase db = QSqlDatabase::database(ConexionMantenimiento, false);
    // An open connection is reused as it is. A closed one, such as one EnMantenimiento closed
    // after a drop, is opened again with the stored parameters.
    if (db.isOpen() || db.open())
        return true;
    qWarning("No se abrió la base de mantenimiento: %s", qPrintable(db.lastError().text()));
    return false;
}

// Runs one statement on the private server's maintenance database. A
// connection the server dropped since the last statement is opened again
// once; a statement the server refuses is not run twice.
bool EnMantenimiento(const QString &sql)
{
    for (int intento = 0; intento < 2; ++intento) {
        if (!AbrirMantenimiento())
            return false;
        QSqlDatabase db = QSqlDatabase::database(ConexionMantenimiento, false);
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        // A statement the server refused leaves the connection alive, so SELECT 1 succeeds and the
        // error is logged at once. If the server dropped the connection, SELECT 1 fails too; on
        // the first attempt the connection is then closed, so the second attempt's
        // AbrirMantenimiento opens a new one.
        QSqlQuery viva(db);
        if (intento == 0 && !viva.exec(QStringLiteral("SELECT 1"))) {
            db.close();
            continue;
        }
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return false;
}

// Creates 'nombre' as a copy of 'original'. PostgreSQL 15 copies a template
// block by block through its log unless told to copy its files, which is
// several times quicker for a database this small.
bool CopiarBasePg(const QString &nombre, const QString &original)
{
    // Decided once per process: a server_version_num of 150000 or more means version 15 or later.
    // If the maintenance connection cannot be opened on the first call, FILE_COPY stays off for
    // the whole process.
    static const bool porArchivos = [] {
        if (!AbrirMantenimiento())
            return false;
        QSqlQuery q(QSqlDatabase::database(ConexionMantenimiento, false));
        return q.exec(QStringLiteral("SHOW server_version_num")) && q.next() && q.value(0).toInt() >= 150000;
    }();
    // The names go into the statement unquoted, so the server folds them to lower case; every
    // caller here passes them already in lower case.
    return EnMantenimiento(QStringLiteral("CREATE DATABASE ") + nombre + QStringLiteral(" TEMPLATE ") + original +
                           (porArchivos ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
}

// The private server as the connection parameters name it.
struct ServidorPg {
    QString servidor; // "host:port"
    QString usuario;
    QString password;
};

ServidorPg ElServidorPg()
{
    const auto pg = ParametrosPg();
    // The port defaults to 5432, as in AbrirMantenimiento.
    return {pg.value(QStringLiteral("host")) + QLatin1Char(':') +
                pg.value(QStringLiteral("port"), QStringLiteral("5432")),
            pg.value(QStringLiteral("user")), pg.value(QStringLiteral("password"))};
}

// Every test starts from a copy of one database made by the real first-run
// creation: copying is far quicker than creating. Under ctest one test makes
// the copies' originals for the whole run, in the folder KANTELO_PLANTILLAS
// names; a test program run by hand makes its own.
struct Plantillas {
    // Removed with its contents when the static Plantillas is destroyed at process exit, and the
    // SQLite originals go with it.
    QTemporaryDir carpeta;
    QString sqlite; // the file
    QString pg;     // the database name
    // Originals that have been through a class's steps, by "engine:key":
    // a file in the folder above, or a database the process drops at its end.
    QHash<QString, QString> conPasos;
    // True only when this process created its own PostgreSQL original, which TerminarPruebas then
    // drops; a shared one is left to QuitarPlantillas.
    bool pgPropia = false;
};

Plantillas &LasPlantillas()
{
    // Built on first use and shared by every BaseDePrueba in the process.
    static Plantillas plantillas;
    return plantillas;
}

QString CarpetaCompartida()
{
    return qEnvironmentVariable("KANTELO_PLANTILLAS");
}

const QString NombrePlantilla = QStringLiteral("PLANTILLA");

QString ArchivoCompartido()
{
    return QDir(CarpetaCompartida()).filePath(NombrePlantilla + QStringLiteral(".sqlite"));
}

// Named after the folder, so that builds sharing one server keep apart.
QString BaseCompartida()
{
    // Takes the first 12 hex digits of the SHA-1 of the folder path and upper-cases them after the
    // prefix, giving 25 characters in all.
    return QStringLiteral("KT_PLANTILLA_") +
           QString::fromLatin1(
               QCryptographicHash::hash(CarpetaCompartida().toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(12))
               .toUpper();
}

bool CrearPlantilla(const QString &servidor, const QString &usuario, const QString &password, const QString &nombre)
{
    ErrorBD error;
    const auto resultado = Zorvat::CrearBaseSiFalta(servidor, usuario, password, nombre, &error);
    // Any result other than Creada counts as a failure and logs the error's description and the
    // statement it stopped at.
    if (resultado != Zorvat::ResultadoCreacion::Creada)
        qWarning("No se creó la base de prueba: %s\n%s", qPrintable(error.descripcion()), qPrintable(error.sentencia));
    return resultado == Zorvat::ResultadoCreacion::Creada;
}

// The original of the engine's copies, made now if this process makes its own.
QString Plantilla(const QString &motor)
{
    Plantillas &plantillas = LasPlantillas();
    const bool pg = motor == QLatin1String("pg");
    QString &plantilla = pg ? plantillas.pg : plantillas.sqlite;
    // Cached per engine once found or made. A failed creation leaves it empty, so the next call
    // tries again.
    if (!plantilla.isEmpty())
        return plantilla;
    if (!CarpetaCompartida().isEmpty()) {
        // Under ctest the name is only derived and nothing is created here. A missing SQLite file
        // is warned about, but its name is still returned, so the later copy is what fails.
        plantilla = pg ? BaseCompartida().toLower() : ArchivoCompartido();
        if (!pg && !QFile::exists(plantilla))
            qWarning("Falta %s: la prepara la prueba plantillas/preparar de ctest", qPrintable(plantilla));
    } else if (pg) {
        const ServidorPg servidor = ElServidorPg();
        const QString nombre =
            QStringLiteral("KT_PLANTILLA_") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
        // Named from a new UUID, so each process run by hand makes a database of its own; pgPropia
        // marks it for TerminarPruebas to drop.
        if (CrearPlantilla(servidor.servidor, servidor.usuario, servidor.password, nombre)) {
            plantilla = nombre.toLower();
            plantillas.pgPropia = true;
        }
    } else if (CrearPlantilla(plantillas.carpeta.path(), {}, {}, NombrePlantilla)) {
        plantilla = plantillas.carpeta.filePath(NombrePlantilla + QStringLiteral(".sqlite"));
    }
    return plantilla;
}

bool EjecutarCon(Consulta &q, const QVariantList &valores)
{
    // Values are bound in order, one per placeholder.
    for (const QVariant &v : valores)
        q << v;
    return q.Ejecutar();
}

} // namespace

void UsarAjustesDePrueba()
{
    // One folder serves the whole process. Each call points the settings at its file and empties
    // the store, so a test sees none of the previous test's settings.
    static QTemporaryDir dir;
    Ajustes::UsarArchivo(dir.filePath(QStringLiteral("ajustes.ini")));
    Ajustes::Almacen().clear();
}

BaseDePrueba::~BaseDePrueba()
{
    Limpiar();
}

bool BaseDePrueba::HayPostgres()
{
    // Only a host in KANTELO_PG is needed; user and password may be absent.
    return ParametrosPg().contains(QStringLiteral("host"));
}

QString BaseDePrueba::MotivoSinPostgres()
{
    return HayPostgres() ? QString() : QStringLiteral("KANTELO_PG no está definido: sin PostgreSQL");
}

QStringList BaseDePrueba::Motores()
{
    return {QStringLiteral("sqlite"), QStringLiteral("pg")};
}

bool BaseDePrueba::Preparar(const QString &motorPedido, bool crear)
{
    // A BaseDePrueba reused for another row first drops the previous row's database.
    Limpiar();
    motor = motorPedido;
    // "KT_" followed by 16 hex digits of a new UUID, so each call gets a new name; PostgreSQL gets
    // it in lower case.
    baseDatos = QStringLiteral("KT_") + QUuid::createUuid().toString(QUuid::Id128).left(16).toUpper();
    if (motor == QLatin1String("pg")) {
        if (!HayPostgres())
            return false;
        const ServidorPg pg = ElServidorPg();
        servidor = pg.servidor;
        usuario = pg.usuario;
        password = pg.password;
    } else {
        // A new temporary folder per call, whose path serves as the server of an SQLite
        // connection. Resetting m_dir in Limpiar removes the folder together with the file.
        m_dir = std::make_unique<QTemporaryDir>();
        carpeta = m_dir->path();
        servidor = carpeta;
        usuario.clear();
        password.clear();
    }
    // Set even when crear is false, so the stored parameters point at the new location before any
    // database exists there.
    ModEstandar::ServidorBD = servidor;
    ModEstandar::UsuarioBD = usuario;
    ModEstandar::PasswordBD = password;
    ModEstandar::BaseDatos = baseDatos;
    if (!crear)
        return true;
    const QString plantilla = Plantilla(motor);
    if (plantilla.isEmpty())
        return false;
    if (motor == QLatin1String("pg")) {
        m_creadaEnPg = CopiarBasePg(baseDatos.toLower(), plantilla);
        return m_creadaEnPg;
    }
    return QFile::copy(plantilla, QDir(carpeta).filePath(baseDatos + QStringLiteral(".sqlite")));
}

bool BaseDePrueba::Abrir()
{
    return Zorvat::AbrirConexionBD(servidor, usuario, password, baseDatos);
}

bool BaseDePrueba::PrepararConPasos(const QString &motorPedido, const QString &clave,
                                   const std::function<bool()> &pasos)
{
    const bool pg = motorPedido == QLatin1String("pg");
    Plantillas &plantillas = LasPlantillas();
    const QString llave = motorPedido + QLatin1Char(':') + clave;
    // Keyed by engine and class, as in "pg:Ventas". An empty value means this process has not yet
    // run the steps for that key.
    const QString original = plantillas.conPasos.value(llave);
    if (!original.isEmpty()) {
        // With crear=false only the name and folder are set up; the plain original is not copied,
        // because the step original replaces it.
        if (!Preparar(motorPedido, false))
            return false;
        if (pg) {
            m_creadaEnPg = CopiarBasePg(baseDatos.toLower(), original);
            if (!m_creadaEnPg)
                return false;
        } else if (!QFile::copy(original, QDir(carpeta).filePath(baseDatos + QStringLiteral(".sqlite")))) {
            return false;
        }
        return Abrir();
    }

    // When the steps fail nothing is recorded, so the next call for this key runs them again.
    if (!Preparar(motorPedido) || !Abrir() || !pasos())
        return false;
    // The copy is taken from the closed database, so that nothing of it is
    // still in the connection's hands.
    CerrarPrincipal();
    QString copia;
    if (pg) {
        // QUuid's Id128 text is lower-case hex, so the copy's name needs no lowering.
        copia = QStringLiteral("kt_pasos_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        if (!CopiarBasePg(copia, baseDatos.toLower()))
            return false;
    } else {
        // Kept in the process's template folder so it outlives this test's own folder. A '/' in
        // the key becomes '_', so "ventas/notas" gives pasos_ventas_notas.sqlite.
        copia = plantillas.carpeta.filePath(QStringLiteral("pasos_") + QString(clave).replace(u'/', u'_') +
                                            QStringLiteral(".sqlite"));
        // QFile::copy does not overwrite, so a file left by an earlier call is removed first.
        QFile::remove(copia);
        if (!QFile::copy(QDir(carpeta).filePath(baseDatos + QStringLiteral(".sqlite")), copia))
            return false;
    }
    plantillas.conPasos.insert(llave, copia);
    // Reopens the main connection that had to be closed for the copy.
    return Abrir();
}

void BaseDePrueba::Limpiar()
{
    CerrarPrincipal();
    // Whether or not the test created it, a database of this run's name goes.
    if (motor == QLatin1String("pg") && !baseDatos.isEmpty())
        EnMantenimiento(QStringLiteral("DROP DATABASE IF EXISTS ") + baseDatos.toLower() + QStringLiteral(" WITH (FORCE)"));
    m_creadaEnPg = false;
    m_dir.reset();
    // Clearing the name makes a second Limpiar, such as the one from the destructor, skip the
    // drop.
    baseDatos.clear();
    motor.clear();
}

void AgregarMotores()
{
    QTest::addColumn<QString>("motor");
    // The pg row is added even without a server; USAR_BASE then skips it.
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(motor.toUtf8().constData()) << motor;
}

QByteArray NombreFila(const QString &motor, const char *caso)
{
    // For example, NombreFila("pg", "vacia") gives "pg:vacia".
    return (motor + QLatin1Char(':') + QString::fromUtf8(caso)).toUtf8();
}

bool PrepararPlantillas()
{
    // A run cut short leaves its originals behind.
    QuitarPlantillas();
    // The folder must exist before the SQLite original can be made in it.
    if (!QDir().mkpath(CarpetaCompartida()) || !CrearPlantilla(CarpetaCompartida(), {}, {}, NombrePlantilla))
        return false;
    if (!BaseDePrueba::HayPostgres())
        return true;
    const ServidorPg pg = ElServidorPg();
    // PostgreSQL gets its original only when KANTELO_PG names a host.
    return CrearPlantilla(pg.servidor, pg.usuario, pg.password, BaseCompartida());
}

bool QuitarPlantillas()
{
    // If the drop fails, the function stops here and leaves the file in place.
    if (BaseDePrueba::HayPostgres() &&
        !EnMantenimiento(QStringLiteral("DROP DATABASE IF EXISTS ") + BaseCompartida().toLower() +
                         QStringLiteral(" WITH (FORCE)")))
        return false;
    // A file that is already missing counts as removed.
    return !QFile::exists(ArchivoCompartido()) || QFile::remove(ArchivoCompartido());
}

void TerminarPruebas()
{
    CerrarPrincipal();
    Plantillas &plantillas = LasPlantillas();
    // Only the pg originals live on the server; the SQLite ones are files in the template folder
    // and go with it.
    for (auto i = plantillas.conPasos.cbegin(); i != plantillas.conPasos.cend(); ++i)
        if (i.key().startsWith(QLatin1String("pg:")))
            EnMantenimiento(QStringLiteral("DROP DATABASE IF EXISTS ") + i.value() + QStringLiteral(" WITH (FORCE)"));
    plantillas.conPasos.clear();
    if (plantillas.pgPropia) {
        EnMantenimiento(QStringLiteral("DROP DATABASE IF EXISTS ") + plantillas.pg +
                        QStringLiteral(" WITH (FORCE)"));
        plantillas.pg.clear();
        plantillas.pgPropia = false;
    }
    // Closed only after the drops above, which need it.
    CerrarMantenimiento();
    // Left to its destructor, the store would be written after its folder
    // had gone, and make the folder again.
    Ajustes::Almacen().sync();
}

bool Ejecutar(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    const bool ok = EjecutarCon(q, valores);
    if (!ok)
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.Error().descripcion()));
    return ok;
}

bool InsertarFilas(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas)
{
    // Puts one "?" per column, counting the columns by their commas: "A, B, C" has two commas and
    // gives VALUES (?, ?, ?).
    const QStringList marcas(columnas.count(u',') + 1, QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas +
                        QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')';
    // Each row is its own statement, so rows inserted before a failure stay.
    for (const QVariantList &fila : filas)
        if (!Ejecutar(sql, fila))
            return false;
    return true;
}

QVariant Valor(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    if (!EjecutarCon(q, valores) || !q.Siguiente())
        return {};
    return q.Valor(0);
}

qint64 ValorEntero(const QString &sql, const QVariantList &valores)
{
    const QVariant valor = Valor(sql, valores);
    // Gives -1 when Valor finds no row or the statement fails.
    return valor.isValid() ? valor.toLongLong() : -1;
}

QStringList Textos(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    QStringList textos;
    if (EjecutarCon(q, valores))
        while (q.Siguiente())
            textos << q.Valor(0).toString();
    return textos;
}

QString PlanConsulta(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    QStringList plan;
    if (ModEstandar::ConexionPrincipal().driverName() == QLatin1String("QSQLITE")) {
        if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            return q.lastError().text();
        for (const QVariant &valor : valores)
            q.addBindValue(valor);
        if (!q.exec())
            return q.lastError().text();
        // Column 3 of EXPLAIN QUERY PLAN holds the detail text of each step.
        while (q.next())
            plan << q.value(3).toString();
        return plan.join(u'\n');
    }
    // The server cannot prepare an EXPLAIN: the values go into the text.
    QString literal = sql;
    for (const QVariant &valor : valores) {
        const QString texto = valor.typeId() == QMetaType::QString
                                  ? u'\'' + valor.toString().replace(u'\'', QStringLiteral("''")) + u'\''
                                  : valor.toString();
        // Each value takes the first '?' still left in the text, so the values fill the
        // placeholders from left to right. A text value is quoted with its own quotes doubled, so
        // O'DONNELL becomes 'O''DONNELL'.
        literal.replace(literal.indexOf(u'?'), 1, texto);
    }
    if (!q.exec(QStringLiteral("SET enable_seqscan = off")))
        return q.lastError().text();
    const bool ok = q.exec(QStringLiteral("EXPLAIN ") + literal);
    while (ok && q.next())
        plan << q.value(0).toString();
    // The error is read before RESET, because RESET's exec would replace it. RESET runs whether or
    // not EXPLAIN worked, so the setting does not outlast the call.
    const QString error = ok ? QString() : q.lastError().text();
    (void)q.exec(QStringLiteral("RESET enable_seqscan"));
    return ok ? plan.join(u'\n') : error;
}

qint64 FilasSegunEstadisticas(const QString &tabla)
{
    if (ModEstandar::ConexionPrincipal().driverName() == QLatin1String("QSQLITE")) {
        // The table of statistics is there only once something gathered them.
        if (ValorEntero(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")) < 1)
            return -1;
        // The first number of a stat row is the table's row count, so "120 12 1" gives 120.
        // COLLATE NOCASE matches the table name in any case.
        const QVariant stat = Valor(
            QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = ? COLLATE NOCASE ORDER BY idx LIMIT 1"), {tabla});
        bool ok = false;
        const qint64 filas = stat.toString().section(u' ', 0, 0).toLongLong(&ok);
        return ok ? filas : -1;
    }
    // PostgreSQL stores unquoted names in lower case, hence lower(?). Without pg_stats rows for
    // the table the query returns no row at all, and ValorEntero gives -1.
    return ValorEntero(QStringLiteral("SELECT c.reltuples FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                      "WHERE n.nspname = current_schema() AND c.relname = lower(?) AND EXISTS "
                                      "(SELECT 1 FROM pg_stats s WHERE s.schemaname = n.nspname "
                                      "AND s.tablename = c.relname)"),
                       {tabla});
}
