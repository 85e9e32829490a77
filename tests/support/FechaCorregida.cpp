#include "FechaCorregida.h"

#include "BaseDePrueba.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace FechaCorregida {

void AgregarCasos()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("f4");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "F4, arriba")) << motor << true;
        QTest::newRow(NombreFila(motor, "Alt+abajo, abajo")) << motor << false;
    }
}

std::optional<QDate> Corregir(CajaFecha *caja)
{
    QFETCH(bool, f4);
    const QDate tenia = caja->date();
    const QDate esperada = tenia.addDays(f4 ? 2 : -2);
    auto *texto = caja->findChild<QLineEdit *>();
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 3, texto->height() / 2));
    if (!QTest::qWaitFor([caja] { return caja->hasFocus(); })) {
        QTest::qFail("la caja de fecha no tomó el foco", __FILE__, __LINE__);
        return std::nullopt;
    }
    TeclearEnFoco(u"31/02/2026"_s);
    QTest::keyClick(QApplication::focusWidget(), f4 ? Qt::Key_F4 : Qt::Key_Down,
                    f4 ? Qt::NoModifier : Qt::AltModifier);
    QCalendarWidget *calendario = caja->calendarWidget();
    [&] {
        QVERIFY2(calendario->isVisible(), "no se abrió el calendario");
        QCOMPARE(calendario->selectedDate(), tenia);
        PulsarEnFoco(f4 ? Qt::Key_Right : Qt::Key_Left);
        PulsarEnFoco(Qt::Key_Return);
        QTRY_VERIFY(!calendario->isVisible());
        QCOMPARE(caja->date(), tenia.addDays(f4 ? 1 : -1));
        QTRY_VERIFY(caja->hasFocus());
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
    const std::optional<QDate> ultimo = primero ? Corregir(hasta) : std::nullopt;
    if (!ultimo)
        return false;
    PulsarEnFoco(Qt::Key_Tab);
    [&] {
        QTRY_VERIFY(!hasta->hasFocus());
        QCOMPARE(desde->date(), *primero);
        QCOMPARE(hasta->date(), *ultimo);
    }();
    return !QTest::currentTestFailed();
}

} // namespace FechaCorregida
