/*
 * Checks ModReinicializar, once per engine. Reinicializar must back up and drop only the
 * configured database, clear the Kantelo/Server setting and leave neighbouring files, backups,
 * settings and databases alone. It must refuse with Fin::EnUso while another connection holds the
 * database. ActualizarContribuyente must rewrite VARSIS and the registry values that the next
 * start reads. init switches to test settings and a fresh data folder, opens the database and
 * seeds VARSIS through VarsisAnterior. cleanup reopens a connection, because a test may have
 * dropped or closed it, and drops any PostgreSQL neighbour it created.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "MantenimientoPrueba.h"
#include "Pruebas.h"

#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/RespaldoBD.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "maintenance/ModReinicializar.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using ModReinicializar::Fin;

namespace {

// Creates the parent folders first. Returns true only when the file opened and every byte was
// written, so a short write fails the QVERIFY that calls it.
bool Escribir(const QString &ruta, const QByteArray &contenido)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size();
}

} // namespace

// The reinitialisation drops the configured database and nothing else,
// after a backup, and only when nobody else holds it; the taxpayer's rewrite
// reaches the settings the next start reconciles with.
class tst_ModReinicializar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void soloLaBaseConfigurada_data() { AgregarMotores(); }
    void soloLaBaseConfigurada();
    void otraConexionLaConserva_data() { AgregarMotores(); }
    void otraConexionLaConserva();
    void contribuyente_data() { AgregarMotores(); }
    void contribuyente();

private:
    // The files and databases that are not the configured database's.
    void PrepararVecinos();
    // Lists the server's databases whose names start with the lowercased test database name, which
    // covers both the test database and the neighbour made by PrepararVecinos.
    QStringList BasesEnServidor();

    BaseDePrueba m_base;
    // A fresh data folder per test, released in cleanup only after the database is cleaned.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    QString m_otra; // another company's database (PostgreSQL) or file (SQLite)
};

void tst_ModReinicializar::init()
{
    QFETCH(QString, motor);
    UsarAjustesDePrueba();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(VarsisAnterior());
    // Cleared so that cleanup drops a neighbour only when PrepararVecinos made one in this test.
    m_otra.clear();
}

void tst_ModReinicializar::cleanup()
{
    ReabrirParaLimpiar(m_base);
    if (m_base.motor == u"pg" && !m_otra.isEmpty())
        (void)Ejecutar(u"DROP DATABASE IF EXISTS "_s + m_otra);
    m_base.Limpiar();
    m_datos.reset();
}

void tst_ModReinicializar::PrepararVecinos()
{
    QVERIFY(Escribir(m_datos->filePath(u"sat.key"_s), "llave"));
    QVERIFY(Escribir(m_datos->filePath(u"facturas/A1.xml"_s), "<cfdi/>"));
    // A backup with another name in the backup folder, which the reinitialisation's own backup
    // must not replace or remove.
    QVERIFY(Escribir(QDir(RespaldoBD::Carpeta()).filePath(u"OTRA.bak"_s), "respaldo"));
    // Kantelo/Server is expected to be removed, while Servicios/ServidorPlantillas is the setting
    // expected to survive.
    Ajustes::Almacen().setValue(u"Kantelo/Server"_s, m_base.servidor);
    Ajustes::Almacen().setValue(u"Servicios/ServidorPlantillas"_s, u"plantillas.example"_s);
    if (m_base.motor == u"pg") {
        // The neighbour's name shares the lowercased prefix, so BasesEnServidor's pattern matches
        // it. For a base "PRUEBA" it is "prueba_otra", and it must outlive the drop.
        m_otra = m_base.baseDatos.toLower() + u"_otra"_s;
        QVERIFY(Ejecutar(u"CREATE DATABASE "_s + m_otra));
    } else {
        m_otra = QDir(m_base.carpeta).filePath(u"OTRA.sqlite"_s);
        // For SQLite the neighbour is only a file in the same folder as the database, which must
        // still exist afterwards.
        QVERIFY(Escribir(m_otra, "SQLite format 3"));
    }
}

QStringList tst_ModReinicializar::BasesEnServidor()
{
    return Textos(u"SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname"_s,
                  {QString(m_base.baseDatos.toLower() + u"%"_s)});
}

void tst_ModReinicializar::soloLaBaseConfigurada()
{
    PrepararVecinos();
    // The path is built before the call, from the upper-cased name plus ".sqlite", because the
    // file is expected to be gone afterwards.
    const QString archivo = QDir(m_base.carpeta).filePath(m_base.baseDatos.toUpper() + u".sqlite"_s);
    const ModReinicializar::Resultado r = ModReinicializar::Reinicializar();
    QCOMPARE(int(r.fin), int(Fin::Hecha));
    QVERIFY(QFile::exists(r.respaldo));
    // The backup is named after the database with "-reinicio-" and can be read back as a dump of
    // the engine in use.
    QVERIFY(QFileInfo(r.respaldo).fileName().startsWith(m_base.baseDatos + u"-reinicio-"_s));
    QCOMPARE(int(RespaldoBD::ClaseDeArchivo(r.respaldo)),
             int(m_base.motor == u"pg" ? RespaldoBD::Clase::PostgreSQL : RespaldoBD::Clase::SQLite));
    // The reinitialisation leaves the program's connection closed.
    QVERIFY(!ModEstandar::ConexionAbierta());

    QVERIFY(!Ajustes::Almacen().contains(u"Kantelo/Server"_s));
    QCOMPARE(Ajustes::Almacen().value(u"Servicios/ServidorPlantillas"_s).toString(), u"plantillas.example"_s);
    QVERIFY(QFile::exists(m_datos->filePath(u"sat.key"_s)));
    QVERIFY(QFile::exists(m_datos->filePath(u"facturas/A1.xml"_s)));
    QVERIFY(QFile::exists(QDir(RespaldoBD::Carpeta()).filePath(u"OTRA.bak"_s)));
    if (m_base.motor == u"pg") {
        // The test database no longer exists, so the listing connects to "master" and expects only
        // the neighbour left.
        QVERIFY(Zorvat::AbrirConexionBD(m_base.servidor, m_base.usuario, m_base.password, u"master"_s));
        QCOMPARE(BasesEnServidor(), QStringList{m_otra});
    } else {
        QVERIFY(!QFile::exists(archivo));
        // The write-ahead file beside the database is removed too, so nothing of the dropped
        // database stays in the folder.
        QVERIFY(!QFile::exists(archivo + u"-wal"_s));
        QVERIFY(QFile::exists(m_otra));
    }
}

void tst_ModReinicializar::otraConexionLaConserva()
{
    PrepararVecinos();
    // A unique connection name keeps the clone from replacing another registered connection.
    const QString nombre = u"otra-"_s + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The clone opens and reads VARSIS, so at the moment of the call a second session holds
        // the database.
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(ModEstandar::ConexionPrincipal(), nombre);
        QVERIFY(otra.open());
        QSqlQuery q(otra);
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM VARSIS"_s) && q.next());
        const ModReinicializar::Resultado r = ModReinicializar::Reinicializar();
        QCOMPARE(int(r.fin), int(Fin::EnUso));
        // Nothing went: the settings, the database, and the session.
        QVERIFY(Ajustes::Almacen().contains(u"Kantelo/Server"_s));
        QVERIFY(ModEstandar::ConexionAbierta());
        QCOMPARE(Textos(u"SELECT CONTRIBUYENTE FROM VARSIS"_s), QStringList{u"ANTERIOR"_s});
        // The clone can still query after the refusal, so the other session was neither closed nor
        // cut off.
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM VARSIS"_s) && q.next());
        // Finishing the query and closing the clone inside the block lets both go out of scope
        // before removeDatabase, which Qt needs to release the connection without it still being
        // in use.
        q.finish();
        otra.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    // On PostgreSQL both the test database and the neighbour remain after the refusal.
    if (m_base.motor == u"pg")
        QCOMPARE(BasesEnServidor(), (QStringList{m_base.baseDatos.toLower(), m_otra}));
    // Alone again, the program can still write.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'BBB010101BBB'"_s));
}

void tst_ModReinicializar::contribuyente()
{
    using namespace ModValidaAltaAteb;
    ErrorBD error;
    // The name has blanks at both ends and a run of three inside, and is expected back trimmed and
    // collapsed with its apostrophe.
    QVERIFY(ModReinicializar::ActualizarContribuyente(u"  O'HARA   Y ASOCIADOS "_s, u"OHA010101AB1"_s, &error));
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE || '|' || RFC FROM VARSIS"_s),
             QStringList{u"O'HARA Y ASOCIADOS|OHA010101AB1"_s});
    // LeerRegistro's sRFC holds the new RFC while the Ajustes key Kantelo/sRFC does not, so the
    // two stores are checked separately.
    QCOMPARE(LeerRegistro(Clave::sRFC), u"OHA010101AB1"_s);
    QVERIFY(Ajustes::Almacen().value(u"Kantelo/sRFC"_s).toString() != u"OHA010101AB1"_s);
    QCOMPARE(LeerRegistro(Clave::CopyRegC), u"O'HARA Y ASOCIADOS"_s);

    // The next start reconciles VARSIS with the settings: the new name stays.
    ModEstandar::TerminarAplicacion();
    ModEstandar::NombreContribuyente = LeerRegistro(Clave::CopyRegC);
    ModEstandar::RFCContribuyente = LeerRegistro(Clave::sRFC);
    QVERIFY(Zorvat::ConectarYSincronizarContribuyente(m_base.servidor, m_base.usuario, m_base.password,
                                                      m_base.baseDatos));
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE FROM VARSIS"_s), QStringList{u"O'HARA Y ASOCIADOS"_s});

    // A name the settings cannot keep changes nothing.
    QVERIFY(!ModReinicializar::ActualizarContribuyente(u"ĀBC"_s, u"OHA010101AB1"_s, &error));
    // VARSIS still holds the earlier name, so the refusal happens before the database is written.
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE FROM VARSIS"_s), QStringList{u"O'HARA Y ASOCIADOS"_s});
}

KANTELO_PRUEBA(tst_ModReinicializar)

#include "tst_ModReinicializar.moc"
