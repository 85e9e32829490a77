/*
 * Checks the start-up steps that create and upgrade the cancellation result tables PPENDIENTES,
 * ARECHAZO and CRELACIONADO on each engine. init opens a fresh base and zeroes BloqueEsquema's
 * statement count, so each test counts only the schema statements its own calls send. The tests
 * then compare that count, the declared columns, row counts and the critical messages
 * MensajesGrabadora collected. CrearConFila builds a table of any layout from compact "NAME type;
 * NAME type" text, with Pendientes and Relacionados as the current layouts. This lets old designs,
 * a closed connection and a refused drop each be set up before the start-up or the upgrade runs.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "cancel/ModCancelacion_Ateb.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QSqlQuery>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A table given as "NAME type; NAME type", created with one row.
bool CrearConFila(const QString &tabla, const QString &columnas)
{
    DefTabla def{tabla, {}, {}};
    for (const QString &parte : columnas.split(u';')) {
        const QString texto = parte.trimmed();
        // Each part splits at its first blank, so "UUID varchar(100)" gives name UUID and type
        // varchar(100); every layout passed must hold a UUID column for the insert below.
        const qsizetype blanco = texto.indexOf(u' ');
        def.columnas.append({texto.left(blanco), texto.mid(blanco + 1)});
    }
    // The one row sets only UUID, leaving every other column NULL, which sondaFallidaNoEliminaNada
    // counts on with its RSOCIALREC IS NULL check.
    return CrearTablaDePrueba(def) && Ejecutar(u"INSERT INTO "_s + tabla + u" (UUID) VALUES (?)"_s,
                                               {u"6F1C2A6E-0000-4000-8000-000000000001"_s});
}

// Current layout of both PPENDIENTES and ARECHAZO, as baseNueva compares each to it.
const QString Pendientes = u"UUID varchar(100); RESPUESTA varchar(15); STATUS varchar(100); FECHA datetime"_s;
const QString Relacionados =
    u"RELACIONADOS int; UUID varchar(100); UUIDREL varchar(100); RFCEMISOR varchar(20); "
    "STATUS varchar(100); TIPORELACIONADO varchar(20); FECHA datetime"_s;

// The start-up runs the creation, later the upgrade and the creation again.
void EjecutarArranque()
{
    ModCancelacion_Ateb::CrearTablasCancelacion();
    ModCancelacion_Ateb::ActualizarTablasCancelacion();
    // This second creation is what rebuilds a table the upgrade dropped; disenoAnterior counts the
    // drop and that rebuild as two statements.
    ModCancelacion_Ateb::CrearTablasCancelacion();
}

// Expected critical texts, kept verbatim: a creation that fails reports its connection step and
// then its closing step.
const QString CreacionConexion =
    u"ZORVATFCFDI | Ha ocurrio un Error al procesar la conexion a la base de datos para el Create Table"_s;
const QString CreacionCierre = u"ZORVATFACF | Ha ocurrio un Error al procesar el Create Table"_s;

} // namespace

class tst_TablasCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void baseNueva_data() { AgregarMotores(); }
    void baseNueva();
    void disenoAnterior_data();
    void disenoAnterior();
    void sondaFallidaNoEliminaNada_data() { AgregarMotores(); }
    void sondaFallidaNoEliminaNada();
    void eliminacionFallida_data() { AgregarMotores(); }
    void eliminacionFallida();

private:
    BaseDePrueba m_base;
};

void tst_TablasCancelacion::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Zeroed after the base opens, so the count starts from the test's own calls.
    BloqueEsquema::ReiniciarCuenta();
}

void tst_TablasCancelacion::baseNueva()
{
    MensajesGrabadora mensajes;
    EjecutarArranque();
    // One statement per table on a new base; the upgrade and the second creation add none.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 3);
    QCOMPARE(ColumnasDeclaradasDe(u"PPENDIENTES"_s), EsperadasDeclaradas(Pendientes));
    QCOMPARE(ColumnasDeclaradasDe(u"ARECHAZO"_s), EsperadasDeclaradas(Pendientes));
    QCOMPARE(ColumnasDeclaradasDe(u"CRELACIONADO"_s), EsperadasDeclaradas(Relacionados));

    // A start over current tables sends nothing and reports nothing.
    BloqueEsquema::ReiniciarCuenta();
    EjecutarArranque();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_TablasCancelacion::disenoAnterior_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columnas");
    QTest::addColumn<bool>("seRecrea");
    const QString conRsocialRec =
        u"UUID varchar(100); RSOCIALREC varchar(250); STATUS varchar(100); FECHA datetime"_s;
    // Per engine: RSOCIALREC marks ARECHAZO and CRELACIONADO as old and RSOCIAL marks PPENDIENTES,
    // while PPENDIENTES with RSOCIALREC is left as it is.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "ARECHAZO con RSOCIALREC"))
            << motor << u"ARECHAZO"_s << conRsocialRec << true;
        QTest::newRow(NombreFila(motor, "PPENDIENTES con RSOCIAL"))
            << motor << u"PPENDIENTES"_s
            << u"UUID varchar(100); RSOCIAL varchar(250); STATUS varchar(100); FECHA datetime"_s << true;
        QTest::newRow(NombreFila(motor, "PPENDIENTES con RSOCIALREC se queda"))
            << motor << u"PPENDIENTES"_s << conRsocialRec << false;
        QTest::newRow(NombreFila(motor, "CRELACIONADO con RSOCIALREC"))
            << motor << u"CRELACIONADO"_s << conRsocialRec + u"; UUIDREL varchar(100)"_s << true;
    }
}

void tst_TablasCancelacion::disenoAnterior()
{
    QFETCH(QString, tabla);
    QFETCH(QString, columnas);
    QFETCH(bool, seRecrea);
    const QList<QPair<QString, QString>> actuales = {
        {u"PPENDIENTES"_s, Pendientes}, {u"ARECHAZO"_s, Pendientes}, {u"CRELACIONADO"_s, Relacionados}};
    // All three tables get one row, the one under test in the given layout and the others in the
    // current one.
    for (const auto &[nombre, actual] : actuales)
        QVERIFY(CrearConFila(nombre, nombre == tabla ? columnas : actual));

    MensajesGrabadora mensajes;
    EjecutarArranque();
    QCOMPARE(mensajes.textos(), QStringList());
    // The drop and the creation that follows it, or nothing.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), seRecrea ? 2 : 0);
    for (const auto &[nombre, actual] : actuales) {
        // A recreated table comes back current and empty, having lost its row; a kept old table
        // keeps its old columns and its row, and the other tables are untouched.
        const bool recreada = seRecrea && nombre == tabla;
        QCOMPARE(ColumnasDeclaradasDe(nombre),
                 EsperadasDeclaradas(nombre == tabla && !seRecrea ? columnas : actual));
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + nombre), recreada ? 0 : 1);
    }
}

void tst_TablasCancelacion::sondaFallidaNoEliminaNada()
{
    // An old-layout ARECHAZO whose row has RSOCIALREC NULL.
    QVERIFY(CrearConFila(u"ARECHAZO"_s, u"UUID varchar(100); RSOCIALREC varchar(250)"_s));
    MensajesGrabadora mensajes;
    // With the main connection closed, every step fails and reports a critical message.
    Principal().close();
    EjecutarArranque();

    const QString actualizacion =
        u" | Ha ocurrio un Error al procesar la conexion a DETFAC para el Alter Table"_s;
    QStringList esperados;
    // Two texts per table for each creation run and one per table for the upgrade: six, then
    // three, then six again.
    for (int i = 0; i < 3; ++i)
        esperados << CreacionConexion << CreacionCierre;
    esperados << u"ZORVATCFDIR"_s + actualizacion << u"ZORVATCFDI"_s + actualizacion
              << u"ZORVATCFDI"_s + actualizacion;
    for (int i = 0; i < 3; ++i)
        esperados << CreacionConexion << CreacionCierre;
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
    // Only the creations were attempted; no table was dropped.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 6);
    // Reopened, the old ARECHAZO still holds its row, so the failed start dropped nothing.
    QVERIFY(m_base.Abrir());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARECHAZO WHERE RSOCIALREC IS NULL"_s), 1);
}

void tst_TablasCancelacion::eliminacionFallida()
{
    // Both tables in the layout the upgrade drops: ARECHAZO with RSOCIALREC, PPENDIENTES with
    // RSOCIAL.
    for (const QString &tabla : {u"ARECHAZO"_s, u"PPENDIENTES"_s}) {
        const QString vieja = tabla == u"ARECHAZO" ? u"RSOCIALREC"_s : u"RSOCIAL"_s;
        QVERIFY(CrearConFila(tabla, u"UUID varchar(100); "_s + vieja + u" varchar(250)"_s));
    }
    // What keeps a table from being dropped: a view over it on PostgreSQL, a
    // statement still reading it on SQLite.
    std::optional<QSqlQuery> lectura;
    if (Dialecto::De(Principal()).motor() == Motor::PostgreSQL) {
        QVERIFY(Ejecutar(u"CREATE VIEW V_ARECHAZO AS SELECT UUID FROM ARECHAZO"_s));
        QVERIFY(Ejecutar(u"CREATE VIEW V_PPENDIENTES AS SELECT UUID FROM PPENDIENTES"_s));
    } else {
        lectura.emplace(Principal());
        // The cross join is read only up to its first row, leaving the statement open over both
        // tables while the upgrade runs.
        QVERIFY(lectura->exec(u"SELECT a.UUID FROM ARECHAZO a, PPENDIENTES p, ARECHAZO b"_s));
        QVERIFY(lectura->next());
    }

    MensajesGrabadora mensajes;
    // Only the upgrade runs here, and the two refused drops give two critical texts.
    ModCancelacion_Ateb::ActualizarTablasCancelacion();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico),
             (QStringList{u"ZORVATFAM | Ha ocurrio un Error al procesar el Alter Table"_s,
                          u"ZORVATCFDI | Ha ocurrio un Error al procesar el Alter Table"_s}));
    // The open read is released before counting; the row still there shows ARECHAZO was not
    // dropped.
    lectura.reset();
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARECHAZO"_s), 1);
}

KANTELO_PRUEBA(tst_TablasCancelacion)
#include "tst_TablasCancelacion.moc"
