/*
 * Tests the MIDZorvat main window: its eight toolbar buttons with captions, tooltips, icons and
 * menus; the five-panel status bar and its clock; the date text with Spanish month abbreviations;
 * and fitting into a screen area. It also checks the stretched MDI background, toolbar
 * recolouring, Form_Load running its start steps once, and closing without a question. Menu
 * entries are enabled only while ModVentanas has a window registered for them, so tests register
 * placeholder windows through the UsuariosPrueba helpers. cleanup removes every menu window, the
 * ValidarDenominacion hook and the ProcesoTerminado flag so no test sees another's state.
 */
#include "Pruebas.h"
#include "UsuariosPrueba.h"

#include "core/base/Geometria.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/PasosInicio.h"
#include "core/shell/Sesion.h"

#include <QDate>
#include <QLabel>
#include <QScreen>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTime>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Returns the captions of a menu's actions in order; a button without a menu gives an empty list.
QStringList Textos(const QMenu *menu)
{
    QStringList textos;
    if (menu)
        for (const QAction *accion : menu->actions())
            textos << accion->text();
    return textos;
}

// Returns only the captions of disabled entries; a null menu gives an empty list.
QStringList Apagadas(const QMenu *menu)
{
    QStringList apagadas;
    if (menu)
        for (const QAction *accion : menu->actions())
            if (!accion->isEnabled())
                apagadas << accion->text();
    return apagadas;
}

} // namespace

// The main window's frame: toolbar, status bar, background, start steps and
// the close box.
class tst_MIDZorvat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void botones_data();
    void botones();
    void barraDeEstado();
    void textoFecha_data();
    void textoFecha();
    void cabeEnLaPantalla_data();
    void cabeEnLaPantalla();
    void abreEnteraEnSuPantalla();
    void entradasSinVentanaApagadas();
    void fondoSigueAlTamano();
    void pintarToolBar();
    void formLoadUnaVez();
    void cajaDeCierreTerminaSinPreguntar();
};

void tst_MIDZorvat::cleanup()
{
    PasosInicio::ValidarDenominacion = nullptr;
    // Removes every menu window, registered or not, since entradasSinVentanaApagadas expects an
    // empty registry.
    QuitarVentanas(VentanasDelMenu());
    ModEstandar::ProcesoTerminado = false;
}

void tst_MIDZorvat::botones_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QStringList>("apagadas");
    // Captions keep their padding spaces exactly. Rows 1 and 8 have no menu; row 8 asks a question
    // when clicked.
    QTest::newRow("1 Empresa") << 1 << "     Empresa    "
                               << "Datos del Contribuyente" << QStringList() << QStringList();
    QTest::newRow("2 Catalagos") << 2 << "     Catalagos    "
                                 << "Catalogos"
                                 << QStringList{u"Conceptos"_s, u"Sucursales"_s,  u"Almacenes"_s,
                                                u"Articulos"_s, u"Clientes"_s,    u"Marcas"_s,
                                                u"Secciones"_s, u"Ubicaciones"_s, u"Proveedores"_s}
                                 << QStringList();
    QTest::newRow("3 Compras") << 3 << "   Compras   "
                               << "Compras"
                               << QStringList{u"Registro de Compra"_s, u"Pagos Proveedores"_s,
                                              u"Movimientos al Inventario"_s, u"Devoluciones al Proveedor"_s}
                               << QStringList();
    QTest::newRow("4 Ventas") << 4 << "  Ventas  "
                              << "Ventas" << QStringList{u"Venta Mostrador"_s,  u"Cotización"_s,
                                                         u"Factura"_s,          u"Recepción de Pagos"_s,
                                                         u"Nota de Credito"_s,  u"Surtimiento De Mercancia"_s,
                                                         u"Venta Tiempo Aire"_s}
                              << QStringList{u"Venta Tiempo Aire"_s};
    QTest::newRow("5 Cobranza") << 5 << "  Cobranza  "
                                << "Cobranza" << QStringList{u"Caja"_s, u"Abonos"_s} << QStringList();
    QTest::newRow("6 Reportes") << 6 << "  Reportes  "
                                << "Reportes"
                                << QStringList{u"Reporte de Inventario"_s,     u"Reporte de Compras"_s,
                                               u"Reporte de Kardex"_s,         u"Reporte de Ventas"_s,
                                               u"Reporte de Cobranza"_s,       u"Reporte de Corte de Caja"_s,
                                               u"Reporte de Series Surtidas"_s}
                                << QStringList();
    QTest::newRow("7 Utilerias")
        << 7 << "  Utilerias  "
        << "Utilerias" << QStringList{u"Usuarios"_s,     u"Respaldo"_s,        u"Importar"_s,
                                      u"Impresoras"_s,   u"Catálogos 4.0"_s,   u"Servicios De Cancelación"_s,
                                      u"Usuarios PAC"_s, u"Direcciones PAC"_s, u"Manifiesto DFacture"_s,
                                      u"Acerca de"_s}
        << QStringList{u"Servicios De Cancelación"_s};
    QTest::newRow("8 Cerrar") << 8 << "  Cerrar  "
                              << "Cerrar Aplicación" << QStringList() << QStringList();
}

void tst_MIDZorvat::botones()
{
    QFETCH(int, indice);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QStringList, entradas);
    QFETCH(QStringList, apagadas);
    // Every window the menu opens is registered, so only the switched-off
    // entries are greyed.
    RegistrarVentanasFalsas(VentanasDelMenu(), true);
    MIDZorvat ventana;
    QCOMPARE(ventana.windowTitle(), u"Kantelo - Punto de Venta"_s);
    // Buttons are found by the object name Toolbar1_ plus the one-based index.
    auto *boton = ventana.findChild<QToolButton *>(u"Toolbar1_"_s + QString::number(indice));
    QVERIFY(boton);
    // The buttons stand in the toolbar in their Index order.
    QCOMPARE(ventana.Toolbar1->widgetForAction(ventana.Toolbar1->actions().at(indice - 1)), boton);
    QCOMPARE(boton->text(), caption);
    QCOMPARE(boton->toolTip(), tooltip);
    QVERIFY(!boton->icon().isNull());
    QCOMPARE(Textos(boton->menu()), entradas);
    QCOMPARE(Apagadas(boton->menu()), apagadas);

    // A click on the button does its work: a menu button opens its menu,
    // a plain one runs its command (here Cerrar's question, answered No).
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    MensajesGrabadora mensajes;
    // Answering No keeps Cerrar's question from ending the process.
    mensajes.Responder(Mensajes::Respuesta::No);
    // ClicEnCara is true only when a menu showed, so buttons with entries expect true and the
    // plain ones false.
    QCOMPARE(ClicEnCara(boton), !entradas.isEmpty());
    if (indice == 8)
        QCOMPARE(mensajes.textos().size(), 1);
}

void tst_MIDZorvat::barraDeEstado()
{
    const QTime antes = QTime::currentTime();
    MIDZorvat ventana;
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(ventana.statusBar(), ventana.StatusBar1);
    // The design widths, in twips, of the panels in order.
    const int anchos[] = {3440, 4000, 3000, 1440, 1440};
    // Starting at -1 lets the first panel, at x 0 or more, pass the left-to-right check.
    int x = -1;
    for (int i = 0; i < 5; ++i) {
        auto *panel = ventana.StatusBar1->findChild<QLabel *>(u"Panels_"_s + QString::number(i + 1));
        QVERIFY(panel);
        QVERIFY(panel->x() > x); // left to right in their order
        x = panel->x();
    }
    // Where the window has room, each panel has its width.
    ventana.resize(Twips(11175) + 300, ventana.height());
    QTRY_VERIFY(ventana.StatusBar1->width() > Twips(11175));
    for (int i = 0; i < 5; ++i)
        QVERIFY2(ventana.Panels[i]->width() >= Twips(anchos[i]), qPrintable(QString::number(i + 1)));
    QCOMPARE(ventana.Panels[0]->toolTip(), u"Fecha Actual"_s);
    QCOMPARE(ventana.Panels[3]->toolTip(), u"Hora Actual"_s);
    QCOMPARE(ventana.Panels[0]->text(), MIDZorvat::TextoFecha(QDate::currentDate()));
    // A time of this test's run: the window can take seconds to show on a
    // busy machine.
    const QString hora = ventana.Panels[3]->text();
    QStringList horas;
    // Collects every HH:mm from the start time, with its milliseconds dropped, to now in
    // one-second steps, so a minute that turns during the test is accepted. A start at
    // 10:59:58.700 gives 10:59:58, 10:59:59 and 11:00:00, that is "10:59" and "11:00".
    for (QTime t = antes.addMSecs(-antes.msec()); t <= QTime::currentTime(); t = t.addSecs(1))
        horas << t.toString(u"HH:mm"_s);
    QVERIFY2(horas.contains(hora), qPrintable(hora));
    for (int i : {1, 2, 4})
        QCOMPARE(ventana.Panels[i]->text(), QString());

    // The clock keeps the time by itself.
    ventana.Panels[3]->clear();
    // The cleared text must come back within 2.5 s without the test writing it.
    QTRY_VERIFY_WITH_TIMEOUT(!ventana.Panels[3]->text().isEmpty(), 2500);
}

void tst_MIDZorvat::textoFecha_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("texto");
    // Spanish month names, whatever the machine's language.
    QTest::newRow("diciembre") << QDate(2026, 12, 15) << u"15/dic/2026"_s;
    // The day is zero-padded to two digits, as in 02.
    QTest::newRow("enero, día de un dígito") << QDate(2027, 1, 2) << u"02/ene/2027"_s;
    QTest::newRow("mayo") << QDate(2026, 5, 31) << u"31/may/2026"_s;
    QTest::newRow("agosto") << QDate(2026, 8, 9) << u"09/ago/2026"_s;
}

void tst_MIDZorvat::textoFecha()
{
    QFETCH(QDate, fecha);
    QFETCH(QString, texto);
    QCOMPARE(MIDZorvat::TextoFecha(fecha), texto);
}

void tst_MIDZorvat::cabeEnLaPantalla_data()
{
    QTest::addColumn<QRect>("area");
    // The area plays the part of a screen's available geometry.
    QTest::addColumn<bool>("deDiseno"); // room enough for the design size
    QTest::newRow("800 de alto") << QRect(0, 0, 1280, 800) << true;
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << false;
    QTest::newRow("barra de tareas arriba") << QRect(0, 40, 1024, 560) << false;
    QTest::newRow("segunda pantalla") << QRect(1280, 0, 1366, 768) << true;
    QTest::newRow("grande") << QRect(0, 0, 1920, 1080) << true;
}

void tst_MIDZorvat::cabeEnLaPantalla()
{
    QFETCH(QRect, area);
    QFETCH(bool, deDiseno);
    MIDZorvat ventana;
    ventana.AjustarAPantalla(area);
    // The whole frame, decorations included, must lie inside the area; the failure message gives
    // the position and size.
    QVERIFY2(area.contains(ventana.frameGeometry()),
             qPrintable(u"%1,%2 %3x%4"_s.arg(ventana.x()).arg(ventana.y()).arg(ventana.width()).arg(ventana.height())));
    if (deDiseno)
        QCOMPARE(ventana.size(), QSize(Twips(11175), Twips(8475)));
}

void tst_MIDZorvat::abreEnteraEnSuPantalla()
{
    // This run's screen is smaller than the design size with its status bar.
    MIDZorvat ventana;
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // availableGeometry leaves out the taskbars, so the frame must fit what is left.
    const QRect pantalla = ventana.screen()->availableGeometry();
    QTRY_VERIFY2(pantalla.contains(ventana.frameGeometry()),
                 qPrintable(u"%1x%2 en %3x%4"_s.arg(ventana.width()).arg(ventana.height())
                                .arg(pantalla.width()).arg(pantalla.height())));
}

void tst_MIDZorvat::entradasSinVentanaApagadas()
{
    MIDZorvat ventana;
    QAction *caja = nullptr;
    QStringList habilitadas;
    // Only buttons with a menu are walked, collecting the enabled entries and finding Caja.
    for (QToolButton *boton : ventana.Botones)
        if (boton->menu())
            for (QAction *accion : boton->menu()->actions()) {
                if (accion->isEnabled())
                    habilitadas << accion->text();
                if (accion->text() == u"Caja")
                    caja = accion;
            }
    // No subsystem has registered a window yet: only the About window opens.
    QCOMPARE(habilitadas, QStringList{u"Acerca de"_s});
    QVERIFY(caja);
    // Registering frmGridCaja enables Caja at once and removing it disables it, so entries follow
    // the registry without rebuilding the window.
    ModVentanas::Registrar(
        u"frmGridCaja"_s, [] { return new QWidget; }, true);
    QVERIFY(caja->isEnabled());
    ModVentanas::Quitar(u"frmGridCaja"_s);
    QVERIFY(!caja->isEnabled());
}

void tst_MIDZorvat::fondoSigueAlTamano()
{
    MIDZorvat ventana;
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // The sizes grow and then shrink below the first one.
    for (const QSize &tamano : {QSize(800, 600), QSize(1100, 740), QSize(640, 480)}) {
        ventana.resize(tamano);
        QWidget *vista = ventana.mdiArea->viewport();
        // The texture size tracks the viewport; QTRY waits for the resize to be handled.
        QTRY_COMPARE(ventana.mdiArea->background().texture().size(), vista->size());
        // The whole picture, stretched: its bottom-right corner shows too.
        const QImage fondo = ventana.mdiArea->background().texture().toImage();
        // A red channel below 245 is the test's mark that the corner pixel comes from the picture.
        QVERIFY(fondo.pixelColor(fondo.width() - 1, fondo.height() - 1).red() < 245);
    }
}

void tst_MIDZorvat::pintarToolBar()
{
    MIDZorvat ventana;
    ventana.resize(1000, 600);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // The colour expected at the last button after PintarToolBar.
    const QColor rojo(240, 120, 120);
    // Away from the pointer, which lights the button under it.
    const QPoint enBoton = ventana.Botones[7]->geometry().topLeft() + QPoint(3, 3);
    const QPoint fuera(ventana.Toolbar1->width() - 4, ventana.Toolbar1->height() / 2);
    // The point near the right edge at mid-height must hold no child widget, so it shows the
    // toolbar's own background.
    QVERIFY(ventana.Toolbar1->childAt(fuera) == nullptr);
    // Before PintarToolBar the button is not yet red.
    QVERIFY(ventana.Toolbar1->grab().toImage().pixelColor(enBoton) != rojo);

    ventana.PintarToolBar();
    const QImage barra = ventana.Toolbar1->grab().toImage();
    QCOMPARE(barra.pixelColor(enBoton), rojo);
    // Outside the buttons: the tile's two tones.
    const QColor mosaico = barra.pixelColor(fuera);
    // The tile alternates two tones, so either one is accepted.
    QVERIFY2(mosaico == QColor(246, 226, 222) || mosaico == QColor(236, 206, 200),
             qPrintable(mosaico.name()));
}

void tst_MIDZorvat::formLoadUnaVez()
{
    // Without a connection every schema step fails on its own; the start
    // still reaches its end, toolbar colours included.
    ModEstandar::TerminarAplicacion();
    int denominacion = 0;
    // The counter proves that two Form_Load calls reach ValidarDenominacion only once.
    PasosInicio::ValidarDenominacion = [&denominacion] { ++denominacion; };
    MensajesGrabadora mensajes;
    MIDZorvat ventana;
    ventana.Form_Load();
    ventana.Form_Load();
    QCOMPARE(denominacion, 1);
    // The toolbar colours were applied: its style sheet carries 240, the red component
    // pintarToolBar expects on the buttons.
    QVERIFY(ventana.Toolbar1->styleSheet().contains(u"240"_s));
}

void tst_MIDZorvat::cajaDeCierreTerminaSinPreguntar()
{
    MensajesGrabadora mensajes;
    MIDZorvat ventana;
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // The close is accepted and ends the process with no message recorded, unlike a click on
    // Cerrar, which asks first.
    QVERIFY(ventana.close());
    QVERIFY(ModEstandar::ProcesoTerminado);
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_MIDZorvat)
#include "tst_MIDZorvat.moc"
