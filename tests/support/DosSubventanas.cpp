/*
 * Places a window beside a plain line edit as two sub-windows of one MDI area, either one it owns
 * or the program's, and clicks between them as a clerk would. Both constructors call Poner;
 * Mostrar lays the two out and activates the window's sub-window; IrALaOtra and VolverPorElTitulo
 * move the focus by clicks.
 */
#include "DosSubventanas.h"

#include "Teclado.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

// area is bound to *m_propia, which works because m_propia is declared before area and so is built
// first.
DosSubventanas::DosSubventanas(QWidget *ventana)
    : m_propia(std::make_unique<QMdiArea>()), area(*m_propia), m_ventana(ventana)
{
    Poner(ventana);
}

DosSubventanas::DosSubventanas(QMdiArea &area, QWidget *ventana) : area(area), m_ventana(ventana)
{
    Poner(ventana);
}

void DosSubventanas::Poner(QWidget *ventana)
{
    // A window that already is a sub-window of this area is reused rather than wrapped a second
    // time.
    auto *suyo = qobject_cast<QMdiSubWindow *>(ventana->parentWidget());
    marco = suyo && suyo->mdiArea() == &area ? suyo : area.addSubWindow(ventana);
    otra = new QLineEdit;
    otra->setObjectName(u"consulta"_s);
    otroMarco = area.addSubWindow(otra);
}

DosSubventanas::~DosSubventanas()
{
    // With its own area, the window is unparented before the area and its sub-windows are
    // destroyed, so the test keeps it; the QPointer is null if the window is already gone.
    if (m_propia && m_ventana)
        m_ventana->setParent(nullptr);
}

bool DosSubventanas::Mostrar()
{
    if (!LadoALado(area, marco, otroMarco))
        return false;
    if (m_propia)
        return area.activeSubWindow() == marco;
    // The program's area, activated, may hand the focus to the sub-window
    // shown last.
    area.setActiveSubWindow(marco);
    return QTest::qWaitFor([this] { return area.activeSubWindow() == marco; });
}

bool DosSubventanas::LadoALado(QMdiArea &area, QMdiSubWindow *marco, QMdiSubWindow *otroMarco)
{
    marco->show();
    otroMarco->show();
    // Side by side.
    marco->move(0, 0);
    // Leaves a 10-pixel gap and sizes the area 40 pixels beyond both sub-windows, so the whole of
    // both is in view.
    otroMarco->move(marco->width() + 10, 0);
    area.resize(marco->width() + otroMarco->width() + 40, marco->height() + 40);
    area.show();
    area.setActiveSubWindow(marco);
    area.activateWindow();
    return QTest::qWaitForWindowActive(&area);
}

void DosSubventanas::IrALaOtra()
{
    ClicPorLaVentana(otra);
}

void DosSubventanas::VolverPorElTitulo()
{
    // Clicks a third of the way across, halfway between the sub-window's top and the window's top
    // inside it, which is the title bar.
    ClicPorLaVentana(marco, Qt::LeftButton,
                     QPoint(marco->width() / 3, m_ventana->mapTo(marco, QPoint()).y() / 2));
}
