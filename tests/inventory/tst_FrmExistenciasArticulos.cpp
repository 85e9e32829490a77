/*
 * Drives the stock-by-warehouse window the way the application does. The window is opened by name
 * through ModVentanas and given an article through its "Articulo" property, and its grid is read
 * back as pipe-joined text. init builds the movements fixture on each engine, skipping PostgreSQL
 * when no server is available, and registers the inventory windows. cleanup deletes the window,
 * drops it from ModVentanas and clears the database. existencias checks rows, money formatting and
 * row colors with no message shown, while reactivar checks that the grid reloads when the window
 * becomes active again.
 */
#include "BaseDePrueba.h"
#include "FabricaMovimientos.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "inventory/FrmExistenciasArticulos.h"
#include "inventory/RegistroInventario.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Each row as "SUCURSAL|DESCRIP|ALMACEN|EXIST.|APART.".
QStringList Filas(const QTableWidget *grid)
{
    QStringList filas;
    // Rows are read from 1 through Renglones inclusive, five cells each.
    for (int r = 1; r <= Renglones(grid); ++r) {
        QStringList celdas;
        for (int c = 0; c < 5; ++c)
            celdas << Celda(grid, r, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

} // namespace

class tst_FrmExistenciasArticulos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void existencias_data();
    void existencias();
    void reactivar_data() { AgregarMotores(); }
    void reactivar();

private:
    BaseDePrueba m_base;
    // QPointer turns null if the window is destroyed elsewhere, so the delete in cleanup is then a
    // no-op.
    QPointer<QWidget> m_ventana;
};

void tst_FrmExistenciasArticulos::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"movimientos"_s, PrepararMovimientos));
    RegistroInventario::RegistrarVentanas();
}

void tst_FrmExistenciasArticulos::cleanup()
{
    delete m_ventana;
    ModVentanas::Quitar(u"FrmExistenciasArticulos"_s);
    m_base.Limpiar();
}

void tst_FrmExistenciasArticulos::existencias_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("existencia"); // written into warehouse 1's row, when given
    QTest::addColumn<QStringList>("filas");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "tres almacenes por sucursal"))
            << m << u"T-1"_s << QString()
            << QStringList{u"1|BODEGA|1|$60.00|$0.00"_s, u"1|TIENDA|3|$0.00|$0.00"_s, u"2|BODEGA|2|$40.00|$0.00"_s};
        // An article without stock rows still shows one row of five empty cells.
        QTest::newRow(NombreFila(m, "sin renglones: el renglon vacio")) << m << u"SINEX"_s << QString()
                                                                      << QStringList{u"||||"_s};
        // The apostrophe in the code must not break the lookup, and 1234.5 must show with a
        // thousands separator and two decimals.
        QTest::newRow(NombreFila(m, "codigo con apostrofo")) << m << u"O'BRIEN"_s << u"1234.5"_s
                                                              << QStringList{u"1|BODEGA|1|$1,234.50|$0.00"_s};
        // A negative stock shows its sign before the currency symbol.
        QTest::newRow(NombreFila(m, "existencia negativa")) << m << u"O'BRIEN"_s << u"-2"_s
                                                             << QStringList{u"1|BODEGA|1|-$2.00|$0.00"_s};
    }
}

void tst_FrmExistenciasArticulos::existencias()
{
    QFETCH(QString, articulo);
    QFETCH(QString, existencia);
    QFETCH(QStringList, filas);
    // The update hits warehouse 1's row of every article, not only the one under test.
    if (!existencia.isEmpty())
        QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = ? WHERE ALMACEN = '1'"_s, {existencia}));
    MensajesGrabadora grabadora;
    m_ventana = ModVentanas::Mostrar(u"FrmExistenciasArticulos"_s);
    QVERIFY(m_ventana);
    // Setting the property is expected to load the article at once, since the text box and grid
    // are checked with no wait.
    m_ventana->setProperty("Articulo", articulo);
    auto *v = qobject_cast<FrmExistenciasArticulos *>(m_ventana);
    QVERIFY(v);
    QCOMPARE(v->TxtArticulo->text(), articulo);
    QCOMPARE(Filas(v->MSFGExistencias), filas);
    QCOMPARE(grabadora.textos(), QStringList());
    // Row colors and the current row are only checked when there are at least two rows.
    if (filas.size() > 1) {
        QCOMPARE(v->MSFGExistencias->item(0, 0)->background().color(), ColorRenglonNon);
        QCOMPARE(v->MSFGExistencias->item(1, 0)->background().color(), ColorRenglonPar);
        QCOMPARE(v->MSFGExistencias->currentRow(), 0);
    }
}

void tst_FrmExistenciasArticulos::reactivar()
{
    m_ventana = ModVentanas::Mostrar(u"FrmExistenciasArticulos"_s);
    QVERIFY(m_ventana);
    auto *v = qobject_cast<FrmExistenciasArticulos *>(m_ventana);
    m_ventana->setProperty("Articulo", u"T-1"_s);
    QVERIFY(QTest::qWaitForWindowActive(v));
    // A second window takes the focus so that activating v again is a real change of active
    // window.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otra));
    // The stock changes while the window is inactive, so only a reload on activation can show 7.
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 7 WHERE ALMACEN = '2' AND ARTICULO = 'T-1'"_s));
    v->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v));
    // QTRY_COMPARE polls until the reload shows; value(2) gives an empty string while the third
    // row is missing.
    QTRY_COMPARE(Filas(v->MSFGExistencias).value(2), u"2|BODEGA|2|$7.00|$0.00"_s);
    // The reload replaces the rows instead of appending to them.
    QCOMPARE(Filas(v->MSFGExistencias).size(), 3);
    // A second article replaces the first.
    m_ventana->setProperty("Articulo", u"O'BRIEN"_s);
    QCOMPARE(v->TxtArticulo->text(), u"O'BRIEN"_s);
    QCOMPARE(Filas(v->MSFGExistencias), QStringList{u"1|BODEGA|1|$5.00|$0.00"_s});
    // Escape pressed on the grid must end with the window hidden.
    QTest::keyClick(v->MSFGExistencias, Qt::Key_Escape);
    QTRY_VERIFY(!v->isVisible());
}

KANTELO_PRUEBA(tst_FrmExistenciasArticulos)
#include "tst_FrmExistenciasArticulos.moc"
