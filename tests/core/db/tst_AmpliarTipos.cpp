/*
 * Tests Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos, the step that widens currency, quantity,
 * amount, tax and text columns, on each engine that BaseDePrueba::Motores lists. Before each data
 * row, init opens a fresh test base, creates the tax and catalog tables, runs the two CFDI 3.3
 * update steps and then resets the BloqueEsquema statement count, in that order. The tests then
 * run the widening and read the column types back through Tipos and TipoDe. They also check that
 * existing rows keep their values, that a second run sends no statement, and that failures produce
 * only the expected critical messages, which MensajesGrabadora records.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Title that every message of the widening must carry; VerificarMensajes checks each recorded
// message against it.
const QString TituloImpuestos = u"ZORVATCFDIR"_s;
// Expected when the block's connection check fails; the disconnected case expects it twice, each
// time followed by MensajeCierre.
const QString MensajeConexion =
    u"Ha ocurrio un Error al procesar la conexion a IMPUESTOS para el Alter Table"_s;
// Reported alone when a tax table that lacks IMPORTE makes a later statement of its block fail.
const QString MensajeCierre = u"Ha ocurrio un Error al procesar el Alter Table"_s;

// The tax and catalog tables of the CFDI 3.3 catalog step that the widening
// alters, with the types they are created with.
void CrearTablasDeImpuestos()
{
    // BASE and IMPORTE start as money, so the widening must turn them into decimal(19,6); IMPUESTO
    // at varchar(10) is below the varchar(50) it is widened to.
    const QList<DefColumna> impuestos = {
        {u"SERIE"_s, u"varchar(10)"_s},
        {u"FOLIO"_s, u"int"_s},
        {u"CONTROL"_s, u"int"_s},
        {u"PARTIDA"_s, u"int"_s},
        {u"ARTICULO"_s, u"varchar(25)"_s},
        {u"RETENCIONOTRASLADO"_s, u"varchar(10)"_s},
        {u"BASE"_s, u"money"_s},
        {u"IMPUESTO"_s, u"varchar(10)"_s},
        {u"DESCRIPCIONIMPUESTO"_s, u"varchar(100)"_s},
        {u"TIPOFACTOR"_s, u"varchar(20)"_s},
        {u"TASAOCUOTA"_s, u"decimal(18,6)"_s},
        {u"IMPORTE"_s, u"money"_s},
    };
    // TEMP_IMPUESTOS starts with BASE, TASAOCUOTA and IMPORTE already at decimal(19,6), so by
    // default only its IMPUESTO needs widening; the "temporales con base money" row sets BASE and
    // IMPORTE back to money.
    const QList<DefColumna> temporales = {
        {u"CONTROL"_s, u"int"_s},
        {u"PARTIDA"_s, u"int"_s},
        {u"ARTICULO"_s, u"varchar(25)"_s},
        {u"RETENCIONOTRASLADO"_s, u"varchar(10)"_s},
        {u"BASE"_s, u"decimal(19,6)"_s},
        {u"IMPUESTO"_s, u"varchar(10)"_s},
        {u"DESCRIPCIONIMPUESTO"_s, u"varchar(100)"_s},
        {u"TIPOFACTOR"_s, u"varchar(20)"_s},
        {u"TASAOCUOTA"_s, u"decimal(19,6)"_s},
        {u"IMPORTE"_s, u"decimal(19,6)"_s},
        {u"FOLIO_Temp"_s, u"int"_s},
        {u"QUIEN"_s, u"varchar(20)"_s},
    };
    // Each entry is name, columns and an empty third part; CAT_IMPUESTO.DESCRIPCION at
    // varchar(100) is already wider than the 50 the step sets.
    const QList<DefTabla> tablas = {
        {u"CAT_IMPUESTO"_s, {{u"C_IMPUESTO"_s, u"varchar(10)"_s}, {u"DESCRIPCION"_s, u"varchar(100)"_s}}, {}},
        {u"CAT_TASAOCUOTA"_s,
         {{u"RANGOOFIJO"_s, u"varchar(20)"_s},
          {u"C_TASAOCUOTA_VALORMINIMO"_s, u"varchar(20)"_s},
          {u"C_TASAOCUOTA_VALORMAXIMO"_s, u"decimal(18,6)"_s},
          {u"IMPUESTO"_s, u"varchar(10)"_s},
          {u"FACTOR"_s, u"varchar(10)"_s},
          {u"TRASLADO"_s, u"varchar(10)"_s},
          {u"RETENCION"_s, u"varchar(10)"_s}},
         {}},
        {u"IMPUESTOS"_s, impuestos, {}},
        {u"TEMP_IMPUESTOS"_s, temporales, {}},
        {u"IMPUESTOS_ARTICULOS"_s,
         {{u"PARTIDA"_s, u"int"_s},
          {u"IDARTICULO"_s, u"int"_s},
          {u"ARTICULO"_s, u"varchar(25)"_s},
          {u"RETENCIONOTRASLADO"_s, u"varchar(10)"_s},
          {u"IMPUESTO"_s, u"varchar(10)"_s},
          {u"TIPOFACTOR"_s, u"varchar(20)"_s},
          {u"TASAOCUOTA"_s, u"decimal(18,6)"_s}},
         {}},
    };
    // QVERIFY inside this void helper records the failure and returns only from the helper, so
    // init goes on after a failed creation.
    BloqueEsquema b;
    for (const DefTabla &t : tablas)
        b.CrearTabla(t);
    QVERIFY(!b.HayFallo());
}

// Gives each "TABLA.COLUMNA tipo" the type it had in an older database.
void Preparar(const QStringList &columnas)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    for (const QString &c : columnas) {
        // Splits at the first dot and the first blank: "FACTURAS.MONEDA char(200)" gives dot 8 and
        // blank 15, so table "FACTURAS", column mid(9, 6) = "MONEDA" and type "char(200)".
        const qsizetype punto = c.indexOf(u'.');
        const qsizetype blanco = c.indexOf(u' ');
        const DefColumna columna{c.mid(punto + 1, blanco - punto - 1), c.mid(blanco + 1)};
        // The whole entry is the failure text, so a failing row names the column that could not be
        // set.
        QVERIFY2(Dialecto::De(db).CambiarTipo(db, c.left(punto), columna), qPrintable(c));
    }
}

// Checks title, critical icon and a lone Aceptar button on each message; with no messages it
// checks nothing, so callers compare textos() for the count.
void VerificarMensajes(const MensajesGrabadora &mensajes)
{
    for (const auto &m : mensajes.mensajes()) {
        QCOMPARE(m.titulo, TituloImpuestos);
        QCOMPARE(m.icono, Mensajes::Icono::Critico);
        QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    }
}

} // namespace

// Every slot's data supplies a "motor" column because init fetches it for every test function.
class tst_AmpliarTipos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void primeraCorrida_data() { AgregarMotores(); }
    void primeraCorrida();
    void pruebaDelBloque_data();
    void pruebaDelBloque();
    void avisos_data();
    void avisos();

private:
    // Test base that init opens for each data row and cleanup clears.
    BaseDePrueba m_base;
};

void tst_AmpliarTipos::init()
{
    QFETCH(QString, motor);
    // Opens a fresh copy of the test base for this engine before the tables are added.
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    CrearTablasDeImpuestos();
    // The steps that run before the widening at every start add the tax
    // totals it alters.
    Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33();
    Mod_Tablas_Catalogos_33::ActualizarCamposCotizaciones();
    // Restarts the count after setup, so the creation and update statements are not counted when
    // primeraCorrida checks the second run.
    BloqueEsquema::ReiniciarCuenta();
}

void tst_AmpliarTipos::primeraCorrida()
{
    // Longer than 50 characters, so it survives intact only because CAT_IMPUESTO.DESCRIPCION keeps
    // varchar(100).
    const QString descripcionLarga =
        u"Impuesto especial sobre produccion y servicios de bebidas saborizadas"_s;
    QVERIFY(descripcionLarga.size() > 50);
    // Amounts with four decimals: 2.5 × 10.1234 − 0.5 = 24.8085, and the tax 24.8085 × 0.16 =
    // 3.96936 is stored as 3.9694; the same numbers must match exactly after the widening.
    QVERIFY(Ejecutar(
        u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, MONEDA, TOTAL) VALUES ('MATRIZ', 'A', 7, 'MXN', 116)"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DETFAC (FOLIO, SERIE, PARTIDA, CANTIDAD, PRECIO, DESCUENTOART, IMPORTE) "
                     "VALUES (7, 'A', 1, 2.5, 10.1234, 0.5, 24.8085)"_s));
    QVERIFY(Ejecutar(
        u"INSERT INTO IMPUESTOS (SERIE, FOLIO, BASE, IMPUESTO, IMPORTE) VALUES ('A', 7, 24.8085, '002', 3.9694)"_s));
    // 9000 characters whose full length is read back once CADENAORIG is varchar(max).
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (7, 'A', ?)"_s,
                     {QString(9000, u'|')}));
    QVERIFY(Ejecutar(u"INSERT INTO CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION) VALUES ('003', ?)"_s,
                     {descripcionLarga}));

    // Records the messages shown from here on; an empty list means no block of the step reported a
    // failure.
    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos();
    QCOMPARE(mensajes.textos(), QStringList());

    const QStringList encabezados = {u"FACTURAS"_s, u"NOTASCRED"_s, u"NOTASDESC"_s, u"NOTASCARGO"_s};
    const QStringList lineas = {u"DETFAC"_s, u"DETNCARGO"_s, u"DETNCRED"_s, u"DETNDESC"_s, u"DETCOT"_s};
    const QStringList impuestos = {u"IMPUESTOS"_s, u"TEMP_IMPUESTOS"_s};
    // Each triple is expanded into "TABLA.COLUMNA=tipo" entries; Tipos returns the same entries
    // with the types actually read, so the QCOMPARE shows each column that differs.
    const QStringList declaradas = TiposEsperados({
        {encabezados + QStringList{u"COTIZACIONES"_s}, {u"MONEDA"_s}, u"varchar(200)"_s},
        {lineas, {u"CANTIDAD"_s, u"PRECIO"_s, u"DESCUENTOART"_s, u"IMPORTE"_s}, u"decimal(19,6)"_s},
        {impuestos, {u"BASE"_s, u"IMPORTE"_s}, u"decimal(19,6)"_s},
        {encabezados + QStringList{u"COTIZACIONES"_s},
         {u"TOTALIMPUESTOSTRASLADADOS"_s, u"TOTALIMPUESTOSRETENIDOS"_s},
         u"decimal(19,6)"_s},
        {{u"DATOSELECTRONICA"_s}, {u"CADENAORIG"_s}, u"varchar(max)"_s},
        {impuestos + QStringList{u"IMPUESTOS_ARTICULOS"_s, u"CAT_TASAOCUOTA"_s},
         {u"IMPUESTO"_s},
         u"varchar(50)"_s},
        // Declared wider than the widening's 50: never narrowed.
        {{u"CAT_IMPUESTO"_s}, {u"DESCRIPCION"_s}, u"varchar(100)"_s},
    });
    QCOMPARE(Tipos(declaradas), declaradas);

    // The rows survive with their values, and the new types hold six places.
    QCOMPARE(
        ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE FOLIO = 7 AND MONEDA = 'MXN' AND TOTAL = 116"_s),
        1);
    QCOMPARE(
        ValorEntero(u"SELECT COUNT(*) FROM DETFAC WHERE FOLIO = 7 AND CANTIDAD = 2.5 AND PRECIO = 10.1234 "
                    "AND DESCUENTOART = 0.5 AND IMPORTE = 24.8085"_s),
        1);
    QCOMPARE(ValorEntero(
                 u"SELECT COUNT(*) FROM IMPUESTOS WHERE FOLIO = 7 AND BASE = 24.8085 AND IMPORTE = 3.9694"_s),
             1);
    QCOMPARE(ValorEntero(u"SELECT LENGTH(CADENAORIG) FROM DATOSELECTRONICA WHERE FOLIO = 7"_s), 9000);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CAT_IMPUESTO WHERE DESCRIPCION = ?"_s, {descripcionLarga}),
             1);
    // Six decimal places round-trip only if PRECIO and CANTIDAD now hold six places; values are
    // read through toString() so the compared number does not depend on the QVariant type the
    // driver returns.
    QVERIFY(Ejecutar(u"UPDATE DETFAC SET PRECIO = ?, CANTIDAD = ? WHERE FOLIO = 7"_s, {10.123456, 1.000001}));
    Consulta linea(u"SELECT PRECIO, CANTIDAD FROM DETFAC WHERE FOLIO = 7"_s);
    QVERIFY(linea.Ejecutar() && linea.Siguiente());
    QCOMPARE(linea.Valor(0).toString().toDouble(), 10.123456);
    QCOMPARE(linea.Valor(1).toString().toDouble(), 1.000001);

    // The widened and the already final columns are left alone from now on.
    BloqueEsquema::ReiniciarCuenta();
    Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos();
    // Zero statements means each column was probed and found at or past its final type, so
    // repeating the step at every start costs only probes.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_AmpliarTipos::pruebaDelBloque_data()
{
    QTest::addColumn<QString>("motor");
    // "TABLA.COLUMNA tipo": an older database's type before the step.
    QTest::addColumn<QStringList>("antes");
    // "TABLA.COLUMNA=tipo" after the step.
    QTest::addColumn<QStringList>("despues");

    for (const QString &motor : BaseDePrueba::Motores()) {
        // Any type on FACTURAS.MONEDA other than its created one, here char(200) or varchar(4),
        // leaves FACTURAS and the other headers unchanged: NOTASCRED and NOTASCARGO stay char(4).
        QTest::newRow(NombreFila(motor, "moneda de factura char ancho"))
            << motor << QStringList{u"FACTURAS.MONEDA char(200)"_s}
            << QStringList{u"FACTURAS.MONEDA=char(200)"_s, u"NOTASCRED.MONEDA=char(4)"_s};
        QTest::newRow(NombreFila(motor, "moneda de factura varchar"))
            << motor << QStringList{u"FACTURAS.MONEDA varchar(4)"_s}
            << QStringList{u"FACTURAS.MONEDA=varchar(4)"_s, u"NOTASCARGO.MONEDA=char(4)"_s};
        // DETFAC.CANTIDAD at decimal(28,6), numeric(18,5) or money leaves the other line tables at
        // decimal(18,5); int widens them all to decimal(19,6), yet a wider DETCOT.CANTIDAD of
        // decimal(28,8) is kept.
        QTest::newRow(NombreFila(motor, "cantidad decimal 28,6"))
            << motor << QStringList{u"DETFAC.CANTIDAD decimal(28,6)"_s}
            << QStringList{u"DETFAC.CANTIDAD=decimal(28,6)"_s, u"DETCOT.CANTIDAD=decimal(18,5)"_s};
        QTest::newRow(NombreFila(motor, "cantidad numeric"))
            << motor << QStringList{u"DETFAC.CANTIDAD numeric(18,5)"_s}
            << QStringList{u"DETFAC.CANTIDAD=numeric(18,5)"_s, u"DETNCRED.CANTIDAD=decimal(18,5)"_s};
        QTest::newRow(NombreFila(motor, "cantidad money"))
            << motor << QStringList{u"DETFAC.CANTIDAD money"_s}
            << QStringList{u"DETFAC.CANTIDAD=money"_s, u"DETNDESC.CANTIDAD=decimal(18,5)"_s};
        QTest::newRow(NombreFila(motor, "cantidad int"))
            << motor << QStringList{u"DETFAC.CANTIDAD int"_s, u"DETCOT.CANTIDAD int"_s}
            << QStringList{u"DETFAC.CANTIDAD=decimal(19,6)"_s, u"DETNCARGO.CANTIDAD=decimal(19,6)"_s,
                           u"DETCOT.CANTIDAD=decimal(19,6)"_s};
        QTest::newRow(NombreFila(motor, "cantidad de cotizacion mas ancha"))
            << motor << QStringList{u"DETCOT.CANTIDAD decimal(28,8)"_s}
            << QStringList{u"DETFAC.CANTIDAD=decimal(19,6)"_s, u"DETCOT.CANTIDAD=decimal(28,8)"_s};
        QTest::newRow(NombreFila(motor, "precio ya decimal"))
            << motor << QStringList{u"DETFAC.PRECIO decimal(19,6)"_s}
            << QStringList{u"DETFAC.PRECIO=decimal(19,6)"_s, u"DETCOT.PRECIO=money"_s,
                           u"DETCOT.IMPORTE=decimal(19,6)"_s};
        // BASE decides the tax table: with IMPORTE already decimal BASE is still widened, but with
        // BASE decimal IMPORTE stays money.
        QTest::newRow(NombreFila(motor, "base money importe ya decimal"))
            << motor << QStringList{u"IMPUESTOS.IMPORTE decimal(19,6)"_s}
            << QStringList{u"IMPUESTOS.BASE=decimal(19,6)"_s, u"IMPUESTOS.IMPORTE=decimal(19,6)"_s};
        QTest::newRow(NombreFila(motor, "base decimal importe money"))
            << motor << QStringList{u"IMPUESTOS.BASE decimal(19,6)"_s}
            << QStringList{u"IMPUESTOS.BASE=decimal(19,6)"_s, u"IMPUESTOS.IMPORTE=money"_s};
        QTest::newRow(NombreFila(motor, "temporales con base money"))
            << motor << QStringList{u"TEMP_IMPUESTOS.BASE money"_s, u"TEMP_IMPUESTOS.IMPORTE money"_s}
            << QStringList{u"TEMP_IMPUESTOS.BASE=decimal(19,6)"_s, u"TEMP_IMPUESTOS.IMPORTE=decimal(19,6)"_s};
        QTest::newRow(NombreFila(motor, "totales con dos decimales"))
            << motor
            << QStringList{u"FACTURAS.TOTALIMPUESTOSTRASLADADOS decimal(18,2)"_s,
                           u"COTIZACIONES.TOTALIMPUESTOSRETENIDOS decimal(18,2)"_s}
            << QStringList{u"FACTURAS.TOTALIMPUESTOSTRASLADADOS=decimal(19,6)"_s,
                           u"COTIZACIONES.TOTALIMPUESTOSRETENIDOS=decimal(19,6)"_s};
        QTest::newRow(NombreFila(motor, "tipo de cambio money"))
            << motor
            << QStringList{u"FACTURAS.TIPOCAMBIO money"_s, u"NOTASCARGO.TIPOCAMBIO money"_s,
                           u"COTIZACIONES.TIPOCAMBIO money"_s}
            << QStringList{u"FACTURAS.TIPOCAMBIO=decimal(19,6)"_s, u"NOTASCARGO.TIPOCAMBIO=decimal(19,6)"_s,
                           u"COTIZACIONES.TIPOCAMBIO=decimal(19,6)"_s, u"NOTASCRED.TIPOCAMBIO=decimal(19,6)"_s};
        // An IMPUESTO of varchar(50) or varchar(max) on CAT_TASAOCUOTA leaves IMPUESTOS and
        // IMPUESTOS_ARTICULOS at varchar(10).
        QTest::newRow(NombreFila(motor, "impuesto del catalogo ya en 50"))
            << motor << QStringList{u"CAT_TASAOCUOTA.IMPUESTO varchar(50)"_s}
            << QStringList{u"CAT_TASAOCUOTA.IMPUESTO=varchar(50)"_s, u"IMPUESTOS.IMPUESTO=varchar(10)"_s};
        QTest::newRow(NombreFila(motor, "impuesto del catalogo max"))
            << motor << QStringList{u"CAT_TASAOCUOTA.IMPUESTO varchar(max)"_s}
            << QStringList{u"CAT_TASAOCUOTA.IMPUESTO=varchar(max)"_s,
                           u"IMPUESTOS_ARTICULOS.IMPUESTO=varchar(10)"_s};
        QTest::newRow(NombreFila(motor, "descripcion del impuesto corta"))
            << motor << QStringList{u"CAT_IMPUESTO.DESCRIPCION varchar(20)"_s}
            << QStringList{u"CAT_IMPUESTO.DESCRIPCION=varchar(50)"_s,
                           u"CAT_TASAOCUOTA.IMPUESTO=varchar(50)"_s};
    }
}

void tst_AmpliarTipos::pruebaDelBloque()
{
    QFETCH(QStringList, antes);
    QFETCH(QStringList, despues);
    // Each row sets the older types, runs the step once and compares only the columns it lists.
    Preparar(antes);
    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos();
    QCOMPARE(Tipos(despues), despues);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_AmpliarTipos::avisos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("textos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A closed main connection makes two blocks fail, each with its connection message and
        // then its closing message.
        QTest::newRow(NombreFila(motor, "sin conexion"))
            << motor << u"sin conexion"_s
            << QStringList{MensajeConexion, MensajeCierre, MensajeConexion, MensajeCierre};
        QTest::newRow(NombreFila(motor, "IMPUESTOS sin IMPORTE"))
            << motor << u"IMPUESTOS"_s << QStringList{MensajeCierre};
        QTest::newRow(NombreFila(motor, "TEMP_IMPUESTOS sin IMPORTE"))
            << motor << u"TEMP_IMPUESTOS"_s << QStringList{MensajeCierre};
    }
}

void tst_AmpliarTipos::avisos()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, textos);
    if (caso == u"sin conexion") {
        // Every later query on the main connection then fails, including the probes of the step.
        ModEstandar::ConexionPrincipal().close();
    } else {
        // A tax table whose BASE is still money but that lacks IMPORTE: the
        // second widening of its block fails.
        QVERIFY(Ejecutar(u"DROP TABLE "_s + caso));
        // Recreated with only BASE and IMPUESTO; BASE at money makes the block start widening.
        BloqueEsquema b;
        b.CrearTabla({caso, {{u"BASE"_s, u"money"_s}, {u"IMPUESTO"_s, u"varchar(10)"_s}}, {}});
        QVERIFY(!b.HayFallo());
    }
    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos();
    QCOMPARE(mensajes.textos(), textos);
    VerificarMensajes(mensajes);
    if (caso != u"sin conexion")
        QCOMPARE(TipoDe(caso, u"BASE"_s), u"decimal(19,6)"_s);
}

KANTELO_PRUEBA(tst_AmpliarTipos)
#include "tst_AmpliarTipos.moc"
