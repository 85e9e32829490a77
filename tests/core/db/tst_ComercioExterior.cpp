/*
 * Tests Mod_Tablas_Complemento_CE::CrearTablasComercioExterior on each engine. It should build the
 * foreign-trade tables and the columns it adds to existing tables, and a second run should send
 * nothing. It leaves alone what it finds already there and reports failures as critical messages.
 * init opens a fresh base for the row's engine and resets the schema-block statement count, and
 * cleanup clears the base. Each test creates a MensajesGrabadora before the call, then compares
 * either all recorded texts or only the critical ones.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The thirteen tables as the foreign-trade complement lists them.
// clang-format off
const QList<QPair<QString, QString>> &TablasEsperadas()
{
    // Built once on first call. Each pair is a table name and its columns as "NAME type" entries
    // joined by "; " in table order. Each entry is turned by Esperadas into the list compared with
    // ColumnasDe.
    static const QList<QPair<QString, QString>> tablas = {
        {u"COMERCIOEXTERIOR"_s,
         u"SERIE varchar(10); FOLIO int; VERSION varchar(5); MOTIVOTRASLADO varchar(50); TIPOOPERACION varchar(50); "
         "CLAVEDEPEDIMENTO varchar(50); CERTIFICADOORIGEN varchar(1); NUMEROCERTIFICADOORIGEN varchar(50); "
         "NUMEROEXPORTADORCONFIABLE varchar(50); INCOTERM varchar(50); SUBDIVISION varchar(1); "
         "OBSERVACIONES varchar(300); TIPOCAMBIOUSD decimal(18, 2); TOTALUSD decimal(18, 2); ECURP varchar(20); "
         "ECALLE varchar(100); ENUMEXTERIOR varchar(50); ENUMINTERIOR varchar(50); ECOLONIA varchar(50); "
         "ELOCALIDAD varchar(50); EREFERENCIA varchar(100); EMUNICIPIO varchar(100); EESTADO varchar(50); "
         "EPAIS varchar(50); ECODIGOPOSTAL varchar(50); PNUMREGIDTRIB varchar(50); PRESIDENCIAFISCAL varchar(100); "
         "RNUMREGIDTRIB varchar(50); RCALLE varchar(100); RNUMEROEXTERIOR varchar(50); RNUMEROINTERIOR varchar(50); "
         "RCOLONIA varchar(120); RLOCALIDAD varchar(120); RREFERENCIA varchar(50); RMUNICIPIO varchar(120); "
         "RESTADO varchar(50); RPAIS varchar(50); RCODIGOPOSTAL varchar(12); DNUMREGIDTRIB varchar(50); "
         "DNOMBRE varchar(300); DCALLE varchar(100); DNUMEROEXTERIOR varchar(50); DNUMEROINTERIOR varchar(50); "
         "DCOLONIA varchar(120); DLOCALIDAD varchar(120); DREFERENCIA varchar(50); DMUNICIPIO varchar(120); "
         "DESTADO varchar(50); DPAIS varchar(50); DCODIGOPOSTAL varchar(12)"_s},
        {u"COMERCIOEXTERIORMERCANCIA"_s,
         u"SERIE varchar(10); FOLIO int; PARTIDA int; NOIDENTIFICACION varchar(50); FRACCIONARANCELARIA varchar(50); "
         "CANTIDADADUANA decimal(18, 3); UNIDADADUANA varchar(50); VALORUNITARIOADUANA decimal(18, 2); "
         "VALORDOLARES decimal(18, 2)"_s},
        {u"DESCRIPCIONESESPECIFICAS"_s,
         u"SERIE varchar(10); FOLIO int; PARTIDA int; NOIDENTIFICACION varchar(50); MARCA varchar(50); "
         "MODELO varchar(50); SUBMODELO varchar(50); NUMEROSERIE varchar(50)"_s},
        {u"CAT_CLAVEPEDIMENTO"_s, u"C_CLAVEPEDIMENTO varchar(50); C_DESCRIPCION varchar(1000)"_s},
        {u"CAT_COLONIA"_s, u"CLAVECOLONIA varchar(50); CLAVECP varchar(50); DESCOLONIA varchar(1000)"_s},
        {u"CAT_ESTADOS"_s, u"C_ESTADO varchar(50); C_PAIS varchar(50); C_DESCRIPCION varchar(1000)"_s},
        {u"CAT_FRACCIONARANCELARIA"_s,
         u"C_FRACCIONARANCELARIA varchar(50); C_DESCRIPCION varchar(5000); C_CRITERIO varchar(50); "
         "C_UNIDAD varchar(50); C_IMPUESTO varchar(50); C_EXP varchar(50)"_s},
        {u"CAT_INCOTERM"_s, u"C_INCOTERM varchar(10); DESCRIPCION varchar(500)"_s},
        {u"CAT_LOCALIDAD"_s, u"C_LOCALIDAD varchar(50); C_ESTADO varchar(50); C_DESCRIPCION varchar(1000)"_s},
        {u"CAT_MOTIVOTRASLADO"_s, u"C_MOTIVOTRASLADO varchar(50); C_DESCRIPCION varchar(1000)"_s},
        {u"CAT_MUNICIPIO"_s, u"C_MUNICIPIO varchar(50); C_ESTADO varchar(50); C_DESCRIPCION varchar(5000)"_s},
        {u"CAT_TIPOOPERACION"_s, u"C_TIPOOPERACION varchar(50); C_DESCRIPCION varchar(1000)"_s},
        {u"CAT_UNIDADADUANA"_s, u"C_UNIDADMEDIDA varchar(50); C_DESCRIPCION varchar(100)"_s},
    };
    // Returns a reference to the static list, so every caller sees the same thirteen entries.
    return tablas;
}
// clang-format on

const QStringList ColumnasAgregadas = {
    u"FACTURAS.ADDENDA VARCHAR(20)"_s,      u"NOTASCRED.ADDENDA VARCHAR(20)"_s,
    u"NOTASDESC.ADDENDA VARCHAR(20)"_s,     u"NOTASCARGO.ADDENDA VARCHAR(20)"_s,
    u"FACTURAS.COMPLEMENTO VARCHAR(20)"_s,  u"NOTASCRED.COMPLEMENTO VARCHAR(20)"_s,
    u"NOTASDESC.COMPLEMENTO VARCHAR(20)"_s, u"NOTASCARGO.COMPLEMENTO VARCHAR(20)"_s,
    u"VARSIS.CURP VARCHAR(20)"_s,           u"VARSIS.REFERENCIA VARCHAR(50)"_s,
};

// Carries no source prefix; sondaFallida prepends one per block.
const QString MsgConexion = u"Ha ocurrio un Error al procesar la conexion a MORDAVI para el Create Table"_s;
// Already holds its prefix and is compared as it stands.
const QString MsgCreateTable = u"ZORVATFACF | Ha ocurrio un Error al procesar el Create Table"_s;

} // namespace

// Every test's data supplies a "motor" column, because init fetches it for every row.
class tst_ComercioExterior : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    // AgregarMotores gives one row per engine, carrying only the "motor" column that init reads.
    void baseNueva_data() { AgregarMotores(); }
    void baseNueva();
    void soloDecideLoProbado_data();
    void soloDecideLoProbado();
    void cierreFallido_data();
    void cierreFallido();
    void sondaFallida_data() { AgregarMotores(); }
    void sondaFallida();

private:
    // Shared by all tests; init prepares it per row and cleanup empties it, so no row sees
    // another's tables.
    BaseDePrueba m_base;
};

void tst_ComercioExterior::init()
{
    QFETCH(QString, motor);
    // The true argument asks for a prepared base, which Abrir then opens as the main connection.
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Zeroes the count so that SentenciasEnviadas reflects only statements sent during the test
    // body.
    BloqueEsquema::ReiniciarCuenta();
}

// On an empty base, one call must create every listed table and added column with no message. A
// second call must then send no statement at all.
void tst_ComercioExterior::baseNueva()
{
    MensajesGrabadora mensajes;
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    QCOMPARE(mensajes.textos(), QStringList());
    for (const auto &[tabla, columnas] : TablasEsperadas())
        QCOMPARE(ColumnasDe(tabla), Esperadas(columnas));
    for (const QString &agregada : ColumnasAgregadas) {
        // For "FACTURAS.ADDENDA VARCHAR(20)", tabla is "FACTURAS" and columna is "ADDENDA
        // VARCHAR(20)". The name before the space, "ADDENDA", is looked up, and Esperadas gives
        // its single expected entry.
        const QString tabla = agregada.section(u'.', 0, 0);
        const QString columna = agregada.section(u'.', 1);
        QCOMPARE(ColumnaDe(tabla, columna.section(u' ', 0, 0)), Esperadas(columna).first());
    }

    // Resetting here leaves only the second call's statements in the count checked below.
    BloqueEsquema::ReiniciarCuenta();
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

// Each row prepares one state, runs the step, and inspects one table or column. An empty esperado
// means the table or column must not exist. For example, an existing COMERCIOEXTERIOR stops its
// detail tables from being made, and ADDENDA on FACTURAS keeps NOTASCRED from getting ADDENDA but
// not COMPLEMENTO.
void tst_ComercioExterior::soloDecideLoProbado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna"); // empty: the whole table
    QTest::addColumn<QStringList>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "COMERCIOEXTERIOR sin sus tablas"))
            << motor << u"CREATE TABLE COMERCIOEXTERIOR (SERIE varchar(10))"_s
            << u"COMERCIOEXTERIORMERCANCIA"_s << QString() << QStringList();
        QTest::newRow(NombreFila(motor, "COMERCIOEXTERIOR sin descripciones"))
            << motor << u"CREATE TABLE COMERCIOEXTERIOR (SERIE varchar(10))"_s
            << u"DESCRIPCIONESESPECIFICAS"_s << QString() << QStringList();
        QTest::newRow(NombreFila(motor, "FACTURAS con ADDENDA"))
            << motor << u"ALTER TABLE FACTURAS ADD COLUMN ADDENDA varchar(20)"_s << u"NOTASCRED"_s
            << u"ADDENDA"_s << QStringList();
        QTest::newRow(NombreFila(motor, "FACTURAS con ADDENDA, complemento aparte"))
            << motor << u"ALTER TABLE FACTURAS ADD COLUMN ADDENDA varchar(20)"_s << u"NOTASCRED"_s
            << u"COMPLEMENTO"_s << QStringList{u"COMPLEMENTO varchar(20)"_s};
        // A catalog that already exists keeps its own two columns; none of the expected catalog
        // columns are added.
        QTest::newRow(NombreFila(motor, "catalogo con otras columnas"))
            << motor << u"CREATE TABLE CAT_INCOTERM (CLAVE varchar(3), ORDEN int)"_s << u"CAT_INCOTERM"_s
            << QString() << QStringList{u"CLAVE varchar(3)"_s, u"ORDEN int"_s};
    }
}

void tst_ComercioExterior::soloDecideLoProbado()
{
    QFETCH(QString, preparar);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(QStringList, esperado);
    QVERIFY(Ejecutar(preparar));
    MensajesGrabadora mensajes;
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    QCOMPARE(mensajes.textos(), QStringList());
    // With no column named, the whole table's column list is compared.
    if (columna.isEmpty()) {
        QCOMPARE(ColumnasDe(tabla), esperado);
    } else {
        const QString real = ColumnaDe(tabla, columna);
        // ColumnaDe yields an empty string for an absent column; wrapping it lets absence match an
        // empty esperado.
        QCOMPARE(real.isEmpty() ? QStringList() : QStringList{real}, esperado);
    }
}

// A view under a table's name makes that CREATE fail. esperados lists the critical messages, and
// creada names a later table that must still appear.
void tst_ComercioExterior::cierreFallido_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QString>("creada"); // a table the step still makes
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The complement's block has no closing check: its failure is silent
        // and the tables after it are still made.
        QTest::newRow(NombreFila(motor, "vista COMERCIOEXTERIOR"))
            << motor << u"CREATE VIEW COMERCIOEXTERIOR AS SELECT 1 AS X"_s << QStringList()
            << u"DESCRIPCIONESESPECIFICAS"_s;
        // Unlike the complement's block, a catalog block reports its failed creation, yet the next
        // catalog is still created.
        QTest::newRow(NombreFila(motor, "vista CAT_INCOTERM"))
            << motor << u"CREATE VIEW CAT_INCOTERM AS SELECT 1 AS X"_s << QStringList{MsgCreateTable}
            << u"CAT_UNIDADADUANA"_s;
    }
}

void tst_ComercioExterior::cierreFallido()
{
    QFETCH(QString, preparar);
    QFETCH(QStringList, esperados);
    QFETCH(QString, creada);
    QVERIFY(Ejecutar(preparar));
    MensajesGrabadora mensajes;
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    // Vistos keeps only messages shown with the critical icon, in order.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
    QVERIFY(!ColumnasDe(creada).isEmpty());
}

// The connection is closed after init, so every block fails at its connection check. Ten catalog
// blocks each report two messages, after one message from the complement block: 1 + 10 × 2 = 21
// texts.
void tst_ComercioExterior::sondaFallida()
{
    MensajesGrabadora mensajes;
    ModEstandar::ConexionPrincipal().close();
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    // The complement's own block reports the connection only; each catalog
    // block reports both the connection and the creation that followed.
    QStringList esperados{u"ZORVATCFDI | "_s + MsgConexion};
    for (int i = 0; i < 10; ++i)
        esperados << u"ZORVATFACF | "_s + MsgConexion << MsgCreateTable;
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
}

KANTELO_PRUEBA(tst_ComercioExterior)
#include "tst_ComercioExterior.moc"
