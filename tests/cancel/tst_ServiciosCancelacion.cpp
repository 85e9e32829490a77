/*
 * Exercises the cancellation job queue on each database engine. init prepares a base through
 * FabricaCancelacion, skipping PostgreSQL rows when no server is reachable, and points each
 * branch's RUTAFACT at a known folder so every derived file path is predictable; cleanup empties
 * the base and drops the temporary output folder. The tests enqueue pending-list, response and
 * related-document jobs in SERVICIOSCANCELACION and check their columns. They also check that a
 * workstation reads and deletes only its own finished jobs, and how the response query filters by
 * status, UUID and day range.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "FilasLeidas.h"
#include "ProcesadorCancelacionFalso.h"
#include "Pruebas.h"

#include "cancel/ServiciosCancelacion.h"
#include "core/db/Conexion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ServiciosCancelacion;
namespace P = ProcesadorCancelacionFalso;

namespace {

// Fixed UUIDs used as job keys; they differ only in the last character, so U1 sorts before U2.
const QString U1 = u"6F1C2A6E-0000-4000-8000-0000000000A1"_s;
const QString U2 = u"6F1C2A6E-0000-4000-8000-0000000000A2"_s;

// Reads every job row and joins its fields with '|', so a whole row is compared as one string;
// judging by the expected text in trabajos, each field comes back as NAME=value.
QStringList Trabajos()
{
    QStringList filas;
    // Ordering by FUNCION then PARAMETRO8 makes the list independent of insertion order and of the
    // engine.
    for (const QStringList &f : FilasLeidas::Filas(
             u"SELECT FUNCION, ESTATUS, PARAMETROS, PARAMETRO1, PARAMETRO2, PARAMETRO3, PARAMETRO4, PARAMETRO5, "
             u"PARAMETRO6, PARAMETRO7, PARAMETRO8, PARAMETRO9, DONDE FROM SERVICIOSCANCELACION "
             u"ORDER BY FUNCION, PARAMETRO8"_s))
        filas << f.join(u'|');
    return filas;
}

} // namespace

class tst_ServiciosCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void trabajos_data() { AgregarMotores(); }
    void trabajos();
    void soloLosPropios_data() { AgregarMotores(); }
    void soloLosPropios();
    void filtroDeRespuestas_data();
    void filtroDeRespuestas();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    // Filled by FabricaCancelacion::Preparar and reset in cleanup, so each data row writes into a
    // fresh temporary folder.
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_ServiciosCancelacion::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_ServiciosCancelacion::init()
{
    // The engine is the data tag's text before the first ':', so a tag of the form "pg:..."
    // selects PostgreSQL; the tags come from AgregarMotores or NombreFila.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    // Branch S1 gets '/f/' and every other branch '/otra/', so a path built from the wrong branch
    // would show in the comparisons below.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = CASE SUCURSAL WHEN 'S1' THEN '/f/' ELSE '/otra/' END"_s));
}

void tst_ServiciosCancelacion::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

// Each job as the processor finds it, column by column, an apostrophe in
// the taxpayer's name included.
void tst_ServiciosCancelacion::trabajos()
{
    // A leftover pending row; enqueueing the pending-list job must clear PPENDIENTES, which the
    // count after it checks.
    QVERIFY(Ejecutar(u"INSERT INTO PPENDIENTES (UUID, STATUS) VALUES ('viejo', 'x')"_s));
    ErrorBD error;
    QString respuesta, relacionados;
    // RutaArchivos gives the branch folder followed by the service's file prefix: '/f/' plus
    // 'ARecAR' for responses and '/f/' plus 'RelCR' for related documents.
    QVERIFY(RutaArchivos(u"Aceptación O Rechazo"_s, respuesta, error));
    QVERIFY(RutaArchivos(u"Consulta Relacionados"_s, relacionados, error));
    QCOMPARE(respuesta, u"/f/ARecAR"_s);
    QCOMPARE(relacionados, u"/f/RelCR"_s);
    const QString nombre = u"EMPRESA O'BRIEN"_s;
    QVERIFY(Encolar(TrabajoPendientes(u"EKU9003173C9"_s, nombre), error));
    // The list shows what this job brings.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PPENDIENTES"_s), 0);
    QVERIFY(Encolar(TrabajoRespuesta(respuesta, u"EKU9003173C9"_s, nombre, U1, u"Pendiente"_s, u"Rechazo"_s), error));
    QVERIFY(Encolar(TrabajoRelacionados(relacionados, u"EKU9003173C9"_s, nombre, U2), error));
    // Every job is stamped with the workstation name, ':' and this process's id, e.g.
    // "CAJA1:4321"; soloLosPropios shows that rows with another stamp are not read.
    const QString donde = u"|DONDE=CAJA1:"_s + QString::number(QCoreApplication::applicationPid());
    // Rows come sorted by FUNCION. The response job fills all nine parameters, its file being the
    // prefix plus U1 plus ".xml" and U1 repeated in 5, 7 and 8. The related job fills six, with U2
    // in 5 and 6, and the pending job fills two; unused parameters come out empty.
    QCOMPARE(Trabajos(),
             (QStringList{
                 u"FUNCION=ARechazoMultiPac|ESTATUS=INIT|PARAMETROS=9|PARAMETRO1=/f/ARecAR"_s + U1 +
                     u".xml|PARAMETRO2=EKU9003173C9|PARAMETRO3="_s + nombre + u"|PARAMETRO4=AR|PARAMETRO5="_s + U1 +
                     u"|PARAMETRO6=Pendiente|PARAMETRO7="_s + U1 + u"|PARAMETRO8="_s + U1 + u"|PARAMETRO9=Rechazo"_s +
                     donde,
                 u"FUNCION=CRelacionadosMultiPac|ESTATUS=INIT|PARAMETROS=6|PARAMETRO1=/f/RelCR"_s + U2 +
                     u".xml|PARAMETRO2=EKU9003173C9|PARAMETRO3="_s + nombre + u"|PARAMETRO4=CR|PARAMETRO5="_s + U2 +
                     u"|PARAMETRO6="_s + U2 + u"|PARAMETRO7=|PARAMETRO8=|PARAMETRO9="_s + donde,
                 u"FUNCION=PPendientesMultiPac|ESTATUS=INIT|PARAMETROS=2|PARAMETRO1=EKU9003173C9|PARAMETRO2="_s +
                     nombre + u"|PARAMETRO3=|PARAMETRO4=|PARAMETRO5=|PARAMETRO6=|PARAMETRO7=|PARAMETRO8=|PARAMETRO9="_s +
                     donde}));
}

// A window takes and deletes only its own finished jobs, and waits while
// any of its own is unfinished.
void tst_ServiciosCancelacion::soloLosPropios()
{
    ErrorBD error;
    // Two own unfinished response jobs, stamped with this process's DONDE.
    for (const QString &u : {U1, U2})
        QVERIFY(Encolar(TrabajoRespuesta(u"/f/ARecAR"_s, u"R"_s, u"N"_s, u, u"Pendiente"_s, u"Rechazo"_s), error));
    // A finished job of another workstation sharing U1 in PARAMETRO8, and an own job with a NULL
    // status.
    QVERIFY(Ejecutar(u"INSERT INTO SERVICIOSCANCELACION (FUNCION, ESTATUS, PARAMETRO8, DONDE) "
                     u"VALUES ('ARechazoMultiPac', 'TRUE', ?, 'CAJA9:1'), ('ARechazoMultiPac', NULL, 'x', ?)"_s,
                     {U1, Donde()}));
    // The 1 expected here is the own U1 job alone; the CAJA9 row has the same PARAMETRO8 but
    // another DONDE.
    QCOMPARE(P::Terminar(FuncionRespuesta, u"TRUE"_s, {}, Donde(), U1), 1);
    QList<Terminado> terminados;
    bool quedan = false;
    // Only the own U1 job comes back, though the CAJA9 row is also TRUE; quedan is set because the
    // own U2 job is still INIT.
    QVERIFY(LeerTerminados(terminados, quedan, error));
    QCOMPARE(terminados.size(), 1);
    QCOMPARE(terminados.first().parametro8, U1);
    QCOMPARE(terminados.first().estatus, u"TRUE"_s);
    QVERIFY(quedan);
    QVERIFY(Borrar(terminados.first(), error));
    // Borrar removed just the taken job: the own U2 and NULL-status rows stay, and so does the
    // other workstation's finished row.
    QCOMPARE(Textos(u"SELECT COALESCE(ESTATUS, '-') || ' ' || PARAMETRO8 || ' ' || DONDE FROM SERVICIOSCANCELACION "
                    u"ORDER BY DONDE, PARAMETRO8"_s),
             (QStringList{u"INIT "_s + U2 + u' ' + Donde(), u"- x "_s + Donde(), u"TRUE "_s + U1 + u" CAJA9:1"_s}));
    QList<Fila> respuestas;
    // The response stored when the fake processor finished U1 comes back as UUID, date text and
    // status.
    QVERIFY(Respuestas(U1, respuestas, error));
    QCOMPARE(respuestas, (QList<Fila>{{U1, u"16/12/2026 10:00:00"_s, u"Rechazo"_s}}));
}

void tst_ServiciosCancelacion::filtroDeRespuestas_data()
{
    QTest::addColumn<QString>("estatus");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<bool>("conFecha");
    QTest::addColumn<QStringList>("esperados");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "todas")) << u"Todos"_s << QString() << false
                                             << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        QTest::newRow(NombreFila(m, "rechazos")) << u"Rechazo"_s << QString() << false
                                                << QStringList{u"b"_s, u"d"_s};
        QTest::newRow(NombreFila(m, "un UUID con blancos")) << QString() << u" c "_s << false << QStringList{u"c"_s};
        QTest::newRow(NombreFila(m, "el último día entero")) << u"Todos"_s << QString() << true
                                                            << QStringList{u"b"_s, u"c"_s};
    }
}

void tst_ServiciosCancelacion::filtroDeRespuestas()
{
    QFETCH(QString, estatus);
    QFETCH(QString, uuid);
    QFETCH(bool, conFecha);
    QFETCH(QStringList, esperados);
    // The times straddle the bounds: a is one minute before the first day, b is its midnight, c is
    // the last second of the final day and d is the next midnight. With conFecha only b and c fall
    // inside.
    QVERIFY(Ejecutar(u"INSERT INTO ARECHAZO (UUID, STATUS, FECHA) VALUES ('a', 'Aceptacion', ?), "
                     u"('b', 'Rechazo', ?), ('c', 'Aceptacion', ?), ('d', 'Rechazo', ?)"_s,
                     {QDateTime(QDate(2026, 12, 9), QTime(23, 59)), QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                      QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59)), QDateTime(QDate(2026, 12, 13), QTime(0, 0))}));
    QList<Fila> filas;
    ErrorBD error;
    QVERIFY(ConsultarRespuestas(estatus, uuid, conFecha, QDate(2026, 12, 10), QDate(2026, 12, 12), filas, error));
    QStringList leidos;
    // Only the first column, the UUID, is compared, in the order ConsultarRespuestas returns.
    for (const Fila &f : filas)
        leidos << f.value(0);
    QCOMPARE(leidos, esperados);
}

KANTELO_PRUEBA(tst_ServiciosCancelacion)
#include "tst_ServiciosCancelacion.moc"
