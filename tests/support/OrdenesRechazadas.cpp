/*
 * Table-driven checks that a box holding a refused text keeps the focus against each way a clerk
 * tries to act elsewhere, and that exit commands still close the dialog. Each Agregar function
 * declares its column and rows. The matching Probar reads the row with QFETCH, adds the command to
 * the dialog, performs the action and reports through the test's failure state.
 */
#include "OrdenesRechazadas.h"

#include "ContadorSalidas.h"
#include "Teclado.h"

#include "core/base/Controles.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/Foco.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace OrdenesRechazadas {

namespace {

// Row values of the "como" column, stored as int in the table.
enum { ClicEnOtra, TeclaDeFuncion, Mnemonico };
enum { BotonSalir, RotuloCancelar, MnemonicoSalir };

} // namespace

void AgregarCasos()
{
    QTest::addColumn<int>("como");
    QTest::newRow("clic en otra caja") << int(ClicEnOtra);
    QTest::newRow("tecla de función") << int(TeclaDeFuncion);
    QTest::newRow("mnemónico") << int(Mnemonico);
}

bool Probar(QDialog &dialogo, QWidget *caja, QWidget *otra)
{
    QFETCH(int, como);
    auto *salidas = new ContadorSalidas(otra);
    // A button with mnemonic V and an F3 action, both spied on, so any command that fires shows up
    // in the counts.
    auto *visualizar = new QPushButton(u"&Visualizar (F3)"_s, &dialogo);
    dialogo.layout()->addWidget(visualizar);
    visualizar->show();
    auto *f3 = new QAction(&dialogo);
    f3->setShortcut(Qt::Key_F3);
    dialogo.addAction(f3);
    QSignalSpy visualizado(visualizar, &QPushButton::clicked);
    QSignalSpy porF3(f3, &QAction::triggered);
    switch (como) {
    case ClicEnOtra:
        QTest::mouseClick(otra, Qt::LeftButton);
        break;
    case TeclaDeFuncion:
        PulsarEnFoco(Qt::Key_F3);
        break;
    case Mnemonico:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        break;
    }
    // The focus back in the box, out of the line edit of a date box too.
    if (!QTest::qWaitFor([caja] { return caja->hasFocus() || caja->isAncestorOf(QApplication::focusWidget()); })) {
        QTest::qFail("la caja no conservó el foco", __FILE__, __LINE__);
        return false;
    }
    QTest::qWait(150); // a mnemonic's click comes a moment after its key
    // QCOMPARE returns from the function it is in when it fails, so the checks sit in a lambda and
    // the result is read back through currentTestFailed.
    [&] {
        QCOMPARE(visualizado.count(), 0);
        QCOMPARE(porF3.count(), 0);
        QCOMPARE(salidas->cuantas, 0);
    }();
    return !QTest::currentTestFailed();
}

void AgregarSalidas()
{
    QTest::addColumn<int>("salida");
    QTest::newRow("botón Salir") << int(BotonSalir);
    QTest::newRow("rótulo Cancelar") << int(RotuloCancelar);
    QTest::newRow("mnemónico de Salir") << int(MnemonicoSalir);
}

bool ProbarSalida(QDialog &dialogo, QWidget *caja)
{
    QFETCH(int, salida);
    auto *salidas = new ContadorSalidas(caja);
    QWidget *orden = nullptr;
    if (salida == RotuloCancelar) {
        auto *cancelar = new EtiquetaBoton(u"Cancelar"_s, &dialogo);
        Foco::OrdenDeSalida(cancelar);
        QObject::connect(cancelar, &EtiquetaBoton::clicked, &dialogo, &QDialog::reject);
        orden = cancelar;
    } else {
        QPushButton *salir = Controles::BotonSalida(&dialogo, "salir", u"&Salir"_s, {});
        QObject::connect(salir, &QPushButton::clicked, &dialogo, &QDialog::reject);
        orden = salir;
    }
    dialogo.layout()->addWidget(orden);
    orden->show();
    // The mnemonic goes to whichever widget has the focus, as a clerk would type it in the box.
    if (salida == MnemonicoSalir)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    else
        QTest::mouseClick(orden, Qt::LeftButton);
    [&] {
        // A mnemonic clicks its button a moment later, as the button shows
        // itself pressed.
        QTRY_VERIFY2(!dialogo.isVisible(), "el diálogo sigue abierto");
        // No leaving of caja may be counted, even though the dialog closed with the focus in it.
        QCOMPARE(salidas->cuantas, 0);
    }();
    return !QTest::currentTestFailed();
}

} // namespace OrdenesRechazadas
