/*
 * Tests the counter sale's article search, BuscarArticulos, against the DatosBusquedaMostrador
 * fixture on every engine BaseDePrueba::Motores() lists. Each data function crosses its cases with
 * those engines and names rows by engine and case. init reads each row's motor column, skips
 * PostgreSQL rows when no server is available, and prepares a fresh copy, and cleanup clears it.
 * The helpers flatten results into code lists or pipe-joined rows, so one expected value covers
 * both engines.
 */
#include "BaseDePrueba.h"
#include "DatosBusquedaMostrador.h"
#include "Pruebas.h"

#include "sales/pos/BusquedaMostrador.h"

#include "core/db/Consulta.h"
#include "core/db/IndiceArticulos.h"
#include "core/db/ObservadorSentencias.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace ModVentaMostrador;

namespace {

// Normalizing drops trailing zeros, so 116.00 reads 116. An invalid value shows as "<inválido>" so
// the comparison fails visibly.
QString Texto(const Decimal &valor)
{
    return valor.Valido() ? valor.Normalizado().Texto() : u"<inválido>"_s;
}

// The page as "code|description|price|discount|stock|location|cost|type"
// rows, amounts exact without trailing zeros.
QStringList Renglones(const QList<ArticuloBuscado> &articulos)
{
    QStringList renglones;
    for (const ArticuloBuscado &a : articulos)
        renglones << QStringList{a.articulo,          a.descripcion,  Texto(a.precio), Texto(a.descuento),
                                 Texto(a.existencia), a.ubicacion,    Texto(a.costo),  a.tipo}
                         .join(u'|');
    return renglones;
}

// Only the codes, in the order the search returned them.
QStringList Codigos(const QList<ArticuloBuscado> &articulos)
{
    QStringList codigos;
    for (const ArticuloBuscado &a : articulos)
        codigos << a.articulo;
    return codigos;
}

// The first page of the search; "<falló>" when the database failed.
QList<ArticuloBuscado> Buscar(const QString &columna, const QString &texto, int nivel = 1, qint32 almacen = 2)
{
    // Level 1 and warehouse 2 are used unless a case says otherwise, and only the page at offset 0
    // is read.
    ErrorBD error;
    const std::optional<PaginaArticulos> pagina = BuscarArticulos({columna, texto, nivel, almacen}, 0, &error);
    // On failure the error is logged and a single "<falló>" row is returned, so a case that
    // expects an empty list cannot pass on a database error.
    if (!pagina) {
        qWarning().noquote() << error.descripcion();
        return {ArticuloBuscado{u"<falló>"_s, {}, {}, {}, {}, {}, {}, {}}};
    }
    return pagina->articulos;
}

// Codes zero-padded to three digits: 7 gives "P007" and 201 gives "P201".
QStringList Paginas(int desde, int hasta)
{
    QStringList codigos;
    for (int i = desde; i <= hasta; ++i)
        codigos << u"P%1"_s.arg(i, 3, 10, QChar(u'0'));
    return codigos;
}

} // namespace

// The counter sale's article search as the sale window runs it at every
// keystroke, without the window.
class tst_BusquedaMostrador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coincidencias_data();
    void coincidencias();
    void precios_data();
    void precios();
    void existencias_data();
    void existencias();
    void paginas_data() { AgregarMotores(); }
    void paginas();
    void columnaRechazada_data();
    void columnaRechazada();
    void planConIndices_data() { AgregarMotores(); }
    void planConIndices();

private:
    // Each case's copy of the fixture. Its motor field tells planConIndices which engine's plan
    // format to expect.
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_BusquedaMostrador)

void tst_BusquedaMostrador::init()
{
    // Every row of every data function carries the motor column that this fetch reads.
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosBusquedaMostrador::Preparar(m_base, motor));
}

void tst_BusquedaMostrador::cleanup()
{
    m_base.Limpiar();
}

// The cases show that code matching ignores case, an apostrophe is plain text while a doubled one
// finds nothing, blanks around the text are trimmed, '_' and '%' match only themselves, a match
// must start the field, and results come in code order.
void tst_BusquedaMostrador::coincidencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("codigos");
    const QList<std::tuple<const char *, QString, QString, QStringList>> casos = {
        {"código", u"ARTICULO"_s, u"T"_s, {u"T1"_s, u"T2"_s}},
        {"código en minúsculas", u"ARTICULO"_s, u"t"_s, {u"T1"_s, u"T2"_s}},
        {"descripción", u"DESCRIPCION"_s, u"tor"_s, {u"T1"_s}},
        {"apóstrofo", u"DESCRIPCION"_s, u"O'HARA"_s, {u"OH1"_s}},
        {"apóstrofo a medias", u"DESCRIPCION"_s, u"O'"_s, {u"OH1"_s}},
        {"sin el apóstrofo", u"DESCRIPCION"_s, u"OHA"_s, {u"OH2"_s}},
        {"apóstrofo doblado", u"DESCRIPCION"_s, u"O''HARA"_s, {}},
        {"blancos alrededor", u"ARTICULO"_s, u"  S1 "_s, {u"S1"_s}},
        {"un comodín es una letra", u"ARTICULO"_s, u"_1"_s, {}},
        {"un por ciento es una letra", u"DESCRIPCION"_s, u"%"_s, {}},
        {"sólo por su principio", u"DESCRIPCION"_s, u"HARA"_s, {}},
        {"por código, en orden", u"ARTICULO"_s, u"O"_s, {u"OH1"_s, u"OH2"_s}},
    };
    // Every case runs once per engine.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, columna, texto, codigos] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << columna << texto << codigos;
}

void tst_BusquedaMostrador::coincidencias()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, codigos);
    QCOMPARE(Codigos(Buscar(columna, texto)), codigos);
}

// The first column is T1's expected price and the second T2's. T1's level price is raised by 16 %:
// 100 → 116, 200 → 232, 33.33 → 38.6628, 6 → 6.96. T2 comes back as stored.
void tst_BusquedaMostrador::precios_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("sinIva");
    QTest::addColumn<QString>("conIva");
    const QList<std::tuple<const char *, int, QString, QString>> casos = {
        {"nivel 1", 1, u"116"_s, u"100"_s},      {"nivel 2", 2, u"232"_s, u"200"_s},
        {"nivel 3", 3, u"38.6628"_s, u"33.33"_s}, {"nivel 6", 6, u"6.96"_s, u"6"_s},
        {"nivel 0", 0, u"0"_s, u"0"_s},           {"nivel 7", 7, u"0"_s, u"0"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, nivel, sinIva, conIva] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << nivel << sinIva << conIva;
}

// The level's price, raised exactly by the article's VAT when it is kept
// without it; 0 for a level outside 1 to 6.
void tst_BusquedaMostrador::precios()
{
    QFETCH(int, nivel);
    QFETCH(QString, sinIva);
    QFETCH(QString, conIva);
    // Searching "T" must return exactly T1 then T2, so at(0) and at(1) are known before their
    // prices are compared.
    const QList<ArticuloBuscado> articulos = Buscar(u"ARTICULO"_s, u"T"_s, nivel);
    QCOMPARE(Codigos(articulos), (QStringList{u"T1"_s, u"T2"_s}));
    QCOMPARE(Texto(articulos.at(0).precio), sinIva);
    QCOMPARE(Texto(articulos.at(1).precio), conIva);
}

// Only the stock column changes with the warehouse: 7 in warehouse 2 and 5 in warehouse 1.
// Warehouse 3 returns no rows at all, not even T2's zero-stock row.
void tst_BusquedaMostrador::existencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("almacen");
    QTest::addColumn<QStringList>("renglones");
    // %1 is filled with each case's stock figure. T2 has an empty location and zero discount,
    // stock and cost.
    const QString t1 = u"T1|TORNILLO 1/4|116|5|%1|PASILLO 7|50|M"_s;
    const QString t2 = u"T2|TUERCA|100|0|0||0|M"_s;
    const QList<std::tuple<const char *, qint32, QStringList>> casos = {
        // T1 has stock in three warehouses: one row, the sale's stock.
        {"la del almacén de la venta, una vez", 2, {t1.arg(7), t2}},
        {"otro almacén", 1, {t1.arg(5), t2}},
        {"almacén sin usuarios", 3, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, almacen, renglones] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << almacen << renglones;
}

void tst_BusquedaMostrador::existencias()
{
    QFETCH(qint32, almacen);
    QFETCH(QStringList, renglones);
    QCOMPARE(Renglones(Buscar(u"ARTICULO"_s, u"T"_s, 1, almacen)), renglones);
}

// 201 matches: a full page that says more may come, then the last one; by
// description all tie, and they come in the order they were made.
void tst_BusquedaMostrador::paginas()
{
    // By code the first page, at offset 0, runs from P001 to a full PaginaBusqueda and reports
    // more. The page at offset PaginaBusqueda runs to DatosBusquedaMostrador::Paginadas and
    // reports no more.
    const CriteriosBusqueda porCodigo{u"ARTICULO"_s, u"P"_s, 1, 2};
    std::optional<PaginaArticulos> pagina = BuscarArticulos(porCodigo, 0);
    QVERIFY(pagina);
    QCOMPARE(Codigos(pagina->articulos), Paginas(1, PaginaBusqueda));
    QVERIFY(pagina->hayMas);
    pagina = BuscarArticulos(porCodigo, PaginaBusqueda);
    QVERIFY(pagina);
    QCOMPARE(Codigos(pagina->articulos), Paginas(PaginaBusqueda + 1, DatosBusquedaMostrador::Paginadas));
    QVERIFY(!pagina->hayMas);

    // By description, pages are read at steps of PaginaBusqueda until hayMas is false. The
    // collected codes must equal the created codes reversed, P201 first, with none repeated or
    // skipped.
    const CriteriosBusqueda porDescripcion{u"DESCRIPCION"_s, u"PAG"_s, 1, 2};
    QStringList todas;
    for (int desde = 0;; desde += PaginaBusqueda) {
        pagina = BuscarArticulos(porDescripcion, desde);
        QVERIFY(pagina);
        todas << Codigos(pagina->articulos);
        if (!pagina->hayMas)
            break;
    }
    QStringList alReves = Paginas(1, DatosBusquedaMostrador::Paginadas);
    std::reverse(alReves.begin(), alReves.end());
    QCOMPARE(todas, alReves);
}

void tst_BusquedaMostrador::columnaRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    // Each case is a name other than the exact ARTICULO or DESCRIPCION spellings, including lower
    // case, a table-qualified name, SQL text and an empty string.
    const QList<std::tuple<const char *, QString>> casos = {
        {"otra columna", u"PRECIO"_s},
        {"en minúsculas", u"articulo"_s},
        {"con su tabla", u"A.ARTICULO"_s},
        {"una sentencia", u"ARTICULO LIKE '%' OR 1=1 --"_s},
        {"vacía", QString()},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, columna] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << columna;
}

// Refused without a statement: nothing is read and nothing failed.
void tst_BusquedaMostrador::columnaRechazada()
{
    QFETCH(QString, columna);
    int sentencias = 0;
    // Every statement the search sends is counted. The observer is cleared before the checks
    // because a failing QVERIFY returns and would leave a lambda that points at a dead local.
    ObservadorSentencias::Observador = [&sentencias](const QString &) { ++sentencias; };
    ErrorBD error;
    const std::optional<PaginaArticulos> pagina = BuscarArticulos({columna, u"T"_s, 1, 2}, 0, &error);
    ObservadorSentencias::Observador = nullptr;
    // Refusal shows as an empty result with no database error set, unlike a failed query, which
    // sets one.
    QVERIFY(!pagina);
    QVERIFY(!error.hay());
    QCOMPARE(sentencias, 0);
}

// A keystroke's search reads a range of the searched column's index and the
// stock through the (warehouse, article) index, in the index's order, so it
// never reads or sorts the whole catalog.
void tst_BusquedaMostrador::planConIndices()
{
    // The plan's text differs by engine, so the checks after both index names split on it.
    const bool sqlite = m_base.motor == u"sqlite";
    for (const QString &columna : {u"ARTICULO"_s, u"DESCRIPCION"_s}) {
        QString sql;
        ObservadorSentencias::Observador = [&sql](const QString &sentencia) { sql = sentencia; };
        // The captured statement is the last one the search sends, and the search runs at level 3
        // in warehouse 2 for "Z".
        const std::optional<PaginaArticulos> pagina = BuscarArticulos({columna, u"Z"_s, 3, 2}, 0);
        ObservadorSentencias::Observador = nullptr;
        QVERIFY(pagina);
        // The values are rebuilt in the order the statement takes them: the warehouse as text and
        // as number, the index's values for "Z", then the page size and offset 0.
        const QVariantList valores =
            QVariantList{u"2"_s, 2} + IndiceArticulos::Valores(u"Z"_s) + QVariantList{PaginaBusqueda, 0};
        const QString texto = PlanConsulta(sql, valores);
        // The index name is built from the column, for example IX_ARTICULOS_DESCRIPCION.
        const QString indice = u"IX_ARTICULOS_"_s + columna;
        QVERIFY2(texto.contains(indice, Qt::CaseInsensitive), qPrintable(texto));
        QVERIFY2(texto.contains(u"IX_EXISTENCIAS_ALMACEN_ARTICULO"_s, Qt::CaseInsensitive), qPrintable(texto));
        if (sqlite) {
            // On SQLite the index must be searched with a range starting at the column's lower
            // bound, and a TEMP B-TREE would mean a sort step.
            QVERIFY2(texto.contains(u"SEARCH A USING INDEX "_s + indice + u" ("_s + columna + u">? AND "_s),
                     qPrintable(texto));
            QVERIFY2(!texto.contains(u"TEMP B-TREE"_s), qPrintable(texto));
        } else {
            // Over a few rows the planner sorts the one match; over many it
            // reads the index in order (the benchmark's million).
            QVERIFY2(texto.contains(u"Index Cond"_s), qPrintable(texto));
        }
    }
}

#include "tst_BusquedaMostrador.moc"
