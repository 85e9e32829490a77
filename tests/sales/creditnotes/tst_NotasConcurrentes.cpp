#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNotaCredito.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/creditnotes/GuardadoNotaCredito.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ModNotasCredito;

namespace {

// The advisory lock a note's header insert waits for on PostgreSQL, while
// the test holds it: the first workstation stays inside its transaction
// until the test has seen the second one waiting.
constexpr int Cerrojo = 4242;

// A workstation of its own process: says "listo", waits for the word, then
// credits 3 X of invoice A-15 in series NC, stamping and printing nothing.
// "folio F" or "fallo reason".
int Estacion()
{
    if (!Zorvat::AbrirConexionBD(
            qEnvironmentVariable("KANTELO_BD_SERVIDOR"), qEnvironmentVariable("KANTELO_BD_USUARIO"),
            qEnvironmentVariable("KANTELO_BD_PASSWORD"), qEnvironmentVariable("KANTELO_BD_BASE")))
        return 2;
    ModEstandar::UsuarioSesion = DatosNotaCredito::Login;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    MensajesGrabadora grabadora;
    const DocumentoCapturado nota =
        DatosNotaCredito::NotaDeX(u"3"_s, 900 + qEnvironmentVariableIntValue("KANTELO_ESTACION"));
    std::printf("listo\n");
    std::fflush(stdout);
    char senal[8];
    if (!std::fgets(senal, sizeof senal, stdin))
        return 4;
    const ResultadoNota r = GuardarNotaCredito(nota, ModoGenerar, u"NC"_s);
    if (r.guardado)
        std::printf("folio %d\n", r.folio);
    else
        std::printf("fallo %s\n", (r.mensaje + r.error.descripcion()).toUtf8().constData());
    for (const QString &texto : grabadora.textos())
        std::printf("mensaje %s\n", texto.toUtf8().constData());
    return 0;
}

const int procesoEstacion = Pruebas::RegistrarProceso("tst_NotasConcurrentes.Estacion", Estacion);

// Sessions of this database waiting for a lock of that kind.
qint64 Esperando(const QString &tipo)
{
    return ValorEntero(u"SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                       u"WHERE d.datname = current_database() AND NOT l.granted AND l.locktype = ?"_s,
                       {tipo});
}

} // namespace

class tst_NotasConcurrentes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ultimasUnidades_data() { AgregarMotores(); }
    void ultimasUnidades();

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_NotasConcurrentes)

void tst_NotasConcurrentes::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_NotasConcurrentes::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosNotaCredito::PrepararCaso(m_base, motor, m_salida));
}

void tst_NotasConcurrentes::cleanup()
{
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

// Two workstations credit 3 of the 5 X that A-15 sold at the same moment:
// one note is issued, the stock goes down by its 3 alone, and the other is
// told the quantity is more than invoiced. On PostgreSQL the second is seen
// waiting for the note table's lock while the first is still inside its
// transaction.
void tst_NotasConcurrentes::ultimasUnidades()
{
    QFETCH(QString, motor);
    const bool pg = motor == u"pg"_s;
    if (pg) {
        QVERIFY(Ejecutar(u"CREATE FUNCTION esperar_cerrojo() RETURNS trigger AS $$ BEGIN "
                         u"PERFORM pg_advisory_lock_shared(4242); PERFORM pg_advisory_unlock_shared(4242); "
                         u"RETURN NEW; END $$ LANGUAGE plpgsql"_s));
        QVERIFY(Ejecutar(u"CREATE TRIGGER esperar_cerrojo BEFORE INSERT ON NOTASCRED FOR EACH ROW "
                         u"EXECUTE FUNCTION esperar_cerrojo()"_s));
        QVERIFY(Ejecutar(u"SELECT pg_advisory_lock(?)"_s, {Cerrojo}));
    }

    const QDeadlineTimer limite(120000);
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(u"KANTELO_PROCESO"_s, u"tst_NotasConcurrentes.Estacion"_s);
        entorno.insert(u"KANTELO_BD_SERVIDOR"_s, m_base.servidor);
        entorno.insert(u"KANTELO_BD_USUARIO"_s, m_base.usuario);
        entorno.insert(u"KANTELO_BD_PASSWORD"_s, m_base.password);
        entorno.insert(u"KANTELO_BD_BASE"_s, m_base.baseDatos);
        entorno.insert(u"KANTELO_EQUIPO"_s, u"CAJA"_s + QString::number(i + 1));
        entorno.insert(u"KANTELO_ESTACION"_s, QString::number(i + 1));
        auto &p = procesos.emplace_back(std::make_unique<QProcess>());
        p->setProcessEnvironment(entorno);
        p->start(QCoreApplication::applicationFilePath(), {});
    }
    QList<QByteArray> leido(2);
    for (size_t i = 0; i < procesos.size(); ++i)
        while (!leido[i].contains("listo\n") && procesos[i]->state() != QProcess::NotRunning &&
               !limite.hasExpired())
            if (procesos[i]->waitForReadyRead(1000))
                leido[i] += procesos[i]->readAllStandardOutput();
    for (const auto &p : procesos) {
        p->write("ya\n");
        p->waitForBytesWritten(10000);
        p->closeWriteChannel();
    }
    if (pg) {
        // The first holds the note table and waits for the test inside its
        // transaction; the second waits for the table.
        bool vistos = false;
        while (!vistos && !limite.hasExpired()) {
            vistos = Esperando(u"advisory"_s) == 1 && Esperando(u"relation"_s) == 1;
            if (!vistos)
                QTest::qWait(5);
        }
        QVERIFY(Ejecutar(u"SELECT pg_advisory_unlock(?)"_s, {Cerrojo}));
        QVERIFY2(vistos, "la segunda estación no se vio esperando");
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED"_s), 0);
    }
    QStringList dichos;
    for (size_t i = 0; i < procesos.size(); ++i) {
        QProcess &p = *procesos[i];
        if (!p.waitForFinished(int(qMax<qint64>(limite.remainingTime(), 1)))) {
            p.kill();
            p.waitForFinished();
        }
        leido[i] += p.readAllStandardOutput();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QString::fromUtf8(leido[i] + p.readAllStandardError())));
        QStringList lineas = QString::fromUtf8(leido[i]).split(u'\n', Qt::SkipEmptyParts);
        lineas.removeAll(u"listo"_s);
        dichos += lineas;
    }
    dichos.sort();
    QCOMPARE(dichos, (QStringList{u"fallo La cantidad 3 del Articulo X es mayor a la cantidad Facturada "_s,
                                  u"folio 1"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETNCRED"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = 'X' AND EXISTENCIA = 17"_s), 1);
}

#include "tst_NotasConcurrentes.moc"
