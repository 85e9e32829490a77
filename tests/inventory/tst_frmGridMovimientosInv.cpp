/*
 * Qt Test cases for the inventory movements list window, each run once per database engine that
 * AgregarMotores adds. init prepares the "movimientos" fixture for the fetched engine and
 * registers the inventory windows. Abrir then hosts the list in a new MDI area beside a second,
 * blank subwindow, so that Activar can move activation away and back. The list reloads on that
 * activation, and buscar shows that it also resets its search then. Numeros reads every grid row
 * back as text, and cleanup deletes any movement window a case opened before it closes the area
 * and clears the database.
 */
#include "BaseDePrueba.h"
#include "FabricaMovimientos.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "inventory/frmGridMovimientosInv.h"
#include "inventory/frmMovimientosInv.h"
#include "inventory/RegistroInventario.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Slots ending in _data give each case its rows; the motor column they add is fetched again in
// init.
class tst_frmGridMovimientosInv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void vacia_data() { AgregarMotores(); }
    void vacia();
    void buscar_data();
    void buscar();
    void visualizar_data() { AgregarMotores(); }
    void visualizar();
    void fechas_data() { AgregarMotores(); }
    void fechas();

private:
    frmGridMovimientosInv *Abrir();
    void Activar();
    QStringList Numeros() const; // "warehouse concept number" of every row

    BaseDePrueba m_base;
    // Owns the MDI area and, through it, both subwindows; resetting it in cleanup destroys the
    // list along with them.
    std::unique_ptr<QMdiArea> m_area;
    // Raw pointers into widgets the area owns; they are valid only between Abrir and cleanup.
    frmGridMovimientosInv *m_rejilla = nullptr;
    QMdiSubWindow *m_marco = nullptr;
    QMdiSubWindow *m_otra = nullptr;
};

namespace {

// Movements of both "BODEGA" warehouses, in date order: ENT 1 and 10 in
// "1", ENT 1 in "2", SAL 2 in "1", and one of a concept no row names.
bool Movimientos()
{
    return InsertarFilas(u"MOVTOS"_s, u"ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, FECHA, QUIEN"_s,
                         {{u"1"_s, u"ENT"_s, 1, u""_s, 1, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), u"A"_s},
                          {u"2"_s, u"ENT"_s, 1, u""_s, 1, QDateTime(QDate(2026, 1, 6), QTime(9, 0)), u"A"_s},
                          {u"1"_s, u"SAL"_s, 2, u""_s, 2, QDateTime(QDate(2026, 1, 7), QTime(9, 0)), u"A"_s},
                          {u"1"_s, u"ENT"_s, 10, u""_s, 10, QDateTime(QDate(2026, 1, 8), QTime(9, 0)), u"A"_s},
                          {u"1"_s, u"NADA"_s, 3, u""_s, 3, QDateTime(QDate(2026, 1, 9), QTime(9, 0)), u"A"_s}}) &&
           InsertarFilas(u"DETAMOVTOS"_s, u"ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO"_s,
                         {{u"1"_s, u"ENT"_s, 1, 1, u"T-1"_s, 1, 10}, {u"2"_s, u"ENT"_s, 1, 1, u"T-9"_s, 3, 10}});
}

} // namespace

void tst_frmGridMovimientosInv::init()
{
    QFETCH(QString, motor);
    // A Postgres row is skipped, not failed, when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"movimientos"_s, PrepararMovimientos));
    // Registration lets ModVentanas::Abierta find the frmMovimientosInv window that F2 or F3 opens
    // from the list.
    RegistroInventario::RegistrarVentanas();
}

void tst_frmGridMovimientosInv::cleanup()
{
    // A movement window a case left open is deleted first, so the next case's ModVentanas::Abierta
    // cannot find a stale one.
    if (QWidget *w = ModVentanas::Abierta(u"frmMovimientosInv"_s))
        delete w;
    if (m_area)
        m_area->closeAllSubWindows();
    m_area.reset();
    m_base.Limpiar();
}

frmGridMovimientosInv *tst_frmGridMovimientosInv::Abrir()
{
    // Assigning a new area destroys any area that an earlier call left behind.
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1200, 900);
    m_area->show();
    m_rejilla = new frmGridMovimientosInv;
    m_marco = m_area->addSubWindow(m_rejilla);
    m_marco->show();
    // The blank subwindow is there only to give Activar another window to activate.
    m_otra = m_area->addSubWindow(new QWidget);
    m_otra->show();
    Activar();
    return m_rejilla;
}

void tst_frmGridMovimientosInv::Activar()
{
    // Activating the other subwindow and then the list makes the list receive an activation even
    // if it was already active; processEvents lets it handle that before the checks run.
    m_area->setActiveSubWindow(m_otra);
    m_area->setActiveSubWindow(m_marco);
    QCoreApplication::processEvents();
}

QStringList tst_frmGridMovimientosInv::Numeros() const
{
    QStringList filas;
    const QAbstractItemModel *m = m_rejilla->DataGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        filas << m->index(r, 5).data().toString().trimmed() + u' ' + m->index(r, 6).data().toString().trimmed() +
                     u' ' + m->index(r, 2).data().toString();
    return filas;
}

void tst_frmGridMovimientosInv::vacia()
{
    // Records the messages the window raises, so Vistos can compare them instead of showing a
    // dialog.
    MensajesGrabadora grabadora;
    frmGridMovimientosInv *g = Abrir();
    QCOMPARE(g->DataGrid1->model()->rowCount(), 0);
    // With no rows the delete button stays hidden.
    QVERIFY(!g->cmdEliminar->isVisible());
    // F3 and F4 on the empty list raise, between them, only the one warning compared below.
    QTest::keyClick(g->Text1, Qt::Key_F3);
    QTest::keyClick(g->Text1, Qt::Key_F4);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
             QStringList{u"Visualización al Movimientos al Inventario | No existen Registros que Modificar"_s});
    // F2 opens a new movement; the list waits for the next activation.
    QTest::keyClick(g->Text1, Qt::Key_F2);
    auto *movimiento = qobject_cast<frmMovimientosInv *>(ModVentanas::Abierta(u"frmMovimientosInv"_s));
    QVERIFY(movimiento);
    // Action 1 is the adding mode; the movement window's own tests see the title "Agregando…" for
    // it.
    QCOMPARE(movimiento->Action, 1);
    QTest::keyClick(g->Text1, Qt::Key_Escape);
    // Escape closes the list; QTRY_VERIFY waits for the close to take effect.
    QTRY_VERIFY(!g->isVisible());
}

void tst_frmGridMovimientosInv::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("filas");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The concept "NADA" has no row, so its movement is left out and the other four appear in
        // date order.
        QTest::newRow(NombreFila(m, "todos por fecha, sin el concepto que no existe"))
            << m << 0 << QString() << QStringList{u"1 ENT 1"_s, u"2 ENT 1"_s, u"1 SAL 2"_s, u"1 ENT 10"_s};
        // "en" matches the ENT code regardless of case and leaves out SAL.
        QTest::newRow(NombreFila(m, "concepto por su codigo, en minusculas"))
            << m << 0 << u"en"_s << QStringList{u"1 ENT 1"_s, u"2 ENT 1"_s, u"1 ENT 10"_s};
        // Entry 1 searches by movement number as a prefix: "1" keeps movements 1, 1 and 10 but not
        // 2.
        QTest::newRow(NombreFila(m, "movimiento por prefijo")) << m << 1 << u"1"_s
                                                               << QStringList{u"1 ENT 1"_s, u"2 ENT 1"_s, u"1 ENT 10"_s};
        // A "%" is matched as a literal character, not as an SQL wildcard, so no row matches.
        QTest::newRow(NombreFila(m, "el por ciento es texto")) << m << 0 << u"%"_s << QStringList{};
    }
}

void tst_frmGridMovimientosInv::buscar()
{
    QFETCH(int, entrada);
    QFETCH(QString, texto);
    QFETCH(QStringList, filas);
    QVERIFY(Movimientos());
    frmGridMovimientosInv *g = Abrir();
    // The search entry is chosen before any text is typed, so the text is read as that kind of
    // search.
    g->cmbBuscar->setCurrentIndex(entrada);
    g->Text1->setFocus();
    Teclear(g->Text1, texto);
    QCOMPARE(Numeros(), filas);
    // Activation goes back to the first entry and every movement.
    Activar();
    QCOMPARE(g->cmbBuscar->currentIndex(), 0);
    QCOMPARE(g->Text1->text(), QString());
    // After the reset all four listed movements are back, the same as the unfiltered search.
    QCOMPARE(Numeros().size(), 4);
}

void tst_frmGridMovimientosInv::visualizar()
{
    QVERIFY(Movimientos());
    frmGridMovimientosInv *g = Abrir();
    // Both rows show "BODEGA"; each opens its own warehouse's movement.
    for (int fila : {1, 0}) {
        // Date order puts warehouse 2's ENT 1 in row 1 and warehouse 1's in row 0, so the loop
        // checks the key of each in turn.
        g->DataGrid1->setCurrentIndex(g->DataGrid1->model()->index(fila, 0));
        QTest::keyClick(g->Text1, Qt::Key_F3);
        auto *m = qobject_cast<frmMovimientosInv *>(ModVentanas::Abierta(u"frmMovimientosInv"_s));
        QVERIFY(m);
        // Action 2 is the viewing mode.
        QCOMPARE(m->Action, 2);
        QCOMPARE(m->VarAlmacen, fila == 1 ? u"2"_s : u"1"_s);
        QCOMPARE(m->VarConcepto, u"ENT"_s);
        QCOMPARE(m->VarFolio, 1);
        // One line loaded, matching the single DETAMOVTOS row each ENT 1 movement has.
        QCOMPARE(m->partidaMovimiento, 1);
        // Deleted inside the loop, so the next ModVentanas::Abierta finds the window the next F3
        // opens.
        delete m;
    }
}

// Dates as the other lists show them, whether the engine gives back a
// timestamp or the text SQLite stored (a typed day, a save's clock with its
// milliseconds).
void tst_frmGridMovimientosInv::fechas()
{
    // FECHA goes in as text in three shapes: midnight with milliseconds, a clock time with
    // milliseconds, and a space-separated time without them.
    QVERIFY(InsertarFilas(u"MOVTOS"_s, u"ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, FECHA, QUIEN"_s,
                          {{u"1"_s, u"ENT"_s, 1, u""_s, 1, u"2026-05-01T00:00:00.000"_s, u"A"_s},
                           {u"1"_s, u"ENT"_s, 2, u"COM"_s, 2, u"2026-12-16T22:57:05.738"_s, u"A"_s},
                           {u"1"_s, u"SAL"_s, 3, u""_s, 3, u"2026-12-17 08:05:00"_s, u"A"_s}}));
    frmGridMovimientosInv *g = Abrir();
    // Column 4 shows each date as day/month/year with seconds, dropping milliseconds;
    // "…22:57:05.738" becomes "16/12/2026 22:57:05".
    QCOMPARE(FilasDe(g->DataGrid1, 4),
             (QStringList{u"01/05/2026 00:00:00"_s, u"16/12/2026 22:57:05"_s, u"17/12/2026 08:05:00"_s}));
}

KANTELO_PRUEBA(tst_frmGridMovimientosInv)
#include "tst_frmGridMovimientosInv.moc"
