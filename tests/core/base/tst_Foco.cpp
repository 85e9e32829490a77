#include "DosSubventanas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/Activacion.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/Foco.h"
#include "core/base/ValidarAlSalir.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

void Clic(QWidget *control, QPoint punto = {})
{
    ClicPorLaVentana(control, Qt::LeftButton, punto);
}

// Two sub-windows side by side: a document with a box whose leave rule
// writes "regla" (and refuses when told to), a second box, and its
// commands, each writing its name when it acts; and another window to
// visit, as the clerk looks something up in the middle of a document.
struct Area {
    Area()
    {
        auto *columna = new QVBoxLayout(documento);
        caja = new QLineEdit;
        caja->setObjectName(u"caja"_s);
        otra = new QLineEdit;
        generar = new QPushButton(u"Generar"_s);
        aceptar = new EtiquetaBoton(u"Aceptar"_s);
        borrar = new QToolButton;
        borrar->setText(u"X"_s);
        borrar->setFocusPolicy(Qt::NoFocus);
        salir = new QPushButton(u"Salir"_s);
        cerrar = new EtiquetaBoton(u"Cerrar"_s);
        for (QWidget *w :
             {static_cast<QWidget *>(caja), static_cast<QWidget *>(otra), static_cast<QWidget *>(generar),
              static_cast<QWidget *>(aceptar), static_cast<QWidget *>(borrar), static_cast<QWidget *>(salir),
              static_cast<QWidget *>(cerrar)})
            columna->addWidget(w);
        Foco::OrdenDeSalida(salir);
        Foco::OrdenDeSalida(cerrar);
        auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), documento);
        f12->setContext(Qt::WidgetWithChildrenShortcut);
        ValidarAlSalir::Instalar(caja, [this] {
            registro << u"regla"_s;
            if (desviar)
                otra->setFocus();
            return rehusar;
        });
        QObject::connect(generar, &QPushButton::clicked, documento, [this] { registro << u"generar"_s; });
        QObject::connect(aceptar, &EtiquetaBoton::clicked, documento, [this] { registro << u"aceptar"_s; });
        QObject::connect(borrar, &QToolButton::clicked, documento, [this] { registro << u"borrar"_s; });
        QObject::connect(salir, &QPushButton::clicked, documento, [this] { registro << u"salir"_s; });
        QObject::connect(cerrar, &EtiquetaBoton::clicked, documento, [this] { registro << u"cerrar"_s; });
        QObject::connect(f12, &QShortcut::activated, documento, [this] { registro << u"f12"_s; });
        QVERIFY(dos.Mostrar());
        Clic(caja);
        QTRY_COMPARE(QApplication::focusWidget(), caja);
        QTest::keyClicks(caja, u"64000"_s);
    }

    // The clerk looks at the other window: the box is not left.
    void Visitar()
    {
        Clic(visita);
        QTRY_COMPARE(QApplication::focusWidget(), visita);
        QCOMPARE(area.activeSubWindow(), otroMarco);
        QCOMPARE(registro, QStringList());
    }

    // Before the windows: they go first, and the rule may still run as
    // they go.
    bool rehusar = false;
    bool desviar = false; // the rule sends the clerk to the other box
    QStringList registro;
    const std::unique_ptr<QWidget> propio = std::make_unique<QWidget>();
    QWidget *documento = propio.get();
    DosSubventanas dos{documento};
    QMdiArea &area = dos.area;
    QMdiSubWindow *marco = dos.marco;
    QMdiSubWindow *otroMarco = dos.otroMarco;
    QLineEdit *visita = dos.otra;
    QLineEdit *caja;
    QLineEdit *otra;
    QPushButton *generar;
    EtiquetaBoton *aceptar;
    QToolButton *borrar;
    // The commands that leave the window.
    QPushButton *salir;
    EtiquetaBoton *cerrar;
};

enum class Vuelta { Boton, Rotulo, BotonSinFoco, OtraCaja, F12, MismaCaja, BarraDeTitulo };

} // namespace

class tst_Foco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void visitaPendiente_data();
    void visitaPendiente();
    void ordenSinSalir_data();
    void ordenSinSalir();
    void activacionQueMueveElFoco_data();
    void activacionQueMueveElFoco();
    void reglaQueDesvia_data();
    void reglaQueDesvia();
    void ordenDeSalida_data();
    void ordenDeSalida();
};

// A box left for another sub-window keeps its leave pending: coming back by
// a command runs the rule before the command acts, and a refusal keeps the
// clerk in the box with the command undone; coming back into the box, or
// by the title bar that gives the box its focus again, runs nothing until
// the clerk moves on.
void tst_Foco::visitaPendiente_data()
{
    QTest::addColumn<int>("vuelta");
    QTest::addColumn<bool>("rehusar");
    QTest::addColumn<QStringList>("registro");
    const auto fila = [](const char *nombre, Vuelta vuelta, bool rehusar, const QStringList &registro) {
        QTest::newRow(nombre) << int(vuelta) << rehusar << registro;
    };
    fila("un botón", Vuelta::Boton, false, {u"regla"_s, u"generar"_s});
    fila("un botón, rehusado", Vuelta::Boton, true, {u"regla"_s});
    fila("un rótulo que es botón", Vuelta::Rotulo, false, {u"regla"_s, u"aceptar"_s});
    fila("un rótulo que es botón, rehusado", Vuelta::Rotulo, true, {u"regla"_s});
    fila("un botón sin foco", Vuelta::BotonSinFoco, false, {u"regla"_s, u"borrar"_s});
    fila("un botón sin foco, rehusado", Vuelta::BotonSinFoco, true, {u"regla"_s});
    fila("otra caja", Vuelta::OtraCaja, false, {u"regla"_s});
    fila("la misma caja", Vuelta::MismaCaja, false, {});
    fila("la barra de título", Vuelta::BarraDeTitulo, false, {});
}

void tst_Foco::visitaPendiente()
{
    QFETCH(int, vuelta);
    QFETCH(bool, rehusar);
    QFETCH(QStringList, registro);
    Area a;
    a.rehusar = rehusar;
    a.Visitar();
    if (QTest::currentTestFailed())
        return;
    switch (Vuelta(vuelta)) {
    case Vuelta::Boton:
        Clic(a.generar);
        break;
    case Vuelta::Rotulo:
        Clic(a.aceptar);
        break;
    case Vuelta::BotonSinFoco:
        Clic(a.borrar);
        break;
    case Vuelta::OtraCaja:
        Clic(a.otra);
        break;
    case Vuelta::MismaCaja:
        Clic(a.caja);
        break;
    case Vuelta::BarraDeTitulo:
        a.dos.VolverPorElTitulo();
        break;
    default:
        QFAIL("vuelta sin caso");
    }
    QCOMPARE(a.area.activeSubWindow(), a.marco);
    QTest::qWait(20); // a refusal gives the focus back once the click is over
    QCOMPARE(a.registro, registro);
    if (rehusar || Vuelta(vuelta) == Vuelta::MismaCaja || Vuelta(vuelta) == Vuelta::BarraDeTitulo ||
        Vuelta(vuelta) == Vuelta::BotonSinFoco)
        QTRY_COMPARE(QApplication::focusWidget(), a.caja);
    if (!registro.isEmpty())
        return;
    // Nothing ran: the leave is the clerk's next move.
    QTest::keyClick(a.caja, Qt::Key_Tab);
    QCOMPARE(a.registro, QStringList{u"regla"_s});
}

// A command given while the clerk is still in the box, by a key or by a
// click on a control that takes no focus, leaves the box first.
void tst_Foco::ordenSinSalir_data()
{
    QTest::addColumn<int>("orden");
    QTest::addColumn<bool>("rehusar");
    QTest::addColumn<QStringList>("registro");
    QTest::newRow("F12") << int(Vuelta::F12) << false << QStringList{u"regla"_s, u"f12"_s};
    QTest::newRow("F12, rehusado") << int(Vuelta::F12) << true << QStringList{u"regla"_s};
    QTest::newRow("un rótulo") << int(Vuelta::Rotulo) << false << QStringList{u"regla"_s, u"aceptar"_s};
    QTest::newRow("un rótulo, rehusado") << int(Vuelta::Rotulo) << true << QStringList{u"regla"_s};
    QTest::newRow("un botón sin foco")
        << int(Vuelta::BotonSinFoco) << false << QStringList{u"regla"_s, u"borrar"_s};
}

void tst_Foco::ordenSinSalir()
{
    QFETCH(int, orden);
    QFETCH(bool, rehusar);
    QFETCH(QStringList, registro);
    Area a;
    a.rehusar = rehusar;
    if (Vuelta(orden) == Vuelta::F12)
        QTest::keyClick(a.caja, Qt::Key_F12);
    else
        Clic(Vuelta(orden) == Vuelta::Rotulo ? static_cast<QWidget *>(a.aceptar) : a.borrar);
    QTest::qWait(20);
    QCOMPARE(a.registro, registro);
    // The clerk stays where he was, with what he typed.
    QTRY_COMPARE(QApplication::focusWidget(), a.caja);
    QCOMPARE(a.caja->text(), u"64000"_s);
}

// A window whose activation puts the focus in another box, which has a
// leave rule of its own: coming back to it moves the clerk on from the box,
// and its rule runs then. Coming back by a click on a button, the clerk
// moves on from the box the activation put him in to the button, and the
// button acts.
void tst_Foco::activacionQueMueveElFoco_data()
{
    QTest::addColumn<int>("vuelta");
    QTest::addColumn<QStringList>("registro");
    QTest::newRow("la barra de título") << int(Vuelta::BarraDeTitulo) << QStringList{u"regla"_s};
    QTest::newRow("un botón") << int(Vuelta::Boton) << QStringList{u"regla"_s, u"otra"_s, u"generar"_s};
}

void tst_Foco::activacionQueMueveElFoco()
{
    QFETCH(int, vuelta);
    QFETCH(QStringList, registro);
    Area a;
    ValidarAlSalir::Instalar(a.otra, [&a] {
        a.registro << u"otra"_s;
        return false;
    });
    QObject::connect(&a.area, &QMdiArea::subWindowActivated, a.documento, [&a](QMdiSubWindow *activa) {
        if (activa == a.marco)
            a.otra->setFocus(Qt::ActiveWindowFocusReason);
    });
    a.Visitar();
    if (Vuelta(vuelta) == Vuelta::Boton)
        Clic(a.generar);
    else
        a.dos.VolverPorElTitulo();
    QTest::qWait(20);
    QCOMPARE(a.registro, registro);
    QTRY_COMPARE(QApplication::focusWidget(),
                 Vuelta(vuelta) == Vuelta::Boton ? static_cast<QWidget *>(a.generar) : a.otra);
}

// A rule that sends the clerk to another box (where a value is missing)
// takes the place of the click that left the box: the button does not act.
void tst_Foco::reglaQueDesvia_data()
{
    QTest::addColumn<bool>("visita");
    QTest::newRow("desde la caja") << false;
    QTest::newRow("de vuelta de otra ventana") << true;
}

void tst_Foco::reglaQueDesvia()
{
    QFETCH(bool, visita);
    Area a;
    a.desviar = true;
    if (visita)
        a.Visitar();
    Clic(a.generar);
    QTest::qWait(20);
    QCOMPARE(a.registro, QStringList{u"regla"_s});
    QCOMPARE(QApplication::focusWidget(), a.otra);
}

// A command that leaves the window (a button, a caption drawn as one) acts
// at once: the rule of the box the clerk is in, or of the one left for
// another sub-window, does not run, even one that refuses. Its leave is
// pending: should the clerk stay in the window, it runs as he moves on.
void tst_Foco::ordenDeSalida_data()
{
    QTest::addColumn<bool>("visita");
    QTest::addColumn<bool>("rotulo");
    QTest::newRow("desde la caja, un botón") << false << false;
    QTest::newRow("desde la caja, un rótulo") << false << true;
    QTest::newRow("de vuelta de otra ventana, un botón") << true << false;
    QTest::newRow("de vuelta de otra ventana, un rótulo") << true << true;
}

void tst_Foco::ordenDeSalida()
{
    QFETCH(bool, visita);
    QFETCH(bool, rotulo);
    Area a;
    a.rehusar = true;
    if (visita)
        a.Visitar();
    const QString orden = rotulo ? u"cerrar"_s : u"salir"_s;
    Clic(rotulo ? static_cast<QWidget *>(a.cerrar) : a.salir);
    // What the click left for later (a refusal gives the focus back on a
    // zero-delay timer) has run too.
    QCoreApplication::processEvents();
    QCOMPARE(a.registro, QStringList{orden});
    QCOMPARE(a.area.activeSubWindow(), a.marco);
    // The clerk stays and moves on: the rule runs, and refuses.
    Clic(a.otra);
    QTRY_COMPARE(QApplication::focusWidget(), a.caja);
    QCOMPARE(a.registro, (QStringList{orden, u"regla"_s}));
    QCOMPARE(a.caja->text(), u"64000"_s);
}

KANTELO_PRUEBA(tst_Foco)
#include "tst_Foco.moc"
