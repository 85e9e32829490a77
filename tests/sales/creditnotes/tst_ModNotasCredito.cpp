#include "BaseDePrueba.h"
#include "DatosNotas.h"
#include "Pruebas.h"

#include "sales/creditnotes/ModNotasCredito.h"

#include "core/db/Consulta.h"
#include "doclines/GridDocumento.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The note's rules without its window: the contains search, the invoice
// series, the membership of an article in the credited invoice, what it
// charged for it and what its header says, the article's total over the
// note's lines and the currency word.
class tst_ModNotasCredito : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void busqueda_data();
    void busqueda();
    void busquedaRechazada_data() { AgregarMotores(); }
    void busquedaRechazada();
    void existenciasDelAlmacen_data() { AgregarMotores(); }
    void existenciasDelAlmacen();
    void seriesFactura_data() { AgregarMotores(); }
    void seriesFactura();
    void articuloEnFactura_data();
    void articuloEnFactura();
    void facturaAcreditada_data();
    void facturaAcreditada();
    void cantidadEnNota();
    void palabraMoneda_data();
    void palabraMoneda();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ModNotasCredito)

void tst_ModNotasCredito::init() {}

// The row's engine with the fixture; the row is skipped without the engine.
#define PREPARAR()                                                                                           \
    do {                                                                                                     \
        QFETCH(QString, motor);                                                                              \
        if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())                                                \
            QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));                                            \
        QVERIFY(DatosNotas::Preparar(m_base, motor));                                                        \
    } while (false)

void tst_ModNotasCredito::cleanup()
{
    m_base.Limpiar();
}

namespace {

// The codes and prices a search lists, in order, as "CODE PRICE".
QStringList Buscar(const QString &columna, const QString &texto, const QString &almacen = u"1"_s)
{
    Consulta consulta{QString()};
    if (!ModNotasCredito::PrepararBusqueda(consulta, columna, texto, almacen))
        return {u"(rechazada)"_s};
    QStringList filas;
    if (!consulta.Ejecutar())
        return {u"(fallo)"_s};
    while (consulta.Siguiente())
        filas << consulta.Valor(0).toString() + u' ' +
                     Decimal::Leer(consulta.Valor(2).toString()).Redondear(2).Normalizado().Texto();
    return filas;
}

} // namespace

void tst_ModNotasCredito::busqueda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        // Contained anywhere, by the column's order; level 1 with VAT (50 × 1.16).
        QTest::newRow(NombreFila(motor, "contiene en el código"))
            << motor << u"ARTICULO"_s << u"TOR"_s << QStringList{u"MOTOR 58"_s, u"TORNO 58"_s};
        QTest::newRow(NombreFila(motor, "minúsculas"))
            << motor << u"ARTICULO"_s << u"tor"_s << QStringList{u"MOTOR 58"_s, u"TORNO 58"_s};
        QTest::newRow(NombreFila(motor, "por descripción"))
            << motor << u"DESCRIPCION"_s << u"ELECTRICO"_s << QStringList{u"MOTOR 58"_s};
        QTest::newRow(NombreFila(motor, "apóstrofo tal cual"))
            << motor << u"ARTICULO"_s << u"T'O"_s << QStringList{u"T'OR 58"_s};
        QTest::newRow(NombreFila(motor, "comodín literal"))
            << motor << u"ARTICULO"_s << u"%"_s << QStringList{};
    }
}

void tst_ModNotasCredito::busqueda()
{
    PREPARAR();
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    QCOMPARE(Buscar(columna, texto), esperado);
}

void tst_ModNotasCredito::busquedaRechazada()
{
    PREPARAR();
    // Only the two fixed columns reach the statement.
    QCOMPARE(Buscar(u"PRECIO"_s, u"1"_s), QStringList{u"(rechazada)"_s});
    QCOMPARE(Buscar(u"ARTICULO; DROP TABLE ARTICULOS"_s, u"X"_s), QStringList{u"(rechazada)"_s});
    // A warehouse no user has lists nothing.
    QCOMPARE(Buscar(u"ARTICULO"_s, u"TOR"_s, u"9"_s), QStringList{});
}

void tst_ModNotasCredito::existenciasDelAlmacen()
{
    PREPARAR();
    // One row per article, with the stock of the window's warehouse only.
    const auto existencias = [](const QString &almacen) {
        Consulta consulta{QString()};
        if (!ModNotasCredito::PrepararBusqueda(consulta, u"ARTICULO"_s, u"TOR"_s, almacen) ||
            !consulta.Ejecutar())
            return QStringList{u"(fallo)"_s};
        QStringList filas;
        while (consulta.Siguiente())
            filas << consulta.Valor(0).toString() + u' ' +
                         Decimal::Leer(consulta.Valor(4).toString()).Normalizado().Texto();
        return filas;
    };
    QCOMPARE(existencias(u"1"_s), (QStringList{u"MOTOR 0"_s, u"TORNO 3"_s}));
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET ALMACEN = 2 WHERE LOGIN = 'SINSUCURSAL'"_s));
    QCOMPARE(existencias(u"2 - Bodega"_s), (QStringList{u"MOTOR 9"_s, u"TORNO 30"_s}));
}

void tst_ModNotasCredito::seriesFactura()
{
    PREPARAR();
    ErrorBD error;
    // By branch; a blank series is left out.
    QCOMPARE(ModNotasCredito::SeriesFactura(&error), std::optional<QStringList>(QStringList{u"B"_s, u"A"_s}));
    QVERIFY(!error.hay());
}

// Whether the credited invoice carries the article, letter case and
// blanks aside, and what a note's line of it is priced at: the lowest price
// it sold it at, less the percentage that leaves a unit no more than the
// least one netted there after its line's discount.
void tst_ModNotasCredito::articuloEnFactura_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantList>("linea"); // another line of A-15: article, quantity, price, discount
    QTest::addColumn<QString>("serie");
    QTest::addColumn<qint64>("folio");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("esperado"); // "no", "sin precio" or "price percentage"
    const QVariant nulo;
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        QTest::newRow(NombreFila(motor, "vendido"))
            << motor << QVariantList() << u"A"_s << qint64(15) << u"X"_s << u"50 0"_s;
        // D went out at 100 less 10 %.
        QTest::newRow(NombreFila(motor, "minúsculas y blancos"))
            << motor << QVariantList() << u"a "_s << qint64(15) << u"d  "_s << u"100 10"_s;
        QTest::newRow(NombreFila(motor, "no vendido"))
            << motor << QVariantList() << u"A"_s << qint64(15) << u"Y"_s << u"no"_s;
        QTest::newRow(NombreFila(motor, "otra serie"))
            << motor << QVariantList() << u"B"_s << qint64(15) << u"X"_s << u"no"_s;
        QTest::newRow(NombreFila(motor, "folio de 64 bits"))
            << motor << QVariantList() << u"A"_s << qint64(15) + (qint64(1) << 32) << u"X"_s << u"no"_s;
        QTest::newRow(NombreFila(motor, "apóstrofo"))
            << motor << QVariantList() << u"A'"_s << qint64(15) << u"X'"_s << u"no"_s;
        QTest::newRow(NombreFila(motor, "el precio más bajo"))
            << motor << QVariantList{u"x "_s, 1, u"45.5"_s, 0} << u"A"_s << qint64(15) << u"X"_s
            << u"45.5 0"_s;
        // 60 less 15 a unit: the lowest price, 50, less what takes it to 45.
        QTest::newRow(NombreFila(motor, "lo menos que dejó una unidad"))
            << motor << QVariantList{u"X"_s, 2, 60, 30} << u"A"_s << qint64(15) << u"X"_s << u"50 10"_s;
        // A third of a peso off each of three at 10.
        QTest::newRow(NombreFila(motor, "descuento sin porcentaje exacto"))
            << motor << QVariantList{u"W"_s, 3, 10, 1} << u"A"_s << qint64(15) << u"W"_s
            << u"10 3.33333333333"_s;
        QTest::newRow(NombreFila(motor, "descuento mayor que el importe"))
            << motor << QVariantList{u"X"_s, 1, 50, 80} << u"A"_s << qint64(15) << u"X"_s << u"50 100"_s;
        QTest::newRow(NombreFila(motor, "sin precio")) << motor << QVariantList{u"W"_s, 1, nulo, nulo}
                                                       << u"A"_s << qint64(15) << u"W"_s << u"sin precio"_s;
    }
}

void tst_ModNotasCredito::articuloEnFactura()
{
    PREPARAR();
    QFETCH(QVariantList, linea);
    QFETCH(QString, serie);
    QFETCH(qint64, folio);
    QFETCH(QString, articulo);
    QFETCH(QString, esperado);
    if (!linea.isEmpty())
        QVERIFY(
            Ejecutar(u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD, PRECIO, DESCUENTOART) "
                     u"VALUES ('A', 15, 9, ?, ?, ?, ?)"_s,
                     linea));
    ErrorBD error;
    const std::optional<ModNotasCredito::ArticuloDeFactura> vendido =
        ModNotasCredito::ArticuloEnFactura(serie, folio, articulo, &error);
    QVERIFY2(vendido, qPrintable(error.descripcion()));
    QString leido = u"no"_s;
    if (vendido->pertenece)
        leido = vendido->precio ? vendido->precio->precio.Normalizado().Texto() + u' ' +
                                      vendido->precio->pdescuento.Normalizado().Texto()
                                : u"sin precio"_s;
    QCOMPARE(leido, esperado);
}

// The currency an invoice stores, as the key a note is compared with (a
// legacy letter read as its key), and its cancellation; no invoice of that
// folio is no invoice found.
void tst_ModNotasCredito::facturaAcreditada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("moneda");
    QTest::addColumn<int>("cancelada");
    QTest::addColumn<QString>("leida"); // "cancelled currency"
    const QVariant nula{QMetaType(QMetaType::QString)};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "en pesos")) << motor << QVariant(u"MXN"_s) << 0 << u"0 MXN"_s;
        QTest::newRow(NombreFila(motor, "letra antigua de dolares"))
            << motor << QVariant(u"D"_s) << 0 << u"0 USD"_s;
        QTest::newRow(NombreFila(motor, "sin moneda")) << motor << nula << 0 << u"0 "_s;
        QTest::newRow(NombreFila(motor, "cancelada")) << motor << QVariant(u"USD"_s) << 1 << u"1 USD"_s;
    }
}

void tst_ModNotasCredito::facturaAcreditada()
{
    PREPARAR();
    QFETCH(QVariant, moneda);
    QFETCH(int, cancelada);
    QFETCH(QString, leida);
    QVERIFY(Ejecutar(
        u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, MONEDA, CANCELADA) VALUES ('S1', 'A', 15, ?, ?)"_s,
        {moneda, cancelada}));
    ErrorBD error;
    const std::optional<ModNotasCredito::FacturaAcreditada> factura =
        ModNotasCredito::LeerFacturaAcreditada(u"a "_s, 15, &error);
    QVERIFY2(factura, qPrintable(error.descripcion()));
    QCOMPARE(QString::number(factura->cancelada) + u' ' + factura->moneda, leida);
    const std::optional<ModNotasCredito::FacturaAcreditada> ninguna =
        ModNotasCredito::LeerFacturaAcreditada(u"A"_s, 16, &error);
    QVERIFY2(ninguna, qPrintable(error.descripcion()));
    QCOMPARE(QString::number(ninguna->cancelada) + u' ' + ninguna->moneda, u"0 "_s);
}

void tst_ModNotasCredito::cantidadEnNota()
{
    using namespace ModMSFlexGrid;
    QTableWidget grid;
    ConfigurarGridLineas(&grid, 2);
    const QList<QPair<QString, QString>> lineas = {
        {u"X"_s, u"1.5"_s}, {u"D"_s, u"2"_s}, {u"x "_s, u"0.4"_s}, {u"X"_s, u"9"_s}};
    for (int r = 1; r <= int(lineas.size()); ++r) {
        if (r > 1)
            AgregarRenglon(&grid);
        PonerCelda(&grid, r, ColLinea::Articulo, lineas[r - 1].first);
        PonerCelda(&grid, r, ColLinea::Cantidad, lineas[r - 1].second);
    }
    // Only the note's declared lines count; the edited row is left out.
    QCOMPARE(ModNotasCredito::CantidadEnNota(&grid, 3, u"X"_s), Decimal::Leer(u"1.9"_s));
    QCOMPARE(ModNotasCredito::CantidadEnNota(&grid, 3, u"X"_s, 1), Decimal::Leer(u"0.4"_s));
    QCOMPARE(ModNotasCredito::CantidadEnNota(&grid, 4, u"D"_s, 2), Decimal());
}

void tst_ModNotasCredito::palabraMoneda_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("palabra");
    QTest::newRow("PESOS") << u"PESOS"_s << u"PESOS"_s;
    QTest::newRow("MXN por su M") << u"MXN - Peso Mexicano"_s << u"PESOS"_s;
    QTest::newRow("dólares en minúsculas") << u" dolares"_s << u"DOLARES"_s;
    QTest::newRow("USD") << u"USD - Dolar americano"_s << u"USD"_s;
    QTest::newRow("EUROS") << u"EUROS"_s << u"EUROS"_s;
    QTest::newRow("otra letra") << u"YEN"_s << QString();
    QTest::newRow("vacío") << QString() << QString();
}

void tst_ModNotasCredito::palabraMoneda()
{
    QFETCH(QString, tipo);
    QFETCH(QString, palabra);
    QCOMPARE(ModNotasCredito::PalabraMoneda(tipo), palabra);
}

#include "tst_ModNotasCredito.moc"
