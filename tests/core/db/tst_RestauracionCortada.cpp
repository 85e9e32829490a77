#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/RespaldoBD.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The restore in a workstation of its own, which says when the copy starts
// to take the database's place.
int Restaurar()
{
    // The database in service, as a workstation's start names it.
    ModEstandar::ServidorBD = qEnvironmentVariable("KANTELO_BD_SERVIDOR");
    ModEstandar::BaseDatos = qEnvironmentVariable("KANTELO_BD_BASE");
    if (!Zorvat::AbrirConexionBD(ModEstandar::ServidorBD, QString(), QString(), ModEstandar::BaseDatos))
        return 2;
    const bool espera = qEnvironmentVariableIsSet("KANTELO_ESPERA");
    RespaldoBD::AlCambiar = [espera] {
        std::printf("cambio\n");
        std::fflush(stdout);
        // Held there, with its copy open, until it is killed.
        if (espera)
            (void)std::getchar();
    };
    QString error;
    return RespaldoBD::Restaurar(qEnvironmentVariable("KANTELO_RESPALDO"), error) == RespaldoBD::Restauracion::Hecha
               ? 0
               : 1;
}

const int procesoRestaurar = Pruebas::RegistrarProceso("tst_RestauracionCortada.Restaurar", Restaurar);

// "rows|lowest description|highest description" of the articles.
QString Contenido()
{
    return QString::number(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s)) + u'|' +
           Valor(u"SELECT MIN(DESCRIPCION) FROM ARTICULOS"_s).toString() + u'|' +
           Valor(u"SELECT MAX(DESCRIPCION) FROM ARTICULOS"_s).toString();
}

} // namespace

// An embedded database whose restore is cut off (the process killed) as the
// copy takes its place is whole afterwards and holds either the rows it had
// or the backup's, never a mixture.
class tst_RestauracionCortada : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void enteraAntesODespues_data();
    void enteraAntesODespues();

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
};

void tst_RestauracionCortada::init()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    USAR_BASE(m_base, u"sqlite"_s, true);
    QVERIFY(m_base.Abrir());
}

void tst_RestauracionCortada::cleanup()
{
    m_base.Limpiar();
    m_datos.reset();
}

void tst_RestauracionCortada::enteraAntesODespues_data()
{
    QTest::addColumn<int>("ronda");
    QTest::addColumn<bool>("espera"); // the restore waits at the switch to be cut
    for (int i = 1; i <= 3; ++i)
        QTest::newRow(qPrintable(u"ronda %1"_s.arg(i))) << i << false;
    QTest::newRow("cortada en el cambio") << 4 << true;
}

void tst_RestauracionCortada::enteraAntesODespues()
{
    // Enough pages that the copy takes a while to write.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('EMPRESA', 'AAA010101AAA')"_s));
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS"_s));
    QVERIFY(Ejecutar(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30000) "
                     u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION) SELECT 'C' || I, 'RESPALDO ' || "
                     u"substr('0000000000' || I, -10, 10) FROM N"_s));
    const QString respaldo = RespaldoBD::ArchivoRespaldo();
    QString error;
    QVERIFY2(RespaldoBD::Respaldar(respaldo, error), qPrintable(error));
    const QString deRespaldo = Contenido();
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET DESCRIPCION = 'EN USO'"_s));
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS WHERE ID % 3 = 0"_s));
    const QString enUso = Contenido();

    QProcess otro;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"KANTELO_PROCESO"_s, u"tst_RestauracionCortada.Restaurar"_s);
    entorno.insert(u"KANTELO_BD_SERVIDOR"_s, m_base.servidor);
    entorno.insert(u"KANTELO_BD_BASE"_s, m_base.baseDatos);
    entorno.insert(u"KANTELO_RESPALDO"_s, respaldo);
    QFETCH(bool, espera);
    if (espera)
        entorno.insert(u"KANTELO_ESPERA"_s, u"1"_s);
    otro.setProcessEnvironment(entorno);
    otro.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(otro.waitForStarted());
    // Cut off the moment it says the switch begins (or as it ends, if it
    // was quicker than the word).
    QTRY_VERIFY_WITH_TIMEOUT(otro.canReadLine() || otro.state() == QProcess::NotRunning, 120000);
    otro.kill();
    // A child that ended on its own is already finished: waiting on it again
    // would only report that.
    if (otro.state() != QProcess::NotRunning)
        QVERIFY(otro.waitForFinished(60000));

    // It reached the switch: cut there, or done by the time the word came.
    QVERIFY(otro.exitStatus() == QProcess::CrashExit || otro.exitCode() == 0);
    QVERIFY(otro.canReadLine());

    QCOMPARE(Valor(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    const QString ahora = Contenido();
    QVERIFY2(ahora == deRespaldo || ahora == enUso, qPrintable(ahora));

    // Its scratch copy, a whole database, stays behind until the next start
    // (or backup, or restore) takes it away.
    const QDir carpeta(RespaldoBD::Carpeta());
    const QStringList restos = {u".respaldo-*"_s};
    const auto filtro = QDir::Files | QDir::Hidden | QDir::System;
    if (espera) {
        QCOMPARE(ahora, enUso);
        QVERIFY(!carpeta.entryList(restos, filtro).filter(QRegularExpression(u"\\.tmp$"_s)).isEmpty());
    }
    RespaldoBD::LimpiarTemporales();
    QCOMPARE(carpeta.entryList(restos, filtro), QStringList());
}

KANTELO_PRUEBA(tst_RestauracionCortada)

#include "tst_RestauracionCortada.moc"
