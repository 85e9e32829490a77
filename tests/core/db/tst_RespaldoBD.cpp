#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/RespaldoBD.h"
#include "core/db/TemporalRespaldo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QCoreApplication>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using RespaldoBD::Restauracion;

namespace {

bool Datos()
{
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('EMPRESA', 'AAA010101AAA')"_s) &&
           Ejecutar(u"DELETE FROM CLIENTES"_s) && Ejecutar(u"DELETE FROM ARTICULOS"_s) &&
           InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC"_s,
                         {{u"UNO"_s, u"XAXX010101000"_s}, {u"DOS"_s, u"XAXX010101000"_s}}) &&
           InsertarFilas(u"ARTICULOS"_s, u"ARTICULO, DESCRIPCION"_s, {{u"A1"_s, u"PRIMERO"_s}});
}

QStringList Estado()
{
    return Textos(u"SELECT CONTRIBUYENTE FROM CLIENTES ORDER BY ID"_s) +
           Textos(u"SELECT ARTICULO FROM ARTICULOS ORDER BY ID"_s);
}

const QStringList EstadoInicial = {u"UNO"_s, u"DOS"_s, u"A1"_s};

// What the real tool says of a backup file.
QString Revisar(const QString &motor, const QString &archivo)
{
    QProcess p;
    if (motor == u"sqlite")
        p.start(u"sqlite3"_s, {archivo, u"PRAGMA integrity_check"_s});
    else
        p.start(u"pg_restore"_s, {u"--list"_s, archivo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return u"<falló> "_s + QString::fromLocal8Bit(p.readAllStandardError());
    const QString salida = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return motor == u"sqlite" ? salida : (salida.contains(u"TABLE DATA public clientes"_s) ? u"ok"_s : salida);
}

// The PostgreSQL databases whose names start with the test's own.
QStringList BasesDe(const QString &nombre)
{
    return Textos(u"SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname"_s,
                  {QString(nombre.toLower() + u"%"_s)});
}

// Every file of the backups' folder, those whose name starts with a dot
// included, in order of name and joined so that a difference shows.
QString EnCarpeta()
{
    return QDir(RespaldoBD::Carpeta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).join(u' ');
}

// Writes a few bytes at ruta + each ending.
bool Escribir(const QString &ruta, const QStringList &fines)
{
    for (const QString &fin : fines) {
        QFile f(ruta + fin);
        if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1)
            return false;
    }
    return true;
}

const QStringList JournalesSqlite = {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s};

// A restore's workstation killed while its copy was open: the scratch file
// and the engine's files beside it written, then the process gone without
// undoing anything.
int Cortada()
{
    TemporalRespaldo temporal(RespaldoBD::Carpeta());
    if (!temporal.Valido() || !Escribir(temporal.Ruta(), JournalesSqlite))
        return 1;
    std::printf("%s\n", qPrintable(temporal.Ruta()));
    std::fflush(stdout);
    std::_Exit(0);
}

const int procesoCortada = Pruebas::RegistrarProceso("tst_RespaldoBD.Cortada", Cortada);

} // namespace

// Backup and restore on either engine: a backup passes the engine's own
// check, a restore brings back the rows as they were at the backup, a file
// that is no backup of this engine changes nothing, and on PostgreSQL
// nobody else's session is cut off.
class tst_RespaldoBD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void respaldarYRestaurar_data() { AgregarMotores(); }
    void respaldarYRestaurar();
    void noEsRespaldo_data();
    void noEsRespaldo();
    void otraConexionNoSeCorta_data();
    void otraConexionNoSeCorta();
    void sinBase_data();
    void sinBase();
    void restosDeOtrosProcesos_data();
    void restosDeOtrosProcesos();

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    QString m_anterior;
};

void tst_RespaldoBD::init()
{
    QFETCH(QString, motor);
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Datos());
    m_anterior.clear();
}

void tst_RespaldoBD::cleanup()
{
    // The database a PostgreSQL restore replaced is kept by name: the test
    // drops it.
    if (m_base.motor == u"pg" && !m_anterior.isEmpty())
        (void)Ejecutar(u"DROP DATABASE IF EXISTS "_s + m_anterior);
    m_base.Limpiar();
    m_datos.reset();
}

void tst_RespaldoBD::respaldarYRestaurar()
{
    QFETCH(QString, motor);
    QString error;
    const QString bak = RespaldoBD::ArchivoRespaldo();
    QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
    QCOMPARE(Revisar(motor, bak), u"ok"_s);
    // A second backup replaces the first one whole.
    QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
    QCOMPARE(EnCarpeta(), QFileInfo(bak).fileName());

    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'UNO'"_s));
    QVERIFY(InsertarFilas(u"ARTICULOS"_s, u"ARTICULO, DESCRIPCION"_s, {{u"A2"_s, u"NUEVO"_s}}));
    QCOMPARE(Estado(), (QStringList{u"DOS"_s, u"A1"_s, u"A2"_s}));

    QCOMPARE(int(RespaldoBD::Restaurar(bak, error, &m_anterior)), int(Restauracion::Hecha));
    QCOMPARE(Estado(), EstadoInicial);
    // The replaced database is kept and named.
    QVERIFY(!m_anterior.isEmpty());
    if (motor == u"sqlite") {
        QVERIFY(QFile::exists(m_anterior));
        QCOMPARE(Revisar(motor, m_anterior), u"ok"_s);
    } else {
        QCOMPARE(BasesDe(m_base.baseDatos), (QStringList{m_base.baseDatos.toLower(), m_anterior}));
    }
    // The restore's scratch copy went with its journals: only the backups stay.
    QStringList quedan{QFileInfo(bak).fileName()};
    if (motor == u"sqlite")
        quedan << QFileInfo(m_anterior).fileName();
    quedan.sort();
    QCOMPARE(EnCarpeta(), quedan.join(u' '));
}

void tst_RespaldoBD::noEsRespaldo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"truncado", "texto", "del otro motor"})
            QTest::newRow(NombreFila(motor, caso)) << motor << QString::fromLatin1(caso);
}

void tst_RespaldoBD::noEsRespaldo()
{
    QFETCH(QString, motor);
    QFETCH(QString, caso);
    QString error;
    const QString bak = RespaldoBD::ArchivoRespaldo();
    QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
    const QString archivo = QDir(m_datos->path()).filePath(u"ofrecido.bak"_s);
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (caso == u"truncado") {
        QFile completo(bak);
        QVERIFY(completo.open(QIODevice::ReadOnly));
        f.write(completo.read(completo.size() / 2));
    } else if (caso == u"texto") {
        f.write("respaldo de mentiras\n");
    } else {
        f.write(motor == u"sqlite" ? QByteArray("PGDMP\x01\x0e\x00", 8) : QByteArray("SQLite format 3\0", 16));
        f.write(QByteArray(4096, '\0'));
    }
    f.close();
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'UNO'"_s));
    QCOMPARE(int(RespaldoBD::Restaurar(archivo, error)), int(Restauracion::NoEsRespaldo));
    QCOMPARE(Estado(), (QStringList{u"DOS"_s, u"A1"_s}));
    if (motor == u"pg")
        QCOMPARE(BasesDe(m_base.baseDatos), QStringList{m_base.baseDatos.toLower()});
}

// SQLite writes the copy into the database in service, so its other
// connections see it whole and nothing has to wait for them.
void tst_RespaldoBD::otraConexionNoSeCorta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::newRow("pg") << u"pg"_s;
}

void tst_RespaldoBD::otraConexionNoSeCorta()
{
    // The workstation in Mexico City, the server in UTC.
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    QVERIFY(ZonaHorariaPrueba::ServidorEnUtc(m_base));
    QString error;
    const QString bak = RespaldoBD::ArchivoRespaldo();
    QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'UNO'"_s));
    const QString nombre = u"otra-"_s + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(ModEstandar::ConexionPrincipal(), nombre);
        QVERIFY(otra.open());
        QCOMPARE(int(RespaldoBD::Restaurar(bak, error)), int(Restauracion::EnUso));
        // The other session still works, and the main connection is back.
        QSqlQuery q(otra);
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM CLIENTES"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        otra.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(Estado(), (QStringList{u"DOS"_s, u"A1"_s}));
    QCOMPARE(BasesDe(m_base.baseDatos), QStringList{m_base.baseDatos.toLower()});
    // Opened again as at its first opening: in the workstation's zone.
    const QDateTime antes = ZonaHorariaPrueba::Reloj();
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QString fuera =
        ZonaHorariaPrueba::FueraDelReloj(ModEstandar::LeerFecha(Dialecto::De(db).HoraServidor(db)), antes);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
}

// The database in service gone from under the program: its file removed
// while the connection holds it, or a name configured that the server does
// not have. Writing the copy would go into a removed file or into another
// database than the one named, so nothing is written at all.
void tst_RespaldoBD::sinBase_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("borrada");
    QTest::newRow("sqlite:archivo borrado") << u"sqlite"_s << true;
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(NombreFila(motor, "otro nombre")) << motor << false;
}

void tst_RespaldoBD::sinBase()
{
    QFETCH(QString, motor);
    QFETCH(bool, borrada);
    QString error;
    const QString bak = RespaldoBD::ArchivoRespaldo();
    QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES WHERE CONTRIBUYENTE = 'UNO'"_s));
    if (borrada) {
        UbicacionBD ubicacion;
        QVERIFY(UbicacionBD::Resolver(ModEstandar::ServidorBD, ModEstandar::BaseDatos, ubicacion));
        QVERIFY(QFile::remove(ubicacion.archivo));
    } else {
        ModEstandar::BaseDatos = m_base.baseDatos + u"_FALTA"_s;
    }
    const QStringList respaldos = QDir(RespaldoBD::Carpeta()).entryList(QDir::Files, QDir::Name);
    const Restauracion resultado = RespaldoBD::Restaurar(bak, error);
    const QString configurada = ModEstandar::BaseDatos;
    ModEstandar::BaseDatos = m_base.baseDatos;
    QCOMPARE(int(resultado), int(Restauracion::SinBase));

    QVERIFY(ModEstandar::ConexionAbierta());
    QCOMPARE(Estado(), (QStringList{u"DOS"_s, u"A1"_s}));
    // The one in service is not saved aside, and the missing one is not made.
    QCOMPARE(QDir(RespaldoBD::Carpeta()).entryList(QDir::Files, QDir::Name), respaldos);
    if (motor == u"pg") {
        QCOMPARE(BasesDe(m_base.baseDatos), QStringList{m_base.baseDatos.toLower()});
    } else {
        UbicacionBD ubicacion;
        QVERIFY(UbicacionBD::Resolver(ModEstandar::ServidorBD, configurada, ubicacion));
        QVERIFY(!QFile::exists(ubicacion.archivo));
    }
}

// What backups and restores cut short left in the folder goes at the next
// backup or restore: the scratch copy of a killed workstation with its
// journals and its lock, and one an earlier release left with no lock.
// A scratch copy whose workstation still works stays, and so does every
// file merely named like one.
void tst_RespaldoBD::restosDeOtrosProcesos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("restaurar"); // else a backup
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "restauración")) << motor << true;
        QTest::newRow(NombreFila(motor, "respaldo")) << motor << false;
    }
}

void tst_RespaldoBD::restosDeOtrosProcesos()
{
    QFETCH(QString, motor);
    QFETCH(bool, restaurar);
    QString error;
    const QString bak = RespaldoBD::ArchivoRespaldo();
    QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
    const QDir carpeta(RespaldoBD::Carpeta());

    QProcess cortada;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"KANTELO_PROCESO"_s, u"tst_RespaldoBD.Cortada"_s);
    cortada.setProcessEnvironment(entorno);
    cortada.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(cortada.waitForFinished(60000));
    QCOMPARE(cortada.exitCode(), 0);
    const QString deCortada = QString::fromLocal8Bit(cortada.readAllStandardOutput()).trimmed();
    QVERIFY(QFile::exists(deCortada + u".lock"_s));
    const QString anterior =
        carpeta.filePath(u".respaldo-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_s);
    QVERIFY(Escribir(anterior, JournalesSqlite));

    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const QStringList parecidos = {
        u".respaldo-"_s + id + u".tmp.old"_s,      u".respaldo-"_s + id + u".tmp-wal2"_s,
        u"respaldo-"_s + id + u".tmp"_s,           u".respaldo-"_s + id.toUpper() + u".tmp"_s,
        u".respaldo-"_s + id.left(31) + u".tmp"_s, u".respaldo-mio.tmp"_s,
    };
    for (const QString &nombre : parecidos)
        QVERIFY(Escribir(carpeta.filePath(nombre), {QString()}));

    QStringList quedan;
    QStringList deEnCurso;
    {
        TemporalRespaldo enCurso(RespaldoBD::Carpeta());
        QVERIFY(enCurso.Valido());
        QVERIFY(Escribir(enCurso.Ruta(), JournalesSqlite));
        for (const QString &fin : JournalesSqlite + QStringList{u".lock"_s})
            deEnCurso << QFileInfo(enCurso.Ruta()).fileName() + fin;
        const QStringList antes = EnCarpeta().split(u' ');
        const QStringList idos = {QFileInfo(deCortada).fileName(), QFileInfo(anterior).fileName()};
        for (const QString &nombre : antes)
            if (!nombre.startsWith(idos[0]) && !nombre.startsWith(idos[1]))
                quedan << nombre;
        // The killed one's four files and lock, the earlier release's four.
        QCOMPARE(antes.size(), quedan.size() + 9);

        if (restaurar) {
            QCOMPARE(int(RespaldoBD::Restaurar(bak, error, &m_anterior)), int(Restauracion::Hecha));
            if (motor == u"sqlite")
                quedan << QFileInfo(m_anterior).fileName();
        } else {
            QVERIFY2(RespaldoBD::Respaldar(bak, error), qPrintable(error));
        }
        quedan.sort();
        QCOMPARE(EnCarpeta(), quedan.join(u' '));
    }
    // The one in course goes when its own work ends.
    for (const QString &nombre : std::as_const(deEnCurso))
        QVERIFY(quedan.removeOne(nombre));
    QCOMPARE(EnCarpeta(), quedan.join(u' '));
}

KANTELO_PRUEBA(tst_RespaldoBD)

#include "tst_RespaldoBD.moc"
