/*
 * Drives a CajaFecha with QTest's mouse and keys to put an impossible typed date right, one
 * direction per data row of each engine. Corregir types Tenia and leaves by Tab, clicks back in,
 * types 31/02/2026 and opens the calendar on Tenia. It then picks the neighbouring day and steps
 * one more day by arrow. Rango does this on two boxes in order, and AlPulsar records a box's date
 * at each button release.
 */
#include "FechaCorregida.h"

#include "BaseDePrueba.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace FechaCorregida {

void AgregarCasos()
{
    // The f4 column picks the way: true uses F4, Right and Up, and false uses Alt+Down, Left and
    // Down.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("f4");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "F4, arriba")) << motor << true;
        QTest::newRow(NombreFila(motor, "Alt+abajo, abajo")) << motor << false;
    }
}

namespace {

// A click on the box's text, as the clerk comes into it.
bool Entrar(CajaFecha *caja)
{
    // The click lands a third of the way across the line edit, inside its text; failing to get the
    // focus fails the test.
    auto *texto = caja->findChild<QLineEdit *>();
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 3, texto->height() / 2));
    if (QTest::qWaitFor([caja] { return caja->hasFocus(); }))
        return true;
    QTest::qFail("la caja de fecha no tomó el foco", __FILE__, __LINE__);
    return false;
}

} // namespace

std::optional<QDate> Corregir(CajaFecha *caja)
{
    QFETCH(bool, f4);
    // With f4, 2026-03-09 becomes 03-10 by Right in the calendar and 03-11 by Up; without it,
    // 03-08 and then 03-07.
    const QDate esperada = Tenia.addDays(f4 ? 2 : -2);
    // The date the box held is one the clerk typed, not the day the window
    // opened on: keys that started from today would show.
    if (!Entrar(caja))
        return std::nullopt;
    TeclearEnFoco(caja->locale().toString(Tenia, caja->displayFormat()));
    PulsarEnFoco(Qt::Key_Tab);
    // QTRY_VERIFY and QCOMPARE return from the enclosing function on failure, so they run inside a
    // void lambda and currentTestFailed is checked afterwards.
    [&] {
        QTRY_VERIFY(!caja->hasFocus());
        QCOMPARE(caja->date(), Tenia);
    }();
    if (QTest::currentTestFailed() || !Entrar(caja))
        return std::nullopt;
    TeclearEnFoco(u"31/02/2026"_s);
    // The invalid text is still in the box when the calendar opens, and the lambda below checks
    // that the calendar still selects Tenia.
    QTest::keyClick(QApplication::focusWidget(), f4 ? Qt::Key_F4 : Qt::Key_Down,
                    f4 ? Qt::NoModifier : Qt::AltModifier);
    QCalendarWidget *calendario = caja->calendarWidget();
    [&] {
        QVERIFY2(calendario->isVisible(), "no se abrió el calendario");
        QCOMPARE(calendario->selectedDate(), Tenia);
        PulsarEnFoco(f4 ? Qt::Key_Right : Qt::Key_Left);
        PulsarEnFoco(Qt::Key_Return);
        QTRY_VERIFY(!calendario->isVisible());
        // Return both picks the day and closes the calendar, so the box holds the picked day
        // before the focus comes back to it.
        QCOMPARE(caja->date(), Tenia.addDays(f4 ? 1 : -1));
        QTRY_VERIFY(caja->hasFocus());
        // The arrow moves one more day from the picked one, giving esperada.
        PulsarEnFoco(f4 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(caja->date(), esperada);
        QCOMPARE(caja->text(), caja->locale().toString(esperada, caja->displayFormat()));
    }();
    if (QTest::currentTestFailed())
        return std::nullopt;
    return esperada;
}

bool Rango(CajaFecha *desde, CajaFecha *hasta)
{
    const std::optional<QDate> primero = Corregir(desde);
    // The second box is only tried when the first succeeded.
    const std::optional<QDate> ultimo = primero ? Corregir(hasta) : std::nullopt;
    if (!ultimo)
        return false;
    // The Tab makes the second box commit its date, and both boxes are then checked to have kept
    // theirs.
    PulsarEnFoco(Qt::Key_Tab);
    [&] {
        QTRY_VERIFY(!hasta->hasFocus());
        QCOMPARE(desde->date(), *primero);
        QCOMPARE(hasta->date(), *ultimo);
    }();
    return !QTest::currentTestFailed();
}

// Since the box is the connection's context, the connection also ends if the box is destroyed
// first.
AlPulsar::AlPulsar(QAbstractButton *boton, const CajaFecha *caja)
    // A button signals its release just before its click, which the window
    // acts on.
    : m_conexion(
          QObject::connect(boton, &QAbstractButton::released, caja, [this, caja] { leidas << caja->date(); }))
{
}

AlPulsar::~AlPulsar()
{
    // Without this, a later release would still append to leidas of a destroyed object.
    QObject::disconnect(m_conexion);
}

} // namespace FechaCorregida
