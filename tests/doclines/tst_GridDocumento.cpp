/*
 * Tests the grid helpers that lay out document line and tax grids, read and write cells by 1-based
 * row, empty a grid and shade its rows. Each slot builds its own QTableWidget, so no database or
 * shared state is involved.
 */
#include "Pruebas.h"

#include "doclines/GridDocumento.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

class tst_GridDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnasPorOrigen_data();
    void columnasPorOrigen();
    void renglonesDesdeUno();
    void coloresAlternos();
};
KANTELO_PRUEBA(tst_GridDocumento)

void tst_GridDocumento::columnasPorOrigen_data()
{
    QTest::addColumn<int>("origen");
    QTest::addColumn<int>("columnas");
    QTest::addColumn<QString>("costo");
    // Origins 1 and 2 both get 20 columns and 3 gets 19; only origin 1 titles the cost column
    // "CostoP".
    QTest::newRow("factura") << 1 << 20 << u"CostoP"_s;
    QTest::newRow("nota") << 2 << 20 << u"Costo"_s;
    QTest::newRow("cotización") << 3 << 19 << u"Costo"_s;
}

void tst_GridDocumento::columnasPorOrigen()
{
    QFETCH(int, origen);
    QFETCH(int, columnas);
    QFETCH(QString, costo);
    QTableWidget grid;
    ConfigurarGridLineas(&grid, origen);
    QCOMPARE(grid.columnCount(), columnas);
    // A freshly configured grid holds one empty row, not zero.
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.horizontalHeaderItem(ColLinea::CostoP)->text(), costo);
    QCOMPARE(grid.horizontalHeaderItem(ColLinea::Partida)->text(), u"Partida"_s);
    // Only what the user reads is visible; keys, customs data and control stay hidden.
    QVERIFY(!grid.isColumnHidden(ColLinea::Importe));
    QVERIFY(grid.isColumnHidden(ColLinea::Impuesto));
    QVERIFY(grid.isColumnHidden(ColLinea::Partida));
}

void tst_GridDocumento::renglonesDesdeUno()
{
    QTableWidget grid;
    ConfigurarGridImpuestos(&grid);
    // Row 1 is widget row 0. The text is stored exactly as given, separator included, and
    // NumeroCelda parses it to 1234.5.
    PonerCelda(&grid, 1, ColImpuesto::Base, u"1,234.50"_s);
    QCOMPARE(grid.item(0, ColImpuesto::Base)->text(), u"1,234.50"_s);
    QCOMPARE(NumeroCelda(&grid, 1, ColImpuesto::Base), Decimal::Leer(u"1234.5"_s));
    // AgregarRenglon returns the new row's 1-based number.
    QCOMPARE(AgregarRenglon(&grid), 2);
    QCOMPARE(Celda(&grid, 2, ColImpuesto::Base), QString());
    QCOMPARE(NumeroCelda(&grid, 2, ColImpuesto::Base), Decimal());
    // A row the grid lacks reads empty and takes no text.
    PonerCelda(&grid, 5, 0, u"x"_s);
    QCOMPARE(Celda(&grid, 5, 0), QString());
    // Emptying a grid leaves the single blank row that a configured grid starts with.
    VaciarGrid(&grid);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(Celda(&grid, 1, ColImpuesto::Base), QString());
}

void tst_GridDocumento::coloresAlternos()
{
    QTableWidget grid;
    ConfigurarGridLineas(&grid, 1);
    AgregarRenglon(&grid);
    AgregarRenglon(&grid);
    ColoreaRenglonesGrid(&grid);
    // Shading alternates from the first row: rows 1 and 3 are grey (221, 226, 230) and row 2 is
    // white, across the first, middle and last checked columns.
    for (int c : {0, ColLinea::Marca, ColLinea::ObjetoImp}) {
        QCOMPARE(grid.item(0, c)->background().color(), QColor(221, 226, 230));
        QCOMPARE(grid.item(1, c)->background().color(), QColor(255, 255, 255));
        QCOMPARE(grid.item(2, c)->background().color(), QColor(221, 226, 230));
    }
}

#include "tst_GridDocumento.moc"
