/*
 * Checks Mod_Helper_Pagos20::GridSinPartidas on an eleven-column QTableWidget. Each case gives a
 * row count, the cells to put in row 0 from the left, and the expected answer. Column 10 is hidden
 * before the call. The cases expect a grid with no rows, or with one row holding only spaces or no
 * items, to count as empty, and two rows or any cell with text to count as not empty.
 */
#include "Pruebas.h"

#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Whether a grid of the payment receipt's windows holds no data: its
// commands and totals ask before they read a row.
class tst_GridSinPartidas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridSinPartidas_data();
    void gridSinPartidas();
};

void tst_GridSinPartidas::gridSinPartidas_data()
{
    QTest::addColumn<int>("renglones");
    QTest::addColumn<QStringList>("primero"); // the cells of row 1
    QTest::addColumn<bool>("vacio");
    QTest::newRow("un renglón nunca escrito") << 1 << QStringList() << true;
    QTest::newRow("sin renglones") << 0 << QStringList() << true;
    // Null cells and cells of spaces count as blank alike.
    QTest::newRow("renglón de espacios") << 1 << QStringList{u"   "_s, QString(), u" "_s} << true;
    QTest::newRow("texto en la última columna")
        << 1 << QStringList{QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), u"1"_s}
        << false;
    QTest::newRow("texto rodeado de espacios") << 1 << QStringList{u" x "_s} << false;
    // Two rows count as data even when every cell is blank.
    QTest::newRow("dos renglones en blanco") << 2 << QStringList() << false;
    QTest::newRow("un documento") << 1 << QStringList{u"UUID"_s, u"A"_s, u"125"_s} << false;
}

void tst_GridSinPartidas::gridSinPartidas()
{
    QFETCH(int, renglones);
    QFETCH(QStringList, primero);
    QFETCH(bool, vacio);
    QTableWidget grid(renglones, 11);
    // The grid takes ownership of each item that setItem hands it, so none is deleted here.
    for (int c = 0; c < primero.size(); ++c)
        grid.setItem(0, c, new QTableWidgetItem(primero.at(c)));
    // A hidden column counts like any other.
    grid.setColumnHidden(10, true);
    QCOMPARE(Mod_Helper_Pagos20::GridSinPartidas(&grid), vacio);
}

KANTELO_PRUEBA(tst_GridSinPartidas)
#include "tst_GridSinPartidas.moc"
