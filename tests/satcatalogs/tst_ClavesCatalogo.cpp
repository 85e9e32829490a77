/*
 * Checks the two catalog lookups on every engine: TraerClaveCatalogo turns a value and a catalog
 * number into a key, and TraerClaveDescripcion turns a table, a field and a value into "key -
 * description". CrearCatalogos builds the tables and a few rows. init rebuilds them only when the
 * engine changes, and reopens the connection when a test has closed it. The tests only read, so
 * all their rows share one database. fallaLlegaAlLlamador closes the connection to see failures
 * reach the caller through ErrorBD.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "satcatalogs/Mod_Consulta_Catalogos_V40_PDF.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The catalogs the lookups read, with the types their tables declare, and a
// few rows of each. The 4.0 catalogs come from their own schema step.
bool CrearCatalogos()
{
    // The declared type that most key columns share.
    const QString clave10 = u"varchar(10)"_s;
    // Each entry is a DefTabla for CrearTablaDePrueba: the table name, its columns with their
    // declared types, and an empty last part.
    const QList<DefTabla> tablas = {
        {u"CAT_FORMAPAGO"_s, {{u"C_FORMAPAGO"_s, clave10}, {u"DESCRIPCION"_s, u"varchar(200)"_s}}, {}},
        {u"CAT_METODOPAGO"_s, {{u"C_METODOPAGO"_s, clave10}, {u"DESCRIPCION"_s, u"varchar(200)"_s}}, {}},
        {u"CAT_MONEDA"_s,
         {{u"C_MONEDA"_s, clave10},
          {u"DESCRIPCION"_s, u"varchar(200)"_s},
          {u"DECIMALES"_s, u"int"_s},
          {u"PORCENTAJEVARIACION"_s, u"int"_s}},
         {}},
        {u"CAT_CLAVEPRODSERV"_s,
         {{u"C_CLAVEPRODSERV"_s, u"varchar(20)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}},
         {}},
        {u"CAT_CLAVEUNIDAD"_s,
         {{u"C_CLAVEUNIDAD"_s, u"varchar(20)"_s}, {u"NOMBRE"_s, u"varchar(200)"_s}},
         {}},
        {u"CAT_TIPODECOMPROBANTE"_s,
         {{u"C_TIPODECOMPROBANTE"_s, clave10},
          {u"DESCRIPCION"_s, u"varchar(50)"_s},
          {u"VALORMAXIMO"_s, u"int"_s},
          {u"VALORMAXIMONDS"_s, u"int"_s}},
         {}},
        {u"CAT_USOCFDI"_s,
         {{u"C_USOCFDI"_s, clave10},
          {u"DESCRIPCION"_s, u"varchar(200)"_s},
          {u"C_REGIMENFISCALRECEPTOR"_s, u"VARCHAR(200)"_s}},
         {}},
        {u"CAT_TIPORELACION"_s, {{u"C_TIPORELACION"_s, clave10}, {u"DESCRIPCION"_s, u"varchar(100)"_s}}, {}},
        {u"CAT_PAIS"_s, {{u"C_PAIS"_s, clave10}, {u"DESCRIPCION"_s, u"varchar(100)"_s}}, {}},
        {u"CAT_CODIGOPOSTAL"_s,
         {{u"C_CODIGOPOSTAL"_s, clave10},
          {u"C_ESTADO"_s, clave10},
          {u"C_MUNICIPIO"_s, clave10},
          {u"C_LOCALIDAD"_s, clave10}},
         {}},
        {u"CAT_REGIMENFISCAL"_s,
         {{u"C_REGIMENFISCAL"_s, clave10}, {u"DESCRIPCION"_s, u"varchar(200)"_s}},
         {}},
    };
    // Stops at the first table that cannot be made, so the QVERIFY in init fails on it.
    for (const DefTabla &tabla : tablas)
        if (!CrearTablaDePrueba(tabla))
            return false;
    // CAT_OBJETOIMP, CAT_PERIODICIDAD, CAT_MESES and CAT_EXPORTACION are filled below but are not
    // in the list above, so this step must make them.
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();

    // Table, key column, description column and rows, in insertion order.
    struct Filas {
        const char16_t *tabla;
        const char16_t *clave;
        const char16_t *descripcion;
        // Pairs of key and description; a default QVariant marks a row that has no key or no
        // description.
        QList<QPair<QVariant, QVariant>> filas;
    };
    // Rows go in in this order, and the repeat cases in the tests rely on it.
    const QList<Filas> datos = {
        {u"CAT_FORMAPAGO",
         u"C_FORMAPAGO",
         u"DESCRIPCION",
         {{u"01"_s, u"Efectivo"_s}, {u"03"_s, u"Transferencia electrónica de fondos"_s}}},
        {u"CAT_METODOPAGO",
         u"C_METODOPAGO",
         u"DESCRIPCION",
         {{u"PUE"_s, u"Pago en una sola exhibición"_s}, {u"PPD"_s, u"Pago en parcialidades o diferido"_s}}},
        {u"CAT_MONEDA",
         u"C_MONEDA",
         u"DESCRIPCION",
         {{u"MXN"_s, u"Peso Mexicano"_s}, {u"USD"_s, u"Dolar americano"_s}}},
        {u"CAT_CLAVEPRODSERV",
         u"C_CLAVEPRODSERV",
         u"DESCRIPCION",
         {{u"84111506"_s, u"Servicios de facturación"_s}}},
        {u"CAT_CLAVEUNIDAD",
         u"C_CLAVEUNIDAD",
         u"NOMBRE",
         {{u"H87"_s, u"Pieza"_s}, {u"E48"_s, u"Unidad de servicio"_s}}},
        {u"CAT_TIPODECOMPROBANTE", u"C_TIPODECOMPROBANTE", u"DESCRIPCION", {{u"I"_s, u"Ingreso"_s}}},
        {u"CAT_USOCFDI", u"C_USOCFDI", u"DESCRIPCION", {{u"G03"_s, u"Gastos en general"_s}}},
        {u"CAT_TIPORELACION",
         u"C_TIPORELACION",
         u"DESCRIPCION",
         {{u"04"_s, u"Sustitución de los CFDI previos"_s}}},
        {u"CAT_PAIS", u"C_PAIS", u"DESCRIPCION", {{u"MEX"_s, u"México"_s}}},
        {u"CAT_CODIGOPOSTAL", u"C_CODIGOPOSTAL", u"C_ESTADO", {{u"06000"_s, u"DIF"_s}}},
        {u"CAT_REGIMENFISCAL",
         u"C_REGIMENFISCAL",
         u"DESCRIPCION",
         {{u"601"_s, u"General de Ley Personas Morales"_s},
          {u"612"_s, u"Personas Físicas con Actividades Empresariales y Profesionales"_s}}},
        // Several rows share a description; one row has no key.
        {u"CAT_OBJETOIMP",
         u"C_OBJETOIMP",
         u"DESCRIPCION",
         {{u"02"_s, u"Sí objeto de impuesto."_s},
          {QVariant(), u"Objeto repetido"_s},
          {u"04"_s, u"Objeto repetido"_s},
          {u"03"_s, u"Objeto repetido"_s},
          {QVariant(), u"Objeto sin clave"_s}}},
        {u"CAT_PERIODICIDAD",
         u"C_PERIODICIDAD",
         u"DESCRIPCION",
         {{u"04"_s, u"Mensual"_s}, {u"05"_s, QVariant()}}},
        // A key loaded twice.
        {u"CAT_MESES", u"C_MESES", u"DESCRIPCION", {{u"01"_s, u"Mes repetido"_s}, {u"01"_s, u"Enero"_s}}},
        {u"CAT_EXPORTACION", u"C_EXPORTACION", u"DESCRIPCION", {{u"01"_s, u"No aplica"_s}}},
    };
    // Key and description are passed as the two values for the statement's placeholders, so
    // accents and apostrophes in them need no quoting.
    for (const Filas &d : datos)
        for (const auto &[clave, descripcion] : d.filas)
            if (!Ejecutar(u"INSERT INTO "_s + QString::fromUtf16(d.tabla) + u" ("_s +
                              QString::fromUtf16(d.clave) + u", "_s + QString::fromUtf16(d.descripcion) +
                              u") VALUES (?, ?)"_s,
                          {clave, descripcion}))
                return false;
    return true;
}

} // namespace

// The lookups only read: one database per engine serves every row.
class tst_ClavesCatalogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Cleaned once after every row, since all rows share the database.
    void cleanupTestCase() { m_base.Limpiar(); }

    // The only data column is the engine, which init fetches for every test.
    void cadaNumeroEsSuCatalogo_data() { AgregarMotores(); }
    void cadaNumeroEsSuCatalogo();
    void traerClaveCatalogo_data();
    void traerClaveCatalogo();
    void traerClaveDescripcion_data();
    void traerClaveDescripcion();
    void fallaLlegaAlLlamador_data() { AgregarMotores(); }
    void fallaLlegaAlLlamador();

private:
    BaseDePrueba m_base;
    // The engine whose catalogs m_base holds now; empty when no finished build is known.
    QString m_motor;
};

void tst_ClavesCatalogo::init()
{
    QFETCH(QString, motor);
    // A new engine means a new database and new catalogs; the same engine reuses what it has.
    if (motor != m_motor) {
        // Cleared first, so if any step below fails, the next row rebuilds instead of trusting a
        // half-made database.
        m_motor.clear();
        USAR_BASE(m_base, motor, true);
        QVERIFY(m_base.Abrir());
        QVERIFY(CrearCatalogos());
        m_motor = motor;
    } else if (!ModEstandar::ConexionAbierta()) {
        QVERIFY(m_base.Abrir());
    }
}

void tst_ClavesCatalogo::cadaNumeroEsSuCatalogo()
{
    // Number, key, description of one row of each catalog (nothing is
    // described in the postal codes, so only their key finds them).
    const QList<std::tuple<int, QString, QString>> catalogos = {
        {0, u"03"_s, u"Transferencia electrónica de fondos"_s},
        {1, u"PPD"_s, u"Pago en parcialidades o diferido"_s},
        {2, u"USD"_s, u"Dolar americano"_s},
        {3, u"84111506"_s, u"Servicios de facturación"_s},
        {4, u"E48"_s, u"Unidad de servicio"_s},
        {5, u"I"_s, u"Ingreso"_s},
        {6, u"G03"_s, u"Gastos en general"_s},
        {7, u"04"_s, u"Sustitución de los CFDI previos"_s},
        {8, u"MEX"_s, u"México"_s},
        {9, u"06000"_s, {}},
        {10, u"612"_s, u"Personas Físicas con Actividades Empresariales y Profesionales"_s},
        {11, u"02"_s, u"Sí objeto de impuesto."_s},
        {12, u"04"_s, u"Mensual"_s},
        {13, u"01"_s, u"Enero"_s},
        {14, u"01"_s, u"No aplica"_s},
    };
    // numero is also the entry's position in the list, so (numero + 1) % size is the next catalog.
    // For 14 it wraps to 0, and "Transferencia electrónica de fondos" must then find nothing in
    // catalog 14. Catalogs 13 and 14 both hold key 01 and are told apart only by their number.
    for (const auto &[numero, clave, descripcion] : catalogos) {
        const QByteArray donde = "catálogo " + QByteArray::number(numero);
        QVERIFY2(Mod_Helper_Pagos20::TraerClaveCatalogo(clave, numero) == clave, donde);
        // The postal-code entry has no description, so only its key is looked up.
        if (!descripcion.isEmpty())
            QVERIFY2(Mod_Helper_Pagos20::TraerClaveCatalogo(descripcion, numero) == clave, donde);
        // The description of the next catalog belongs to no other.
        const QString ajena = std::get<2>(catalogos.at((numero + 1) % catalogos.size()));
        // Skipped for numero 8, whose next catalog is the postal codes, with an empty description.
        if (!ajena.isEmpty())
            QVERIFY2(Mod_Helper_Pagos20::TraerClaveCatalogo(ajena, numero).isEmpty(), donde);
    }

    // Asked by "Clave", the result joins the key and its description with " - ".
    const QList<std::tuple<QString, QString, QString>> impresos = {
        {u"CAT_CLAVEPRODSERV"_s, u"84111506"_s, u"84111506 - Servicios de facturación"_s},
        {u"CAT_CLAVEUNIDAD"_s, u"E48"_s, u"E48 - Unidad de servicio"_s},
        {u"CAT_OBJETOIMP"_s, u"02"_s, u"02 - Sí objeto de impuesto."_s},
        {u"CAT_REGIMENFISCAL"_s, u"601"_s, u"601 - General de Ley Personas Morales"_s},
        {u"CAT_USOCFDI"_s, u"G03"_s, u"G03 - Gastos en general"_s},
        {u"CAT_MONEDA"_s, u"MXN"_s, u"MXN - Peso Mexicano"_s},
        {u"CAT_FORMAPAGO"_s, u"01"_s, u"01 - Efectivo"_s},
        {u"CAT_METODOPAGO"_s, u"PUE"_s, u"PUE - Pago en una sola exhibición"_s},
        {u"CAT_TIPODECOMPROBANTE"_s, u"I"_s, u"I - Ingreso"_s},
        {u"CAT_PERIODICIDAD"_s, u"04"_s, u"04 - Mensual"_s},
        {u"CAT_MESES"_s, u"01"_s, u"01 - Enero"_s},
        {u"CAT_PAIS"_s, u"MEX"_s, u"MEX - México"_s},
    };
    for (const auto &[tabla, clave, texto] : impresos)
        QCOMPARE(Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(tabla, u"Clave"_s, clave), texto);
}

// Every case runs on every engine; an empty clave means the value must find nothing.
void tst_ClavesCatalogo::traerClaveCatalogo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("catalogo");
    QTest::addColumn<QString>("clave");
    struct Caso {
        const char *nombre;
        QString valor;
        int catalogo;
        QString clave;
    };
    // Of the three rows described as "Objeto repetido", with keys 04, 03 and none, the expected
    // key is 03, and the lone keyless row gives nothing. Trailing blanks are ignored but a leading
    // one is not. Descriptions match without regard to case. The apostrophe case must find no row
    // at all.
    const QList<Caso> casos = {
        {"por su clave", u"601"_s, 10, u"601"_s},
        {"por su descripcion", u"General de Ley Personas Morales"_s, 10, u"601"_s},
        {"sin importar mayusculas", u"general de ley personas morales"_s, 10, u"601"_s},
        {"blancos al final no cuentan", u"601   "_s, 10, u"601"_s},
        {"un blanco al inicio si", u" 601"_s, 10, {}},
        {"unidad por su nombre", u"Pieza"_s, 4, u"H87"_s},
        {"codigo postal solo por su clave", u"DIF"_s, 9, {}},
        {"clave de otro catalogo", u"H87"_s, 3, {}},
        {"apostrofe en el valor", u"Pago en una sola exhibición' OR '1'='1"_s, 1, {}},
        {"varias filas: la clave menor", u"Objeto repetido"_s, 11, u"03"_s},
        {"solo una fila sin clave", u"Objeto sin clave"_s, 11, {}},
        {"catalogo 15", u"601"_s, 15, {}},
        {"catalogo negativo", u"601"_s, -1, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.valor << c.catalogo << c.clave;
}

// Finding nothing is not an error: error stays unset whether or not a key is found, and
// ExisteEnCatalogo agrees with whether one was.
void tst_ClavesCatalogo::traerClaveCatalogo()
{
    QFETCH(QString, valor);
    QFETCH(int, catalogo);
    QFETCH(QString, clave);
    ErrorBD error;
    QCOMPARE(Mod_Helper_Pagos20::TraerClaveCatalogo(valor, catalogo, &error), clave);
    QVERIFY(!error.hay());
    QCOMPARE(Mod_Helper_Pagos20::ExisteEnCatalogo(valor, catalogo), !clave.isEmpty());
}

void tst_ClavesCatalogo::traerClaveDescripcion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    struct Caso {
        const char *nombre;
        QString tabla;
        QString campo;
        QString valor;
        QString texto;
    };
    // Blanks around the value and a lowercase key still find the row, and a null description gives
    // "05 - ". For key 01 of CAT_MESES the expected text is "Enero", the second of its two rows
    // inserted. A table outside the lookup's list, an unknown field, an absent key or an
    // apostrophe give an empty text.
    const QList<Caso> casos = {
        {"blancos alrededor del valor", u"CAT_FORMAPAGO"_s, u"Clave"_s, u"  03 "_s,
         u"03 - Transferencia electrónica de fondos"_s},
        {"clave en minusculas", u"CAT_PAIS"_s, u"Clave"_s, u"mex"_s, u"MEX - México"_s},
        {"por descripcion", u"CAT_MONEDA"_s, u"Descripcion"_s, u"Peso Mexicano"_s, u"MXN - Peso Mexicano"_s},
        {"descripcion nula", u"CAT_PERIODICIDAD"_s, u"Clave"_s, u"05"_s, u"05 - "_s},
        {"clave repetida: la primera descripcion", u"CAT_MESES"_s, u"Clave"_s, u"01"_s, u"01 - Enero"_s},
        {"clave ausente", u"CAT_FORMAPAGO"_s, u"Clave"_s, u"99"_s, {}},
        {"tabla fuera de la lista", u"CAT_CODIGOPOSTAL"_s, u"Clave"_s, u"06000"_s, {}},
        {"campo desconocido", u"CAT_FORMAPAGO"_s, u"Nombre"_s, u"01"_s, {}},
        {"apostrofe en el valor", u"CAT_FORMAPAGO"_s, u"Clave"_s, u"01' OR '1'='1"_s, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.tabla << c.campo << c.valor << c.texto;
}

// As with the key lookup, an empty answer leaves error unset.
void tst_ClavesCatalogo::traerClaveDescripcion()
{
    QFETCH(QString, tabla);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    ErrorBD error;
    QCOMPARE(Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(tabla, campo, valor, &error), texto);
    QVERIFY(!error.hay());
}

void tst_ClavesCatalogo::fallaLlegaAlLlamador()
{
    // From here every query fails; the next row's init reopens the connection.
    ModEstandar::ConexionPrincipal().close();
    ErrorBD error;
    QCOMPARE(Mod_Helper_Pagos20::TraerClaveCatalogo(u"601"_s, 10, &error), QString());
    QVERIFY(error.hay());
    QCOMPARE(Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(u"CAT_FORMAPAGO"_s, u"Clave"_s, u"01"_s,
                                                                   &error),
             QString());
    QVERIFY(error.hay());

    // Out of the lists: nothing is asked of the (closed) connection.
    QCOMPARE(Mod_Helper_Pagos20::TraerClaveCatalogo(u"601"_s, 15, &error), QString());
    QVERIFY(!error.hay());
    QCOMPARE(Mod_Helper_Pagos20::TraerClaveCatalogo(u"601"_s, -1, &error), QString());
    QVERIFY(!error.hay());
    QCOMPARE(
        Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(u"CAT_ADUANA"_s, u"Clave"_s, u"01"_s, &error),
        QString());
    QVERIFY(!error.hay());
}

KANTELO_PRUEBA(tst_ClavesCatalogo)
#include "tst_ClavesCatalogo.moc"
