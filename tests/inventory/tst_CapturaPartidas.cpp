#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "doclines/GridDocumento.h"
#include "inventory/CapturaPartidas.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

// The line capture over a movement's six columns (code, description,
// quantity, cost, amount, mark), driven by keys and clicks as a window's
// grid is; the window's hooks write down when they are called.
class tst_CapturaPartidas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void nuevas();
    void cajas();
    void teclasDelGrid();
    void marcas();
    void soloLectura();

private:
    void Agregar(const QString &codigo);

    QPointer<QWidget> m_ventana;
    QTableWidget *m_grid = nullptr;
    CapturaPartidas *m_captura = nullptr;
    qint32 m_partidas = 0;
    bool m_editable = true;
    QStringList m_avisos;
};

void tst_CapturaPartidas::init()
{
    m_ventana = new QWidget;
    m_ventana->resize(700, 400);
    m_grid = new QTableWidget(1, 6, m_ventana);
    m_grid->setGeometry(0, 0, 680, 380);
    m_partidas = 0;
    m_editable = true;
    m_avisos.clear();
    CapturaPartidas::Definicion d;
    d.trasConfirmar = [this](int r) { m_avisos << u"confirmada "_s + QString::number(r); };
    d.trasEliminar = [this] { m_avisos << u"eliminada"_s; };
    d.alMasMenos = [this](int r, int signo) { m_avisos << QString::number(signo) + u" en "_s + QString::number(r); };
    d.editable = [this] { return m_editable; };
    m_captura = new CapturaPartidas(m_ventana, m_grid, &m_partidas, d);
    m_ventana->show();
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
}

void tst_CapturaPartidas::cleanup()
{
    delete m_ventana;
}

void tst_CapturaPartidas::Agregar(const QString &codigo)
{
    const int r = m_captura->NuevaPartida();
    PonerCelda(m_grid, r, 0, codigo);
    PonerCelda(m_grid, r, 2, u"1"_s);
    PonerCelda(m_grid, r, 3, u"10.00"_s);
}

void tst_CapturaPartidas::nuevas()
{
    Agregar(u"A1"_s);
    QCOMPARE(m_grid->rowCount(), 1);
    QCOMPARE(m_partidas, 1);
    QCOMPARE(Celda(m_grid, 1, 5), MarcaVacia);
    Agregar(u"B2"_s);
    QCOMPARE(m_grid->rowCount(), 2);
    QCOMPARE(Celda(m_grid, 2, 0), u"B2"_s);
    // The delete button lies over the mark column's header.
    const QHeaderView *h = m_grid->horizontalHeader();
    QCOMPARE(m_captura->PicBorrar->x(), h->sectionViewportPosition(5) + m_grid->viewport()->x());
    QCOMPARE(m_captura->PicBorrar->width(), h->sectionSize(5));
    QCOMPARE(m_captura->PicBorrar->toolTip(), u"clic para eliminar partidas"_s);
}

void tst_CapturaPartidas::cajas()
{
    Agregar(u"A1"_s);
    Agregar(u"B2"_s);
    m_grid->setFocus();
    m_grid->setCurrentCell(0, 2);
    // A digit starts a new value; Escape closes the box unwritten.
    QTest::keyClick(m_grid, Qt::Key_7);
    QVERIFY(m_captura->TDBNumber1->isVisible());
    QCOMPARE(m_captura->TDBNumber1->text(), u"7"_s);
    QCOMPARE(m_captura->TDBNumber1->geometry(), m_grid->visualRect(m_grid->model()->index(0, 2)));
    QTest::keyClick(m_captura->TDBNumber1, Qt::Key_Escape);
    QVERIFY(!m_captura->TDBNumber1->isVisible());
    QCOMPARE(Celda(m_grid, 1, 2), u"1"_s);
    QCOMPARE(m_avisos, QStringList());
    // Enter writes it in the lines' format.
    QTest::keyClick(m_grid, Qt::Key_7);
    Teclear(m_captura->TDBNumber1, u"5.5"_s);
    QTest::keyClick(m_captura->TDBNumber1, Qt::Key_Return);
    QCOMPARE(Celda(m_grid, 1, 2), u"75.50"_s);
    // Down writes, then moves; on the last line it stays.
    QTest::keyClick(m_grid, Qt::Key_2);
    QTest::keyClick(m_captura->TDBNumber1, Qt::Key_Down);
    QCOMPARE(Celda(m_grid, 1, 2), u"2.00"_s);
    QCOMPARE(m_grid->currentRow(), 1);
    QTest::keyClick(m_grid, Qt::Key_3);
    QTest::keyClick(m_captura->TDBNumber1, Qt::Key_Down);
    QCOMPARE(m_grid->currentRow(), 1);
    // The cost column has its own box; a letter edits the cell's value.
    m_grid->setCurrentCell(1, 3);
    QTest::keyClick(m_grid, Qt::Key_K);
    QVERIFY(m_captura->TDBNumber2->isVisible());
    QCOMPARE(m_captura->TDBNumber2->Valor(), Decimal(10));
    // Leaving the cell writes the box into the cell it was opened on.
    m_grid->setCurrentCell(0, 0);
    QVERIFY(!m_captura->TDBNumber2->isVisible());
    QCOMPARE(Celda(m_grid, 2, 3), u"10.00"_s);
    QCOMPARE(m_avisos, (QStringList{u"confirmada 1"_s, u"confirmada 1"_s, u"confirmada 2"_s, u"confirmada 2"_s}));
    // Columns without a box take no keys.
    QTest::keyClick(m_grid, Qt::Key_5);
    QVERIFY(!m_captura->TDBNumber1->isVisible() && !m_captura->TDBNumber2->isVisible());
}

void tst_CapturaPartidas::teclasDelGrid()
{
    m_grid->setFocus();
    // Without lines nothing happens, and the keypad's keys are still taken.
    QTest::keyClick(m_grid, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(m_grid, Qt::Key_Delete);
    QCOMPARE(m_avisos, QStringList());
    Agregar(u"A1"_s);
    Agregar(u"B2"_s);
    m_grid->setCurrentCell(1, 0);
    QTest::keyClick(m_grid, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(m_grid, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(m_grid, Qt::Key_Delete);
    QCOMPARE(m_partidas, 1);
    m_grid->setCurrentCell(0, 0);
    QTest::keyClick(m_grid, Qt::Key_Delete);
    QCOMPARE(m_partidas, 0);
    QCOMPARE(m_grid->rowCount(), 1);
    QCOMPARE(Celda(m_grid, 1, 0), QString());
    QCOMPARE(m_avisos, (QStringList{u"1 en 2"_s, u"-1 en 2"_s, u"eliminada"_s, u"eliminada"_s}));
    // The next line goes into the blank row.
    Agregar(u"C3"_s);
    QCOMPARE(m_grid->rowCount(), 1);
}

void tst_CapturaPartidas::marcas()
{
    Agregar(u"A1"_s);
    Agregar(u"B2"_s);
    Agregar(u"C3"_s);
    m_grid->setFocus();
    m_grid->setCurrentCell(0, 5);
    QTest::keyClick(m_grid, Qt::Key_Space);
    QCOMPARE(Celda(m_grid, 1, 5), MarcaPuesta);
    QTest::keyClick(m_grid, Qt::Key_Return);
    QCOMPARE(Celda(m_grid, 1, 5), MarcaVacia);
    const QRect celda = m_grid->visualRect(m_grid->model()->index(2, 5));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, celda.center());
    QCOMPARE(Celda(m_grid, 3, 5), MarcaPuesta);
    m_grid->setCurrentCell(0, 5);
    QTest::keyClick(m_grid, Qt::Key_Space);
    m_captura->PicBorrar->click();
    QCOMPARE(m_partidas, 1);
    QCOMPARE(Celda(m_grid, 1, 0), u"B2"_s);
    QCOMPARE(m_grid->item(0, 0)->background().color(), ColorRenglonNon);
    // Every line marked: one blank row.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(m_grid->model()->index(0, 5)).center());
    m_captura->PicBorrar->click();
    QCOMPARE(m_partidas, 0);
    QCOMPARE(m_grid->rowCount(), 1);
    QCOMPARE(m_avisos, (QStringList{u"eliminada"_s, u"eliminada"_s}));
}

// A stored document's lines are only shown.
void tst_CapturaPartidas::soloLectura()
{
    Agregar(u"A1"_s);
    m_editable = false;
    m_grid->setFocus();
    m_grid->setCurrentCell(0, 2);
    QTest::keyClick(m_grid, Qt::Key_5);
    QTest::keyClick(m_grid, Qt::Key_Delete);
    QTest::keyClick(m_grid, Qt::Key_Plus, Qt::KeypadModifier);
    m_grid->setCurrentCell(0, 5);
    QTest::keyClick(m_grid, Qt::Key_Space);
    m_captura->PicBorrar->click();
    QVERIFY(!m_captura->TDBNumber1->isVisible());
    QCOMPARE(m_partidas, 1);
    QCOMPARE(Celda(m_grid, 1, 5), MarcaVacia);
    QCOMPARE(m_avisos, QStringList());
}

KANTELO_PRUEBA(tst_CapturaPartidas)
#include "tst_CapturaPartidas.moc"
