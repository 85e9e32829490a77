#include "DosSubventanas.h"

#include "Teclado.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

DosSubventanas::DosSubventanas(QWidget *ventana) : m_ventana(ventana)
{
    marco = area.addSubWindow(ventana);
    otra = new QLineEdit;
    otroMarco = area.addSubWindow(otra);
}

DosSubventanas::~DosSubventanas()
{
    m_ventana->setParent(nullptr);
}

bool DosSubventanas::Mostrar()
{
    return LadoALado(area, marco, otroMarco) && area.activeSubWindow() == marco;
}

bool DosSubventanas::LadoALado(QMdiArea &area, QMdiSubWindow *marco, QMdiSubWindow *otroMarco)
{
    marco->show();
    otroMarco->show();
    // Side by side.
    marco->move(0, 0);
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
    ClicPorLaVentana(marco, Qt::LeftButton,
                     QPoint(marco->width() / 3, m_ventana->mapTo(marco, QPoint()).y() / 2));
}
