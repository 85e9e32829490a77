#include "Pruebas.h"

#include "core/base/Activacion.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QTest>

// What counts as a window becoming the active one.
class tst_Activacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ventanaSuelta();
    void dentroDeLaPrincipal();
};

void tst_Activacion::ventanaSuelta()
{
    QWidget ventana;
    int veces = 0;
    Activacion::AlActivarse(&ventana, [&] { ++veces; });
    QEvent activar(QEvent::WindowActivate);
    QApplication::sendEvent(&ventana, &activar);
    QApplication::sendEvent(&ventana, &activar);
    // Run once the event loop is free, not inside the activation.
    QCOMPARE(veces, 0);
    QTRY_COMPARE(veces, 2);
}

void tst_Activacion::dentroDeLaPrincipal()
{
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    auto *primera = new QWidget;
    auto *segunda = new QWidget;
    int veces = 0;
    Activacion::AlActivarse(primera, [&] { ++veces; });
    QMdiSubWindow *marco = area->addSubWindow(primera);
    area->addSubWindow(segunda);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    area->setActiveSubWindow(marco);
    QTRY_VERIFY(veces >= 1);
    QTest::qWait(50);
    const int activada = veces;
    // The main window regaining the focus (a message box closed) is no activation of the frame.
    QEvent activar(QEvent::WindowActivate);
    QApplication::sendEvent(primera, &activar);
    QTest::qWait(50);
    QCOMPARE(veces, activada);
    area->setActiveSubWindow(area->subWindowList().last());
    QTest::qWait(50);
    QCOMPARE(veces, activada);
    area->setActiveSubWindow(marco);
    QTRY_COMPARE(veces, activada + 1);
}

KANTELO_PRUEBA(tst_Activacion)
#include "tst_Activacion.moc"
