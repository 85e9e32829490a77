/*
 * Checks how LlenarGridBusquedaArticulos fills the article search grid from a query. init empties
 * the article tables, opens an invoice test host and takes its nine-column MSFGPartidas grid.
 * Buscar binds the search text to ConsultaBusquedaArticulos and hands the query, the grid, the
 * host's ImgBusqArticulo picture and a fixed geometry to the fill routine. The tests cover number
 * formats, a full row, which articles match and in what order, column names in any case, and a
 * query the database refuses.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosExistencias.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"

#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include "core/base/Geometria.h"
#include "core/db/Consulta.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// The invoice form's place for its search grid.
constexpr int Arriba = 1200, Izquierda = 1320, Alto = 1455, Ancho = 8535;

// Collects every cell text of row r, with rows counted from 1 as Celda counts them.
QStringList TextosRenglon(const QTableWidget *grid, int r)
{
    QStringList textos;
    for (int c = 0; c < grid->columnCount(); ++c)
        textos << Celda(grid, r, c);
    return textos;
}

} // namespace

// The search grid through the test host's MSFGPartidas and ImgBusqArticulo,
// filled by the search a form sends.
class tst_BusquedaArticulos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void formatoNumeros_data();
    void formatoNumeros();
    void renglonCompleto_data() { AgregarMotores(); }
    void renglonCompleto();
    void coincidencias_data();
    void coincidencias();
    void nombresSinMayusculas_data() { AgregarMotores(); }
    void nombresSinMayusculas();
    void consultaFallida_data() { AgregarMotores(); }
    void consultaFallida();

private:
    // Runs the search for 'texto' in warehouse 1 into the host's grid.
    bool Buscar(const QString &texto, ErrorBD *error = nullptr);

    BaseDePrueba m_base;
    std::unique_ptr<AnfitrionPrueba> m_anfitrion;
    // The host's MSFGPartidas grid, found in init. It is a child of the host, so it goes away when
    // m_anfitrion is reset in cleanup.
    QTableWidget *m_grid = nullptr;
};
KANTELO_PRUEBA(tst_BusquedaArticulos)

void tst_BusquedaArticulos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Each row starts with no articles, so only what the test creates can match.
    QVERIFY(VaciarArticulos());
    m_anfitrion = std::make_unique<AnfitrionPrueba>(Origen::Factura);
    m_grid = m_anfitrion->findChild<QTableWidget *>(u"MSFGPartidas"_s);
    QVERIFY(m_grid);
    // TextosRenglon and the expected rows below assume nine columns.
    QCOMPARE(m_grid->columnCount(), 9);
}

void tst_BusquedaArticulos::cleanup()
{
    m_anfitrion.reset();
    m_base.Limpiar();
}

bool tst_BusquedaArticulos::Buscar(const QString &texto, ErrorBD *error)
{
    Consulta consulta(ConsultaBusquedaArticulos());
    // Binds three values in order. The text is wrapped in %, so for TORN the last value is %TORN%.
    consulta << u"1"_s << 1 << QString(u'%' + texto + u'%');
    const QPixmap imagen = m_anfitrion->findChild<QLabel *>(u"ImgBusqArticulo"_s)->pixmap();
    // The geometry is the form's place for the grid in twips, the same units RectTwips takes in
    // coincidencias.
    return LlenarGridBusquedaArticulos(consulta, m_grid, imagen, Arriba, Izquierda, Alto, Ancho, error);
}

void tst_BusquedaArticulos::formatoNumeros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    // Values go in as decimal text and come back with thousands commas and at least two decimals.
    // 12.3456 keeps its four decimals, and the minus sign sits right against the digits.
    const QList<std::tuple<const char *, QString, QString>> casos = {
        {"miles", u"1234.5"_s, u"1,234.50"_s},
        {"cuatro decimales", u"12.3456"_s, u"12.3456"_s},
        {"cero", u"0"_s, u"0.00"_s},
        {"negativo sin blanco", u"-1234567.25"_s, u"-1,234,567.25"_s},
        {"millones", u"1000000"_s, u"1,000,000.00"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, valor, texto] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << valor << texto;
}

// Price, discount, stock and cost share the pattern.
void tst_BusquedaArticulos::formatoNumeros()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    // The same value goes into price, discount and average cost, and into warehouse 1 stock, so
    // one value checks four columns.
    QVERIFY(crearArticulo(u"A1"_s, u"TORNILLO"_s,
                          {{u"PRECIO"_s, valor}, {u"PDESCUENTO"_s, valor}, {u"COSTOPROMEDIO"_s, valor}}));
    QVERIFY(crearExistencia(u"A1"_s, u"1"_s, valor));
    QVERIFY(Buscar(u"TORN"_s));
    QCOMPARE(Celda(m_grid, 1, ColBusqueda::Precio), texto);
    QCOMPARE(Celda(m_grid, 1, ColBusqueda::Descuento), texto);
    QCOMPARE(Celda(m_grid, 1, ColBusqueda::Existencia), texto);
    QCOMPARE(Celda(m_grid, 1, ColBusqueda::Costo), texto);
}

// Each column from its query column, text trimmed, a NULL location or type
// empty, the picture in column 6; stock of another warehouse is not shown.
void tst_BusquedaArticulos::renglonCompleto()
{
    // Location 7 is named with trailing blanks that the grid must trim.
    QVERIFY(crearUbicacion(7, u"PASILLO 3  "_s, 1));
    QVERIFY(crearArticulo(u" B2 "_s, u"BROCA 1/4   "_s,
                          {{u"PRECIO"_s, u"12.3456"_s},
                           {u"PDESCUENTO"_s, u"10"_s},
                           {u"COSTOPROMEDIO"_s, u"8.5"_s},
                           {u"UBICACION"_s, 7},
                           {u"TIPOARTICULO"_s, u"M"_s}}));
    // L1 points to location 99, which is never created, so its location cell is empty.
    QVERIFY(crearArticulo(u"L1"_s, u"LIJA"_s, {{u"PRECIO"_s, u"3"_s}, {u"UBICACION"_s, 99}}));
    QVERIFY(crearExistencia(u" B2 "_s, u"1"_s, u"4"_s));
    // L1's stock is in warehouse 2, which a search in warehouse 1 does not show, so it reads 0.00.
    QVERIFY(crearExistencia(u"L1"_s, u"2"_s, u"50"_s));

    // A matches both BROCA and LIJA.
    QVERIFY(Buscar(u"A"_s));
    QCOMPARE(m_grid->rowCount(), 2);
    // B2's code is trimmed and its price keeps four decimals. Its 10 % and stock of 4 get two
    // decimals, the location is trimmed, and column 6 has no text, only the picture.
    QCOMPARE(TextosRenglon(m_grid, 1),
             (QStringList{u"B2"_s, u"BROCA 1/4"_s, u"12.3456"_s, u"10.00"_s, u"4.00"_s, u"PASILLO 3"_s,
                          QString(), u"8.50"_s, u"M"_s}));
    // Amounts the article lacks read as 0, as in every other amount.
    QCOMPARE(TextosRenglon(m_grid, 2), (QStringList{u"L1"_s, u"LIJA"_s, u"3.00"_s, u"0.00"_s, u"0.00"_s,
                                                    QString(), QString(), u"0.00"_s, QString()}));
    // Both rows carry the same picture as the host's ImgBusqArticulo label.
    const QImage esperada = m_anfitrion->findChild<QLabel *>(u"ImgBusqArticulo"_s)->pixmap().toImage();
    for (int fila : {0, 1}) {
        const QPixmap imagen =
            m_grid->item(fila, ColBusqueda::Imagen)->data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(imagen.toImage(), esperada);
    }
}

void tst_BusquedaArticulos::coincidencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("articulos");
    const QList<std::tuple<const char *, QString, QStringList>> casos = {
        {"ninguna", u"MARTILLO"_s, {}},
        {"una", u"PINZA"_s, {u"P1"_s}},
        {"tres en orden", u"CLAVO"_s, {u"C3"_s, u"C1"_s, u"C2"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[caso, texto, articulos] : casos)
            QTest::newRow(NombreFila(motor, caso)) << motor << texto << articulos;
}

// Whatever was shown goes; the matches come in order, coloured; a search
// without matches leaves one blank row where the grid was.
void tst_BusquedaArticulos::coincidencias()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, articulos);
    // The expected order C3, C1, C2 follows the descriptions CLAVO 1, 2, 3, not the codes.
    for (const auto &[codigo, descripcion] : QList<QPair<QString, QString>>{{u"C1"_s, u"CLAVO 2"_s},
                                                                            {u"C2"_s, u"CLAVO 3"_s},
                                                                            {u"C3"_s, u"CLAVO 1"_s},
                                                                            {u"P1"_s, u"PINZA"_s}})
        QVERIFY(crearArticulo(codigo, descripcion));
    const QRect antes(10, 20, 300, 40);
    // The geometry and four old rows are set before the search to show what it replaces.
    m_grid->setGeometry(antes);
    for (int r = 1; r <= 4; ++r)
        PonerLinea(m_grid, r, u"VIEJO"_s, u"1"_s);

    QVERIFY(Buscar(texto));
    // With matches the grid moves to the form's place; without matches it keeps its old geometry.
    QCOMPARE(m_grid->geometry(), articulos.isEmpty() ? antes : RectTwips(Izquierda, Arriba, Ancho, Alto));
    QVERIFY(m_grid->updatesEnabled());
    if (articulos.isEmpty()) {
        // No match leaves a single row with every cell empty.
        QCOMPARE(m_grid->rowCount(), 1);
        QCOMPARE(TextosRenglon(m_grid, 1), QStringList(m_grid->columnCount(), QString()));
        return;
    }
    QStringList vistos;
    for (int r = 1; r <= m_grid->rowCount(); ++r)
        vistos << Celda(m_grid, r, ColBusqueda::Articulo);
    QCOMPARE(vistos, articulos);
    // Every cell is coloured: odd rows, counted from 1, get ColorRenglonNon, and even rows get
    // ColorRenglonPar.
    for (int r = 1; r <= m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            QCOMPARE(m_grid->item(r - 1, c)->background().color(),
                     r % 2 == 1 ? ColorRenglonNon : ColorRenglonPar);
}

// A form may spell the columns in its own case, and add columns of its own.
void tst_BusquedaArticulos::nombresSinMayusculas()
{
    QVERIFY(crearArticulo(u"A1"_s, u"ARANDELA"_s, {{u"PRECIO"_s, u"1234.5"_s}, {u"TIPOARTICULO"_s, u"M"_s}}));
    // The aliases use three different cases, and ID is an extra column. Search columns that the
    // query lacks stay empty.
    Consulta consulta(
        u"SELECT ID, PRECIO AS PRECIO, TIPOARTICULO AS tipoarticulo, DESCRIPCION AS Descripcion, "
        u"ARTICULO AS ARTICULO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    consulta << u"A1"_s;
    // No picture and no error object are passed.
    QVERIFY(LlenarGridBusquedaArticulos(consulta, m_grid, QPixmap(), Arriba, Izquierda, Alto, Ancho));
    QCOMPARE(TextosRenglon(m_grid, 1), (QStringList{u"A1"_s, u"ARANDELA"_s, u"1,234.50"_s, QString(),
                                                    QString(), QString(), QString(), QString(), u"M"_s}));
}

// A search the database refuses leaves the grid as it was and says why.
void tst_BusquedaArticulos::consultaFallida()
{
    PonerLinea(m_grid, 1, u"VIEJO"_s, u"1"_s);
    // NO_EXISTE is not a table, so the query fails.
    Consulta consulta(u"SELECT ARTICULO AS Articulo FROM NO_EXISTE WHERE ARTICULO = ?"_s);
    consulta << u"X"_s;
    ErrorBD error;
    QVERIFY(
        !LlenarGridBusquedaArticulos(consulta, m_grid, QPixmap(), Arriba, Izquierda, Alto, Ancho, &error));
    QVERIFY(error.hay());
    // The old row is still there after the failure.
    QCOMPARE(Celda(m_grid, 1, ColBusqueda::Articulo), u"VIEJO"_s);
}

#include "tst_BusquedaArticulos.moc"
