/*
 * Checks the three schema-update steps of Mod_Tablas_Catalogos_33 on every engine BaseDePrueba
 * offers. Each data row gets a freshly opened database from init, and the test then shapes an
 * older schema: it creates temporary tables, gives chosen columns an earlier type and drops whole
 * tables. After that it runs the steps and compares three things: the column types read back, the
 * notices MensajesGrabadora recorded, and the count of statements BloqueEsquema sent. Rows
 * inserted before the steps show that existing data survives the changes.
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

// The one notice text the tests expect. It is also the text of the notices counted when the
// ARTICULOS blocks fail, not only the USUARIOS one.
const QString MensajeUsuarios = u"Ha ocurrio un Error al procesar el Alter Table para USUARIOS"_s;

// The capture's tax and customs tables as the catalog step creates them;
// the older form lacks the capture number and the user.
void CrearTablasTemporales(bool conCaptura)
{
    QList<DefColumna> impuestos = {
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
    };
    QList<DefColumna> aduanales = {
        {u"FOLIO"_s, u"int"_s},
        {u"SERIE"_s, u"varchar(50)"_s},
        {u"ARTICULO"_s, u"varchar(25)"_s},
        {u"NOPEDIMENTO"_s, u"varchar(30)"_s},
        {u"FECHAPEDIMENTO"_s, u"varchar(30)"_s},
        {u"ADUANA"_s, u"varchar(200)"_s},
        {u"PATENTE"_s, u"varchar(200)"_s},
        {u"CONTROL"_s, u"int"_s},
        {u"PARTIDA"_s, u"int"_s},
        {u"NOPEDIMENTOCONCATENADO"_s, u"varchar(200)"_s},
    };
    if (conCaptura) {
        const QList<DefColumna> captura = {{u"FOLIO_Temp"_s, u"int"_s}, {u"QUIEN"_s, u"varchar(20)"_s}};
        impuestos += captura;
        aduanales += captura;
    }
    BloqueEsquema b;
    b.CrearTabla({u"TEMP_IMPUESTOS"_s, impuestos, {}});
    b.CrearTabla({u"TEMP_DATOSADUANALES"_s, aduanales, {}});
    QVERIFY(!b.HayFallo());
}

// Gives a column the type it had in an older database: changes it when it
// is there, adds it when it is not.
void Preparar(const QString &tablaColumna, const QString &tipo)
{
    const QStringList partes = tablaColumna.split(u'.');
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    // The column is probed first because changing a type needs the column to exist. For example,
    // "NOTASDESC.FORMAPAGO" probes table NOTASDESC for column FORMAPAGO.
    if (dialecto.ProbarColumna(db, partes.at(0), partes.at(1)).existe) {
        QVERIFY(dialecto.CambiarTipo(db, partes.at(0), {partes.at(1), tipo}));
    } else {
        BloqueEsquema b;
        b.AgregarColumna(partes.at(0), partes.at(1), tipo);
        QVERIFY(!b.HayFallo());
    }
}

// Runs the three steps in this fixed order. Each test that counts notices or statements counts the
// work of all three together.
void CorrerPasos()
{
    Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33();
    Mod_Tablas_Catalogos_33::ActualizarCamposCotizaciones();
    Mod_Tablas_Catalogos_33::ActualizarCamposRegistros();
}

} // namespace

// Every slot with a _data function runs once per engine row. Because init fetches the "motor"
// column, every _data function here must add that column first.
class tst_CamposCfdi33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void primeraCorrida_data();
    void primeraCorrida();
    void casosDeBloque_data();
    void casosDeBloque();
    void sondaFallida_data() { AgregarMotores(); }
    void sondaFallida();
    void tasasConDecimales_data();
    void tasasConDecimales();

private:
    // Prepared and opened in init for each data row, and cleared in cleanup, so no row sees
    // another row's tables.
    BaseDePrueba m_base;
};

void tst_CamposCfdi33::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Sets the statement count to zero so that the count read later in a row includes only that
    // row's work.
    BloqueEsquema::ReiniciarCuenta();
}

void tst_CamposCfdi33::primeraCorrida_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conCaptura");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "temporales actuales")) << motor << true;
        QTest::newRow(NombreFila(motor, "temporales sin captura")) << motor << false;
    }
}

void tst_CamposCfdi33::primeraCorrida()
{
    QFETCH(bool, conCaptura);
    // With conCaptura false, the temporary tables lack FOLIO_Temp and QUIEN. The expected types
    // below still list both, so the steps must add them.
    CrearTablasTemporales(conCaptura);
    QVERIFY(Ejecutar(
        u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, MONEDA, TOTAL) VALUES ('MATRIZ', 'A', 7, 'MXN', 116)"_s));
    QVERIFY(Ejecutar(
        u"INSERT INTO COTIZACIONES (SUCURSAL, SERIE, FOLIO, MONEDA) VALUES ('MATRIZ', 'C', 3, 'USD')"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DETREGISTROS (FOLIO, PARTIDA, ARTICULO) VALUES (5, 1, 'A-1')"_s));
    QVERIFY(Ejecutar(u"INSERT INTO TEMP_IMPUESTOS (CONTROL, PARTIDA, IMPUESTO) VALUES (1, 1, 'IVA')"_s));

    MensajesGrabadora mensajes;
    CorrerPasos();
    // A database built only from the initial schema must raise no notice.
    QCOMPARE(mensajes.textos(), QStringList());

    // Tables, columns and their types as the schema declares them.
    const QStringList encabezados = {u"FACTURAS"_s, u"NOTASCRED"_s, u"NOTASDESC"_s, u"NOTASCARGO"_s,
                                     u"COTIZACIONES"_s};
    const QStringList lineas = {u"DETFAC"_s, u"DETNCRED"_s, u"DETNDESC"_s, u"DETNCARGO"_s, u"DETCOT"_s};
    const QStringList temporales = {u"TEMP_IMPUESTOS"_s, u"TEMP_DATOSADUANALES"_s};
    // TiposEsperados spreads each triple over every table and column it names. The encabezados
    // FORMAPAGO triple alone yields five entries, one per header table.
    const QStringList declaradas = TiposEsperados({
        {{u"USUARIOS"_s}, {u"PIMPORTACAT"_s}, u"int"_s},
        {{u"ARTICULOS"_s}, {u"CLAVEPRODSERV"_s, u"CLAVEUNIDAD"_s}, u"varchar(200)"_s},
        {encabezados, {u"FORMAPAGO"_s}, u"varchar(200)"_s},
        {encabezados, {u"TIPODECOMPROBANTE"_s, u"NUMREGIDTRIB"_s}, u"varchar(50)"_s},
        {encabezados, {u"CONFIRMACION"_s, u"RESIDENCIAFISCAL"_s}, u"varchar(100)"_s},
        {encabezados, {u"COMP_RELACIONADOS"_s}, u"int"_s},
        {encabezados, {u"USOCFDI"_s}, u"varchar(500)"_s},
        {encabezados, {u"TOTALIMPUESTOSTRASLADADOS"_s, u"TOTALIMPUESTOSRETENIDOS"_s}, u"decimal(19,6)"_s},
        {{u"COTIZACIONES"_s}, {u"ADDENDA"_s, u"COMPLEMENTO"_s}, u"varchar(20)"_s},
        {{u"COTIZACIONES"_s}, {u"MONEDA"_s}, u"varchar(200)"_s},
        {lineas, {u"CLAVEPRODSERV"_s, u"CLAVEUNIDAD"_s, u"CLAVEPREDIAL"_s}, u"varchar(200)"_s},
        {lineas, {u"CONTROL"_s}, u"int"_s},
        {{u"DATOSADUANALES"_s}, {u"PATENTE"_s, u"NOPEDIMENTOCONCATENADO"_s}, u"varchar(200)"_s},
        {{u"DATOSADUANALES"_s}, {u"CONTROL"_s, u"PARTIDA"_s}, u"int"_s},
        {{u"SUCURSALES"_s}, {u"SERIEPAGO"_s}, u"varchar(10)"_s},
        {{u"SUCURSALES"_s}, {u"RUTAPAG"_s}, u"varchar(200)"_s},
        {temporales, {u"FOLIO_Temp"_s}, u"int"_s},
        {temporales, {u"QUIEN"_s}, u"varchar(20)"_s},
        {{u"DETREGISTROS"_s}, {u"IMPUESTOIEPS"_s, u"IMPUESTOISR"_s}, u"decimal(19,6)"_s},
    });
    // Each declared column must now exist with exactly the declared type.
    QCOMPARE(Tipos(declaradas), declaradas);

    // Rows saved before keep their values and hold NULL in the new columns.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE FOLIO = 7 AND MONEDA = 'MXN' AND TOTAL = 116 "
                         "AND FORMAPAGO IS NULL AND USOCFDI IS NULL AND TOTALIMPUESTOSRETENIDOS IS NULL"_s),
             1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COTIZACIONES WHERE FOLIO = 3 AND MONEDA = 'USD' "
                         "AND FORMAPAGO IS NULL AND COMPLEMENTO IS NULL"_s),
             1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETREGISTROS WHERE FOLIO = 5 AND IMPUESTOIEPS IS NULL "
                         "AND IMPUESTOISR IS NULL"_s),
             1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE IMPUESTO = 'IVA' AND FOLIO_TEMP IS NULL "
                         "AND QUIEN IS NULL"_s),
             1);

    // A current database costs only the probes.
    BloqueEsquema::ReiniciarCuenta();
    CorrerPasos();
    // A second run over the now current database must send no statement to the server.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_CamposCfdi33::casosDeBloque_data()
{
    QTest::addColumn<QString>("motor");
    // "TABLA.COLUMNA tipo": the column's type before the steps run.
    QTest::addColumn<QStringList>("antes");
    // Tables dropped after the columns are prepared, so the steps meet a missing table.
    QTest::addColumn<QStringList>("sinTabla");
    // "TABLA.COLUMNA=tipo" after the steps, an empty type for a missing column.
    QTest::addColumn<QStringList>("despues");
    QTest::addColumn<int>("avisos");

    for (const QString &motor : BaseDePrueba::Motores()) {
        // A note that already has FORMAPAGO keeps its narrower varchar(30), while the other header
        // tables get varchar(200).
        QTest::newRow(NombreFila(motor, "una nota ya tiene la columna"))
            << motor << QStringList{u"NOTASDESC.FORMAPAGO varchar(30)"_s} << QStringList()
            << QStringList{u"FACTURAS.FORMAPAGO=varchar(200)"_s, u"NOTASCRED.FORMAPAGO=varchar(200)"_s,
                           u"NOTASDESC.FORMAPAGO=varchar(30)"_s, u"NOTASCARGO.FORMAPAGO=varchar(200)"_s}
            << 0;
        // Once FACTURAS.FORMAPAGO and DETFAC.CONTROL exist, the notes and their lines get neither
        // column. NOTASDESC.USOCFDI is still added, so only that block is skipped.
        QTest::newRow(NombreFila(motor, "solo se sondea la factura"))
            << motor << QStringList{u"FACTURAS.FORMAPAGO VARCHAR(200)"_s, u"DETFAC.CONTROL INT"_s}
            << QStringList()
            << QStringList{u"NOTASDESC.FORMAPAGO="_s, u"NOTASCRED.FORMAPAGO="_s, u"DETNCRED.CONTROL="_s,
                           u"NOTASDESC.USOCFDI=varchar(500)"_s}
            << 0;
        QTest::newRow(NombreFila(motor, "falta TEMP_DATOSADUANALES"))
            << motor << QStringList() << QStringList{u"TEMP_DATOSADUANALES"_s}
            << QStringList{u"TEMP_IMPUESTOS.FOLIO_Temp=int"_s, u"TEMP_IMPUESTOS.QUIEN=varchar(20)"_s} << 0;
        QTest::newRow(NombreFila(motor, "cotizacion con FORMAPAGO sin ADDENDA"))
            << motor << QStringList{u"COTIZACIONES.FORMAPAGO VARCHAR(200)"_s} << QStringList()
            << QStringList{u"COTIZACIONES.ADDENDA="_s, u"COTIZACIONES.USOCFDI="_s} << 0;
        QTest::newRow(NombreFila(motor, "cotizacion con USOCFDI sin FORMAPAGO"))
            << motor << QStringList{u"COTIZACIONES.USOCFDI VARCHAR(500)"_s} << QStringList()
            << QStringList{u"COTIZACIONES.FORMAPAGO=varchar(200)"_s, u"COTIZACIONES.USOCFDI=varchar(500)"_s,
                           u"COTIZACIONES.TOTALIMPUESTOSRETENIDOS=decimal(19,6)"_s,
                           u"COTIZACIONES.COMPLEMENTO=varchar(20)"_s}
            << 0;
        // An existing MONEDA keeps its type whether it is narrow varchar(3) or wide char(250).
        QTest::newRow(NombreFila(motor, "moneda de cotizacion varchar"))
            << motor << QStringList{u"COTIZACIONES.MONEDA varchar(3)"_s} << QStringList()
            << QStringList{u"COTIZACIONES.MONEDA=varchar(3)"_s} << 0;
        QTest::newRow(NombreFila(motor, "moneda de cotizacion char ancho"))
            << motor << QStringList{u"COTIZACIONES.MONEDA char(250)"_s} << QStringList()
            << QStringList{u"COTIZACIONES.MONEDA=char(250)"_s} << 0;
        QTest::newRow(NombreFila(motor, "tasas de compra sin decimales"))
            << motor
            << QStringList{u"DETREGISTROS.IMPUESTOIEPS DECIMAL"_s, u"DETREGISTROS.IMPUESTOISR DECIMAL"_s}
            << QStringList()
            << QStringList{u"DETREGISTROS.IMPUESTOIEPS=decimal(19,6)"_s,
                           u"DETREGISTROS.IMPUESTOISR=decimal(19,6)"_s}
            << 0;
        // Losing USUARIOS costs one notice, and the ARTICULOS columns are still added.
        QTest::newRow(NombreFila(motor, "falla el bloque de USUARIOS"))
            << motor << QStringList() << QStringList{u"USUARIOS"_s}
            << QStringList{u"ARTICULOS.CLAVEPRODSERV=varchar(200)"_s, u"ARTICULOS.CLAVEUNIDAD=varchar(200)"_s}
            << 1;
        // Losing ARTICULOS gives two notices with the USUARIOS text, and USUARIOS.PIMPORTACAT is
        // still added.
        QTest::newRow(NombreFila(motor, "fallan los bloques de ARTICULOS"))
            << motor << QStringList() << QStringList{u"ARTICULOS"_s}
            << QStringList{u"USUARIOS.PIMPORTACAT=int"_s} << 2;
        // A failed note block raises no notice, and the other header tables still get their
        // columns.
        QTest::newRow(NombreFila(motor, "falla una nota sin aviso"))
            << motor << QStringList() << QStringList{u"NOTASDESC"_s}
            << QStringList{u"FACTURAS.USOCFDI=varchar(500)"_s, u"NOTASCARGO.USOCFDI=varchar(500)"_s,
                           u"NOTASCARGO.TOTALIMPUESTOSRETENIDOS=decimal(19,6)"_s}
            << 0;
    }
}

void tst_CamposCfdi33::casosDeBloque()
{
    QFETCH(QStringList, antes);
    QFETCH(QStringList, sinTabla);
    QFETCH(QStringList, despues);
    QFETCH(int, avisos);

    // Every case starts from the temporary tables without the capture columns.
    CrearTablasTemporales(false);
    for (const QString &a : antes) {
        // The text splits at the first space. For example, "COTIZACIONES.MONEDA char(250)" gives
        // the column "COTIZACIONES.MONEDA" and the type "char(250)".
        const qsizetype blanco = a.indexOf(u' ');
        Preparar(a.left(blanco), a.mid(blanco + 1));
    }
    // Dropping comes after the columns are prepared, so a case can both change columns and remove
    // a table.
    for (const QString &tabla : sinTabla)
        QVERIFY(Ejecutar(u"DROP TABLE "_s + tabla));

    MensajesGrabadora mensajes;
    CorrerPasos();

    QStringList columnas;
    for (const QString &d : despues)
        columnas << d.section(u'=', 0, 0);
    QCOMPARE(Tipos(columnas), despues);
    // Builds a list of `avisos` copies of the same text: for example, 2 gives two identical
    // entries.
    QCOMPARE(mensajes.textos(), QStringList(avisos, MensajeUsuarios));
    // Every recorded notice, whatever block raised it, must carry the same title, a critical icon
    // and only an accept button.
    for (const auto &m : mensajes.mensajes()) {
        QCOMPARE(m.titulo, u"ZORVATCFDI"_s);
        QCOMPARE(m.icono, Mensajes::Icono::Critico);
        QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    }
}

void tst_CamposCfdi33::sondaFallida()
{
    MensajesGrabadora mensajes;
    // Closing the main connection makes every probe and statement of the steps fail.
    ModEstandar::ConexionPrincipal().close();
    CorrerPasos();
    // Only the three user and article blocks report; the step goes on past each.
    QCOMPARE(mensajes.textos(), QStringList(3, MensajeUsuarios));
    for (const auto &m : mensajes.mensajes()) {
        QCOMPARE(m.titulo, u"ZORVATCFDI"_s);
        QCOMPARE(m.icono, Mensajes::Icono::Critico);
        QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    }
}

void tst_CamposCfdi33::tasasConDecimales_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("sinDecimales");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "columnas nuevas")) << motor << false;
        QTest::newRow(NombreFila(motor, "columnas sin decimales")) << motor << true;
    }
}

void tst_CamposCfdi33::tasasConDecimales()
{
    QFETCH(bool, sinDecimales);
    // Gives both rate columns a bare DECIMAL type and stores the whole numbers 8 and 10 before the
    // step widens the columns.
    if (sinDecimales) {
        Preparar(u"DETREGISTROS.IMPUESTOIEPS"_s, u"DECIMAL"_s);
        Preparar(u"DETREGISTROS.IMPUESTOISR"_s, u"DECIMAL"_s);
        QVERIFY(Ejecutar(
            u"INSERT INTO DETREGISTROS (FOLIO, PARTIDA, IMPUESTOIEPS, IMPUESTOISR) VALUES (1, 1, 8, 10)"_s));
    }
    // Only the purchase-records step runs, since it alone touches DETREGISTROS.
    Mod_Tablas_Catalogos_33::ActualizarCamposRegistros();
    QVERIFY(Ejecutar(
        u"INSERT INTO DETREGISTROS (FOLIO, PARTIDA, IMPUESTOIEPS, IMPUESTOISR) VALUES (2, 1, ?, ?)"_s,
        {26.5, 1.25}));

    Consulta q(u"SELECT FOLIO, IMPUESTOIEPS, IMPUESTOISR FROM DETREGISTROS ORDER BY FOLIO"_s);
    QVERIFY(q.Ejecutar());
    QStringList filas;
    while (q.Siguiente())
        filas << q.Valor(0).toString() + u'|' + QString::number(q.Valor(1).toDouble()) + u'|' +
                     QString::number(q.Valor(2).toDouble());
    const QStringList nueva = {u"2|26.5|1.25"_s};
    // After the change, the new row keeps its fractional rates 26.5 and 1.25. In the older layout,
    // row 1 also keeps 8 and 10 and sorts first by FOLIO.
    QCOMPARE(filas, sinDecimales ? QStringList{u"1|8|10"_s} + nueva : nueva);
}

KANTELO_PRUEBA(tst_CamposCfdi33)
#include "tst_CamposCfdi33.moc"
