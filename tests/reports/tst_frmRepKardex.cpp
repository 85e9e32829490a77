/*
 * Exercises the kardex report window on each engine over DatosKardex's data. It covers the
 * warehouse grid MSFGAlmacen1, the chosen grid MSFGAlmacen2 built by the add, remove, all and
 * clear buttons, the article boxes, the date range, and the preview that Visualizar opens. Pasos
 * replays a step script of clicks, plus an optional new warehouse. Elegidos reads back the chosen
 * grid, and Kardex reduces a preview to one line per group. init and cleanup follow the same
 * pattern as the inventory tests: fresh data, registered windows, a message recorder, and an error
 * closer whose count fails the row only after everything is closed and cleared.
 */
#include "BaseDePrueba.h"
#include "DatosKardex.h"
#include "Pruebas.h"
#include "TextoReferencia.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/MensajesGrabadora.h"
#include "doclines/GridDocumento.h"
#include "reports/Kardex.h"
#include "reports/RegistroReportes.h"
#include "reports/arRepKardex.h"
#include "reports/frmRepKardex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Ventana = u"frmRepKardex"_s;

// Each group as printed: warehouse, article, "ini" opening stock, the
// running column, "n=" the count of its lines; groups joined by " | ".
QString Kardex(const Documento &d)
{
    QStringList grupos;
    QStringList grupo;
    for (const PaginaDocumento &p : d.paginas)
        for (const ElementoDocumento &e : p.elementos) {
            // A warehouse text restarts the group. Appending the count changes grupo itself, so
            // only the next warehouse text resets it, and each expected group begins with its
            // warehouse.
            if (e.control == u"txtAlmacenT"_s)
                grupo = {e.texto};
            else if (e.control == u"txtclave"_s || e.control == u"Field1"_s)
                grupo << e.texto;
            else if (e.control == u"txtexistenciainicial"_s)
                grupo << u"ini "_s + e.texto;
            else if (e.control == u"TotalMovtos"_s)
                grupos << (grupo << u"n="_s + e.texto).join(u' ');
        }
    // For example, "BODEGA A1 ini 100.000 10.000 6.000 6.000 8.000 n=4" is the warehouse, the
    // article, the opening stock, the four values of the running column, and the line count.
    return grupos.join(u" | "_s);
}

// The codes the chosen grid shows, every row.
QStringList Elegidos(const frmRepKardex *f)
{
    QStringList r;
    // Reads column 0 of rows 1 through Renglones. An empty choice still shows one blank row and
    // reads as {""}.
    for (int i = 1; i <= ModMSFlexGrid::Renglones(f->MSFGAlmacen2); ++i)
        r << ModMSFlexGrid::Celda(f->MSFGAlmacen2, i, 0);
    return r;
}

// "#n" picks row n of the warehouses and adds it, "-n" removes row n of the
// chosen ones, "T" is "Todos", "L" "Limpiar", "V" "Visualizar", "N" adds
// warehouse 4 ANEXO with an entry of 3 B2 on the first day.
bool Pasos(frmRepKardex *f, const QStringList &pasos)
{
    for (const QString &paso : pasos) {
        if (paso.startsWith(u'#')) {
            // Step numbers count from 1: "#3" selects table row 2, column 1, the visible
            // description column, since column 0 is hidden.
            f->MSFGAlmacen1->setCurrentCell(paso.mid(1).toInt() - 1, 1);
            QTest::mouseClick(f->cmdAgregar, Qt::LeftButton);
        } else if (paso.startsWith(u'-')) {
            f->MSFGAlmacen2->setCurrentCell(paso.mid(1).toInt() - 1, 1);
            QTest::mouseClick(f->cmdBorrar, Qt::LeftButton);
        } else if (paso == u"T"_s) {
            QTest::mouseClick(f->cmdTodos, Qt::LeftButton);
        } else if (paso == u"L"_s) {
            QTest::mouseClick(f->cmdQuitar, Qt::LeftButton);
        } else if (paso == u"V"_s) {
            QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
        } else if (paso == u"N"_s) {
            // Adds warehouse 4 ANEXO and an ENT movement of 3 of B2 at noon on Desde. A failed
            // insert, or Movimiento returning 0, stops the script with false.
            if (!InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s, {{u"1"_s, u"4"_s, u"ANEXO"_s}}) ||
                DatosKardex::Movimiento(u"4"_s, u"ENT"_s, u"B2"_s, 3, QDateTime(DatosKardex::Desde, QTime(12, 0))) == 0)
                return false;
        }
    }
    return true;
}

} // namespace

// The kardex window and its layout over DatosKardex: how the two grids
// build the chosen warehouses, which report each choice opens, and the
// printout against its reference.
class tst_frmRepKardex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ventana_data() { AgregarMotores(); }
    void ventana();
    void eleccion_data();
    void eleccion();
    void visualizar_data();
    void visualizar();
    void referencia_data() { AgregarMotores(); }
    void referencia();

private:
    frmRepKardex *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_frmRepKardex)

void tst_frmRepKardex::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_frmRepKardex::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // Fresh data for each row, and the windows are registered so Abrir can find this one by name.
    QVERIFY(DatosKardex::Preparar(m_base, motor));
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_frmRepKardex::cleanup()
{
    // Read before the closer goes; the verdict waits until previews, the window and the database
    // are cleared.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    VisoresPrueba::CerrarVisores();
    CerrarYQuitar({Ventana});
    m_mensajes.reset();
    m_base.Limpiar();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

frmRepKardex *tst_frmRepKardex::Abrir()
{
    return qobject_cast<frmRepKardex *>(ModVentanas::Mostrar(Ventana));
}

// A fixed child window without a control box; every warehouse by
// description with its code hidden; one blank chosen row; both article
// boxes "TODOS" over one list and locked while "Todos los Articulos" is
// checked; both days today; Esc closes it.
void tst_frmRepKardex::ventana()
{
    frmRepKardex *f = Abrir();
    QVERIFY(f);
    // The title is a single space, not empty, and the missing system-menu hint means no control
    // box.
    QCOMPARE(f->windowTitle(), u" "_s);
    QVERIFY(!(f->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(f->minimumSize(), f->maximumSize());
    // One row per warehouse: the data has three.
    QCOMPARE(f->RenglonesAlmacenes, 3);
    QCOMPARE(ModMSFlexGrid::TextosRenglones(f->MSFGAlmacen1, 3),
             (QList<QStringList>{{u"1"_s, u"BODEGA"_s}, {u"2"_s, u"BODEGA"_s}, {u"3"_s, u"TIENDA"_s}}));
    QVERIFY(f->MSFGAlmacen1->isColumnHidden(0));
    QCOMPARE(f->MSFGAlmacen1->horizontalHeaderItem(1)->text(), u"DESCRIPCION"_s);
    // One blank row yet a count of 0, so the grid's row count is not the number chosen.
    QCOMPARE(Elegidos(f), QStringList{QString()});
    QCOMPARE(f->RenglonesConsiderados, 0);
    QVERIFY(f->chckTodosArticulos->isChecked());
    QCOMPARE(f->cmbArticuloInicial->model(), f->cmbArticuloFinal->model());
    QCOMPARE(f->cmbArticuloInicial->itemText(0), u"TODOS"_s);
    QVERIFY(f->cmbArticuloInicial->findText(u"E5"_s) > 0);
    for (QComboBox *c : {f->cmbArticuloInicial, f->cmbArticuloFinal}) {
        QVERIFY(!c->isEnabled());
        QCOMPARE(c->currentText(), u"TODOS"_s);
    }
    f->chckTodosArticulos->setChecked(false);
    QVERIFY(f->cmbArticuloInicial->isEnabled());
    f->cmbArticuloInicial->setEditText(u"B2"_s);
    f->chckTodosArticulos->setChecked(true);
    QCOMPARE(f->cmbArticuloInicial->currentText(), u"TODOS"_s);
    // Both dates open on today, which is why visualizar sets the data's range before clicking.
    QCOMPARE(f->DTPFechaDesde->date(), QDate::currentDate());
    QCOMPARE(f->DTPFechaHasta->date(), QDate::currentDate());
    QTest::keyClick(f, Qt::Key_Escape);
    QTRY_VERIFY(!ModVentanas::Abierta(Ventana));
}

void tst_frmRepKardex::eleccion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QStringList>("elegidos");
    QTest::addColumn<int>("renglones");
    QTest::addColumn<QString>("seleccion");
    struct Caso {
        const char *nombre;
        QStringList pasos;
        QStringList elegidos;
        int renglones;
        QString seleccion;
    };
    const QStringList todos = {u"1"_s, u"2"_s, u"3"_s};
    const QList<Caso> casos = {
        {"agregar", {u"#3"_s}, {u"3"_s}, 1, {}},
        {"agregar dos veces", {u"#3"_s, u"#3"_s}, {u"3"_s}, 1, {}},
        {"agregar dos", {u"#3"_s, u"#1"_s}, {u"3"_s, u"1"_s}, 2, {}},
        {"todos", {u"T"_s}, todos, 3, u"TODOS"_s},
        {"agregar tras todos", {u"T"_s, u"#2"_s}, todos, 3, {}},
        {"quitar el único", {u"#1"_s, u"-1"_s}, {QString()}, 0, {}},
        {"quitar uno de dos", {u"#1"_s, u"#3"_s, u"-1"_s}, {u"3"_s}, 1, {}},
        {"quitar sin elegidos", {u"-1"_s}, {QString()}, 0, {}},
        {"limpiar", {u"T"_s, u"L"_s}, {QString()}, 0, {}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.pasos << c.elegidos << c.renglones << c.seleccion;
}

void tst_frmRepKardex::eleccion()
{
    QFETCH(QStringList, pasos);
    QFETCH(QStringList, elegidos);
    QFETCH(int, renglones);
    QFETCH(QString, seleccion);
    frmRepKardex *f = Abrir();
    QVERIFY(f);
    QVERIFY(Pasos(f, pasos));
    QCOMPARE(Elegidos(f), elegidos);
    QCOMPARE(f->RenglonesConsiderados, renglones);
    QCOMPARE(f->SeleccionAlmacenes, seleccion);
    // No step of any case shows a message.
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_frmRepKardex::visualizar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QStringList>("articulos"); // typed into both boxes; none: "Todos los Articulos"
    QTest::addColumn<QString>("kardex");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<int>("visores");
    QTest::addColumn<int>("quedan"); // chosen rows left
    const QString seleccione = u"Seleccione un Almacen"_s;
    // Warehouse 1 as reported over the whole article range.
    const QString a1 = u"BODEGA A1 ini 100.000 10.000 6.000 6.000 8.000 n=4"_s;
    const QString b2 = u"BODEGA B2 ini 5.000 2.000 3.000 n=2"_s;
    struct Caso {
        const char *nombre;
        QStringList pasos;
        QStringList articulos;
        QString kardex;
        QStringList mensajes;
        int visores;
        int quedan;
    };
    const QList<Caso> casos = {
        {"sin almacén", {}, {}, {}, {seleccione}, 0, 0},
        {"un segundo visualizar", {u"#1"_s, u"V"_s}, {}, {}, {seleccione}, 1, 0},
        {"quitar el único", {u"#1"_s, u"-1"_s}, {}, {}, {seleccione}, 0, 0},
        {"el ejemplo del almacén 1", {u"#1"_s}, {u"A1"_s, u"A1"_s}, a1, {}, 1, 0},
        {"el almacén 2 con su saldo", {u"#2"_s}, {u"a1"_s, u"Todos"_s}, u"BODEGA A1 ini 30.000 7.000 n=1"_s, {}, 1, 0},
        {"una compra", {u"#1"_s}, {u"E5"_s, u"E5"_s}, u"BODEGA E5 ini 0.000 2.000 n=1"_s, {}, 1, 0},
        {"todos toma un almacén nuevo", {u"T"_s, u"N"_s}, {u"B2"_s, u"Todos"_s}, b2 + u" | ANEXO B2 ini 0.000 3.000 n=1"_s,
         {}, 1, 0},
        {"agregar tras todos deja fuera el nuevo", {u"T"_s, u"N"_s, u"#1"_s}, {u"B2"_s, u"Todos"_s}, b2, {}, 1, 0},
        {"artículo final TODOS", {u"#1"_s}, {u"A1"_s, u"TODOS"_s}, {}, {ModReportes::MensajeArticuloFinal}, 0, 1},
        {"artículo inicial TODOS", {u"#1"_s}, {u"TODOS"_s, u"E5"_s}, {}, {ModReportes::MensajeArticuloInicial}, 0, 1},
        {"almacén sin movimientos", {u"#3"_s}, {}, u"  ini  n=0"_s, {}, 1, 0},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.pasos << c.articulos << c.kardex << c.mensajes << c.visores << c.quedan;
}

// What the chosen grid and the article boxes ask for decides the report;
// the preview opens even without lines; every "Visualizar" but a refused
// article range empties the chosen warehouses.
void tst_frmRepKardex::visualizar()
{
    QFETCH(QStringList, pasos);
    QFETCH(QStringList, articulos);
    QFETCH(QString, kardex);
    QFETCH(QStringList, mensajes);
    QFETCH(int, visores);
    QFETCH(int, quedan);
    frmRepKardex *f = Abrir();
    QVERIFY(f);
    QVERIFY(Pasos(f, pasos));
    // Typed straight over both boxes with setEditText; lower-case "a1" still finds A1.
    if (!articulos.isEmpty()) {
        f->chckTodosArticulos->setChecked(false);
        f->cmbArticuloInicial->setEditText(articulos.at(0));
        f->cmbArticuloFinal->setEditText(articulos.at(1));
    }
    // Set to the data's range; the window's default of today would miss the fixture's movements.
    f->DTPFechaDesde->setDate(DatosKardex::Desde);
    f->DTPFechaHasta->setDate(DatosKardex::Hasta);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), mensajes);
    const auto abiertos = VisoresPrueba::Visores();
    QCOMPARE(abiertos.size(), visores);
    // 0 after every accepted or empty-choice click; 1 only when the article range is refused.
    QCOMPARE(f->RenglonesConsiderados, quedan);
    if (mensajes.isEmpty()) {
        QCOMPARE(f->SeleccionAlmacenes, QString());
        // With no message, the last preview is the one this click opened.
        QCOMPARE(abiertos.last()->windowTitle(), u"Kardex del Artículo"_s);
        QCOMPARE(Kardex(*abiertos.last()->Pages()), kardex);
    }
}

// Every warehouse and article over the range, the same on both engines.
void tst_frmRepKardex::referencia()
{
    // Only the date range is set; the remaining criteria keep their defaults, which ask for every
    // warehouse and article.
    ModReportes::CriteriosKardex c;
    c.desde = DatosKardex::Desde;
    c.hasta = DatosKardex::Hasta;
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(ModReportes::FilasKardex(c, filas, error), qPrintable(error.descripcion()));
    arRepKardex informe(std::move(filas));
    // A fixed clock and title keep the printout identical to the stored reference.
    informe.Ahora = QDateTime(QDate(2025, 3, 13), QTime(8, 15, 30));
    informe.lblReporte->Caption = arRepKardex::Titulo(c.desde, c.hasta);
    QVERIFY(informe.Ejecutar());
    const QString diferencia = TextoReferencia::Comparar(*informe.Pages(), u"reports/referencias/arRepKardex.txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

#include "tst_frmRepKardex.moc"
