#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNotaCredito.h"
#include "EstacionesEnProcesos.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/creditnotes/GuardadoNotaCredito.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QDeadlineTimer>
#include <QTest>

#include <cstdio>
#include <memory>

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
    if (!ConectarEstacion())
        return 2;
    ModEstandar::UsuarioSesion = DatosNotaCredito::Login;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    MensajesGrabadora grabadora;
    const DocumentoCapturado nota =
        DatosNotaCredito::NotaDeX(u"3"_s, 900 + qEnvironmentVariableIntValue("KANTELO_ESTACION"));
    if (!EsperarSenal())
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
    EstacionesEnProcesos estaciones(m_base, u"tst_NotasConcurrentes.Estacion"_s,
                                    {{{u"KANTELO_ESTACION"_s, u"1"_s}}, {{u"KANTELO_ESTACION"_s, u"2"_s}}});
    QVERIFY(estaciones.Listas());
    estaciones.Soltar();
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
    for (const EstacionesEnProcesos::Salida &salida : estaciones.Terminar()) {
        QVERIFY2(salida.codigo == 0, qPrintable(salida.Todo()));
        dichos += salida.lineas;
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
