/*
 * Tests the invoice window's prepared article search against each database engine the test base
 * offers. Datos seeds one fixture of articles, stock, users, a location and customers; init builds
 * a fresh base with it for every data row and cleanup clears it. Buscar has
 * PrepararBusquedaArticulos fill a statement, and Renglones runs it with exact numbers, flattening
 * each row into a pipe-joined string that Codigos cuts down to its codes. The slots compare those
 * strings for matching and order, stock, price levels and refused arguments, and also check the
 * grid fill, the query plan and the customer's price level.
 */
#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"

#include "sales/invoice/ModFacturacion.h"

#include "catalogs/FrmGridArticulos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/PasosEsquema.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/GridDocumento.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using ModFacturacion::PrepararBusquedaArticulos;

namespace {

// The search grid's page size; the fixture makes Pagina + 5 "PAGINA" articles, so a search
// matching all of them overflows one page by five.
const int Pagina = FrmGridArticulos::Pagina;

// Warehouse 2 is that of two sellers (and 1 the administrator's); 3 has
// stock but no user. T1 has stock in all three, T2 in none. T1 keeps its
// prices without VAT, T2 with it. K2 was made before K1, both "CLAVO".
// P001 .. P205, all "PAGINA", were made from the last to the first, so
// that their IDs run against their codes.
bool Datos()
{
    if (!PrepararArticulos())
        return false;
    // planConIndices looks for IX_ARTICULOS_<column> in the plan, so the article indexes must
    // exist in this fixture.
    ModEstandar::CrearIndicesArticulos();
    const QString precios = u"PRECIO, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6"_s;
    // Fourteen placeholders, one per value of each row: code, description, six prices, PGRAVADO,
    // PRECIOCONIVA, PDESCUENTO, COSTOPROMEDIO, UBICACION and TIPOARTICULO.
    const QString alta = u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, "_s + precios +
                         u", PGRAVADO, PRECIOCONIVA, PDESCUENTO, COSTOPROMEDIO, UBICACION, TIPOARTICULO) "
                         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    Consulta articulos(alta);
    // T1 has PRECIOCONIVA 0 and VAT 16, so level 1 shows 100 × 1.16 = 116, while T2 (PRECIOCONIVA
    // 1) shows 100; T2's NULL discount, cost and location come back empty.
    const QList<QVariantList> filas = {
        {u"T1"_s, u"TORNILLO 1/4"_s, 100, 200, u"33.33"_s, 4, 5, 6, 16, 0, 5, 50, 7, u"M"_s},
        {u"T2"_s, u"TUERCA"_s, 100, 200, u"33.33"_s, 4, 5, 6, 16, 1, QVariant(), QVariant(), QVariant(),
         u"M"_s},
        {u"L'1"_s, u"LLAVE D'ORO"_s, 10, 10, 10, 10, 10, 10, 16, 1, 0, 1, 1, u"M"_s},
        {u"S1"_s, u"SERVICIO DE AFILADO"_s, 80, 80, 80, 80, 80, 80, 16, 1, 0, 0, QVariant(), u"S"_s},
        {u"m1"_s, u"martillo"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 1, u"M"_s},
        {u"Ñ1"_s, u"ñandú de peluche"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 1, u"M"_s},
        {u"K2"_s, u"CLAVO"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 1, u"M"_s},
        {u"K1"_s, u"CLAVO"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 1, u"M"_s},
    };
    QList<QVariantList> pagina;
    // Counting down inserts P(Pagina + 5) first and P001 last, so creation order runs against code
    // order.
    for (int i = Pagina + 5; i >= 1; --i)
        pagina << QVariantList{
            u"P%1"_s.arg(i, 3, 10, QChar(u'0')), u"PAGINA"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 1, u"M"_s};
    if (!articulos.EjecutarFilas(filas + pagina))
        return false;
    Consulta existencias(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) VALUES (?, ?, ?)"_s);
    // Only T1 gets stock rows: 5, 7 and 9 in warehouses 1, 2 and 3. Two users share warehouse 2,
    // so a join through users must not repeat T1; location 7 lies in warehouse 2; the customers
    // feed nivelCliente.
    return existencias.EjecutarFilas({{u"1"_s, u"T1"_s, 5}, {u"2"_s, u"T1"_s, 7}, {u"3"_s, u"T1"_s, 9}}) &&
           Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN) VALUES "
                    u"('VENDEDOR1', 'VENDEDOR UNO', 2), ('VENDEDOR2', 'VENDEDOR DOS', 2)"_s) &&
           Ejecutar(
               u"INSERT INTO UBICACIONES (UBICACION, DESCRIPCION, ALMACEN) VALUES (7, 'PASILLO 7', 2)"_s) &&
           Ejecutar(
               u"INSERT INTO CLIENTES (CONTRIBUYENTE, TIPOPRECIO) VALUES ('NIVEL TRES', 3), ('SIN NIVEL', NULL)"_s);
}

// A NULL amount becomes an empty string; any other is read at scale 6 and normalized, so
// 116.000000 reads "116".
QString Importe(Consulta &c, int columna)
{
    if (c.query().isNull(columna))
        return QString();
    return ModEstandar::LeerImporte(c.Valor(columna), 6).Normalizado().Texto();
}

// The rows the prepared search gives, each "code|description|price|
// discount|stock|location|cost|type", amounts exact without trailing zeros,
// NULL as empty.
QStringList Renglones(Consulta &consulta)
{
    QStringList renglones;
    // A failure yields one "<falló>" row rather than an empty list, which would otherwise pass the
    // cases that expect no match.
    if (!consulta.NumerosExactos().Ejecutar()) {
        qWarning().noquote() << consulta.Error().descripcion();
        return {u"<falló>"_s};
    }
    while (consulta.Siguiente())
        renglones << QStringList{consulta.Valor(0).toString(), consulta.Valor(1).toString(),
                                 Importe(consulta, 2),         Importe(consulta, 3),
                                 Importe(consulta, 4),         consulta.Valor(5).toString(),
                                 Importe(consulta, 6),         consulta.Valor(7).toString()}
                         .join(u'|');
    return renglones;
}

// Keeps each row's first field, the code, dropping everything from the first '|' on.
QStringList Codigos(const QStringList &renglones)
{
    QStringList codigos;
    for (const QString &r : renglones)
        codigos << r.section(u'|', 0, 0);
    return codigos;
}

// Defaults to level 1 and warehouse "2", the sellers'. A refusal gives "<rechazada>", so it cannot
// be mistaken for an empty result.
QStringList Buscar(const QString &columna, const QString &texto, std::optional<int> nivel = 1,
                   const QString &almacen = u"2"_s)
{
    Consulta consulta(QString{});
    if (!PrepararBusquedaArticulos(consulta, columna, texto, nivel, almacen))
        return {u"<rechazada>"_s};
    return Renglones(consulta);
}

// Inclusive, counting up or down by the direction of the bounds: Serie(3, 1) gives P003, P002,
// P001; Serie(1, 1) gives P001.
QStringList Serie(int desde, int hasta)
{
    QStringList codigos;
    for (int i = desde; desde <= hasta ? i <= hasta : i >= hasta; i += desde <= hasta ? 1 : -1)
        codigos << u"P%1"_s.arg(i, 3, 10, QChar(u'0'));
    return codigos;
}

} // namespace

// The invoice window's article search, as the window prepares it and the
// search grid runs it.
class tst_BusquedaFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coincidencias_data();
    void coincidencias();
    void existencias_data();
    void existencias();
    void precios_data();
    void precios();
    void rechazadas_data();
    void rechazadas();
    void gridBusqueda_data() { AgregarMotores(); }
    void gridBusqueda();
    void planConIndices_data() { AgregarMotores(); }
    void planConIndices();
    void nivelCliente_data() { AgregarMotores(); }
    void nivelCliente();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_BusquedaFactura)

void tst_BusquedaFactura::init()
{
    // Every _data slot must add a "motor" column for this fetch; the "pg" rows are skipped when no
    // PostgreSQL server is reachable.
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"busquedafactura"_s, Datos));
}

void tst_BusquedaFactura::cleanup()
{
    m_base.Limpiar();
}

void tst_BusquedaFactura::coincidencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("codigos");
    // "_1" finds nothing, so '_' is matched as a letter, not as a LIKE wildcard; "LLAVE D''" finds
    // nothing, so a doubled apostrophe is not read back as one.
    const QList<std::tuple<const char *, QString, QString, QStringList>> casos = {
        {"código", u"ARTICULO"_s, u"T"_s, {u"T1"_s, u"T2"_s}},
        {"código en minúsculas, texto en mayúsculas", u"ARTICULO"_s, u"M"_s, {u"m1"_s}},
        {"descripción en minúsculas, texto en minúsculas", u"DESCRIPCION"_s, u"mar"_s, {u"m1"_s}},
        {"letra fuera de ASCII", u"DESCRIPCION"_s, u"ÑANDÚ"_s, {u"Ñ1"_s}},
        {"blancos alrededor del texto", u"ARTICULO"_s, u"  T2 "_s, {u"T2"_s}},
        {"apóstrofo en el código", u"ARTICULO"_s, u"L'"_s, {u"L'1"_s}},
        {"apóstrofo en la descripción", u"DESCRIPCION"_s, u"LLAVE D'O"_s, {u"L'1"_s}},
        {"apóstrofo que no está", u"DESCRIPCION"_s, u"LLAVE D''"_s, {}},
        {"descripción, sólo por su principio", u"DESCRIPCION"_s, u"TOR"_s, {u"T1"_s}},
        {"un servicio", u"DESCRIPCION"_s, u"SERV"_s, {u"S1"_s}},
        {"un comodín es una letra", u"ARTICULO"_s, u"_1"_s, {}},
        {"nada", u"ARTICULO"_s, u"ZZ"_s, {}},
        // Ties in the column come in the order the articles were made.
        {"empate por descripción", u"DESCRIPCION"_s, u"CLAVO"_s, {u"K2"_s, u"K1"_s}},
        {"por código", u"ARTICULO"_s, u"K"_s, {u"K1"_s, u"K2"_s}},
        // One screen of matches, in the column's order.
        {"una página por código", u"ARTICULO"_s, u"P"_s, Serie(1, Pagina)},
        {"una página por descripción", u"DESCRIPCION"_s, u"PAG"_s, Serie(Pagina + 5, 6)},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, columna, texto, codigos] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << columna << texto << codigos;
}

void tst_BusquedaFactura::coincidencias()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, codigos);
    // Only codes and their order are compared here; the other fields are checked by existencias
    // and precios.
    QCOMPARE(Codigos(Buscar(columna, texto)), codigos);
}

void tst_BusquedaFactura::existencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("almacen");
    QTest::addColumn<QStringList>("renglones");
    // T1: level-1 price 116, discount 5, the window warehouse's stock in %1, location PASILLO 7,
    // cost 50. T2: 100 kept with VAT, stock 0 and the rest empty.
    const QString t1 = u"T1|TORNILLO 1/4|116|5|%1|PASILLO 7|50|M"_s;
    const QString t2 = u"T2|TUERCA|100||0|||M"_s;
    const QList<std::tuple<const char *, QString, QStringList>> casos = {
        // Two sellers have warehouse 2, and T1 has stock in three.
        {"la del almacén de la ventana, una vez", u"2"_s, {t1.arg(7), t2}},
        {"el texto del combo", u" 02 - BODEGA"_s, {t1.arg(7), t2}},
        {"otro almacén", u"1"_s, {t1.arg(5), t2}},
        {"almacén sin usuarios", u"3"_s, {}},
        {"sin número", u"BODEGA"_s, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, almacen, renglones] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << almacen << renglones;
}

// Stock is the window's warehouse's, 0 without a row there; an article
// without discount, cost or location shows them empty.
void tst_BusquedaFactura::existencias()
{
    QFETCH(QString, almacen);
    QFETCH(QStringList, renglones);
    QCOMPARE(Buscar(u"ARTICULO"_s, u"T"_s, 1, almacen), renglones);
}

void tst_BusquedaFactura::precios_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<std::optional<int>>("nivel");
    QTest::addColumn<QString>("sinIva");
    QTest::addColumn<QString>("conIva");
    // Level 3: 33.33 × 1.16 = 38.6628 for T1, while T2 keeps 33.33; level 6: 6 × 1.16 = 6.96. No
    // level, 0 and 7 give an empty price.
    const QList<std::tuple<const char *, std::optional<int>, QString, QString>> casos = {
        {"nivel 1", 1, u"116"_s, u"100"_s},   {"nivel 3", 3, u"38.6628"_s, u"33.33"_s},
        {"nivel 6", 6, u"6.96"_s, u"6"_s},    {"sin nivel", std::nullopt, QString(), QString()},
        {"nivel 0", 0, QString(), QString()}, {"nivel 7", 7, QString(), QString()},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, nivel, sinIva, conIva] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << nivel << sinIva << conIva;
}

// The level's price, raised by the article's VAT when it is kept without
// it, exactly; no price for a level outside 1 to 6.
void tst_BusquedaFactura::precios()
{
    QFETCH(std::optional<int>, nivel);
    QFETCH(QString, sinIva);
    QFETCH(QString, conIva);
    const QStringList renglones = Buscar(u"ARTICULO"_s, u"T"_s, nivel);
    // Rows come in code order, so index 0 is T1 (kept without VAT) and index 1 is T2.
    QCOMPARE(renglones.size(), 2);
    QCOMPARE(renglones.at(0).section(u'|', 2, 2), sinIva);
    QCOMPARE(renglones.at(1).section(u'|', 2, 2), conIva);
}

void tst_BusquedaFactura::rechazadas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("almacen");
    // The column must be exactly ARTICULO or DESCRIPCION: other columns, lower case, a table
    // prefix or injected text are refused. "99999999999" exceeds 2147483647, the largest 32-bit
    // integer.
    const QList<std::tuple<const char *, QString, QString>> casos = {
        {"otra columna", u"PRECIO"_s, u"2"_s},
        {"columna en minúsculas", u"articulo"_s, u"2"_s},
        {"columna con su tabla", u"A.ARTICULO"_s, u"2"_s},
        {"sentencia en la columna", u"ARTICULO LIKE '%' OR 1=1 --"_s, u"2"_s},
        {"sin columna", QString(), u"2"_s},
        {"almacén que no cabe", u"ARTICULO"_s, u"99999999999"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, columna, almacen] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << columna << almacen;
}

// Refused, the caller's statement is left as it was.
void tst_BusquedaFactura::rechazadas()
{
    QFETCH(QString, columna);
    QFETCH(QString, almacen);
    // Seeded with SELECT 'INTACTA', so running it after the refusal proves the statement was not
    // replaced.
    Consulta consulta(u"SELECT 'INTACTA'"_s);
    QVERIFY(!PrepararBusquedaArticulos(consulta, columna, u"T"_s, 1, almacen));
    QVERIFY(consulta.Ejecutar());
    QVERIFY(consulta.Siguiente());
    QCOMPARE(consulta.Valor(0).toString(), u"INTACTA"_s);
}

// The grid of the sales forms finds every column it shows in the search.
void tst_BusquedaFactura::gridBusqueda()
{
    QTableWidget grid;
    ModMSFlexGrid::ConfigurarGridBusqueda(&grid);
    Consulta consulta(QString{});
    QVERIFY(PrepararBusquedaArticulos(consulta, u"DESCRIPCION"_s, u"T"_s, 1, u"2"_s));
    ErrorBD error;
    // Fills the grid from the prepared description search "T", which matches TORNILLO and TUERCA.
    QVERIFY2(ModMSFlexGrid::LlenarGridBusquedaArticulos(consulta, &grid, QPixmap(), 1200, 1320, 1455, 8535,
                                                        &error),
             qPrintable(error.descripcion()));
    QCOMPARE(grid.rowCount(), 2);
    // Nine cells per row with two decimals; T2's missing discount and cost show 0.00, while its
    // location and the seventh cell stay empty.
    const QList<QStringList> esperados = {
        {u"T1"_s, u"TORNILLO 1/4"_s, u"116.00"_s, u"5.00"_s, u"7.00"_s, u"PASILLO 7"_s, QString(), u"50.00"_s,
         u"M"_s},
        {u"T2"_s, u"TUERCA"_s, u"100.00"_s, u"0.00"_s, u"0.00"_s, QString(), QString(), u"0.00"_s, u"M"_s},
    };
    // Rows 1 and 2 are read through Celda and compared with esperados at r - 1.
    for (int r = 1; r <= 2; ++r) {
        QStringList celdas;
        for (int c = 0; c < grid.columnCount(); ++c)
            celdas << ModMSFlexGrid::Celda(&grid, r, c);
        QCOMPARE(celdas, esperados.at(r - 1));
    }
}

// A keystroke's search reads a range of the searched column's index and
// the stock by the (warehouse, article) index, in the index's order: it
// never reads the whole catalog.
void tst_BusquedaFactura::planConIndices()
{
    const bool sqlite = m_base.motor == u"sqlite";
    for (const QString &columna : {u"ARTICULO"_s, u"DESCRIPCION"_s}) {
        QString sql;
        // The observer records the statement actually executed, so the plan is asked for that
        // exact SQL; it is cleared before any check so later statements are not recorded into the
        // local sql.
        ObservadorSentencias::Observador = [&sql](const QString &sentencia) { sql = sentencia; };
        Consulta consulta(QString{});
        QVERIFY(PrepararBusquedaArticulos(consulta, columna, u"Z"_s, 1, u"2"_s));
        const bool ok = consulta.Ejecutar();
        ObservadorSentencias::Observador = nullptr;
        QVERIFY(ok);
        // Binds the captured statement's placeholders in its order; "[" is the character after
        // "Z", the open upper end of the range for "Z".
        const QVariantList valores = {1, u"2"_s, u"2"_s, u"Z%"_s, u"Z"_s, u"["_s, Pagina};
        const QString texto = PlanConsulta(sql, valores);
        const QString indice = u"IX_ARTICULOS_"_s + columna;
        QVERIFY2(texto.contains(indice, Qt::CaseInsensitive), qPrintable(texto));
        QVERIFY2(texto.contains(u"IX_EXISTENCIAS_ALMACEN_ARTICULO"_s, Qt::CaseInsensitive),
                 qPrintable(texto));
        if (sqlite) {
            QVERIFY2(texto.contains(u"SEARCH A USING INDEX "_s + indice + u" ("_s + columna + u">? AND "_s),
                     qPrintable(texto));
            // No temporary B-tree means SQLite never sorts apart: the index range already gives
            // the order.
            QVERIFY2(!texto.contains(u"TEMP B-TREE"_s), qPrintable(texto));
        } else {
            // PostgreSQL marks a search bounded by an index with "Index Cond".
            QVERIFY2(texto.contains(u"Index Cond"_s), qPrintable(texto));
        }
    }
}

// The customer's level as the search takes it: 0 for none.
void tst_BusquedaFactura::nivelCliente()
{
    const qint32 tres = qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'NIVEL TRES'"_s));
    const qint32 sinNivel =
        qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'SIN NIVEL'"_s));
    QVERIFY(tres > 0 && sinNivel > 0);
    ErrorBD error;
    QCOMPARE(ModMSFlexGrid::NivelPrecioCliente(tres, &error), std::optional<int>(3));
    QCOMPARE(ModMSFlexGrid::NivelPrecioCliente(sinNivel, &error), std::optional<int>(0));
    // sinNivel + tres + 100 is larger than either ID, so no customer has it, and it must give
    // level 0 without setting the error.
    QCOMPARE(ModMSFlexGrid::NivelPrecioCliente(sinNivel + tres + 100, &error), std::optional<int>(0));
    QVERIFY(!error.hay());
}

#include "tst_BusquedaFactura.moc"
