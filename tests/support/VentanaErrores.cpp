/*
 * A 10 ms timer polls, for the object's lifetime, for a visible modal frmErrores. It counts each
 * one, stores its description and clicks Aceptar, and closes the window directly if the click
 * leaves it open.
 */
#include "VentanaErrores.h"

#include "core/common/frmErrores.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

CierreVentanaErrores::CierreVentanaErrores()
{
    m_reloj.setInterval(10);
    // The timer is the connection's context, so the slot cannot outlive the object.
    QObject::connect(&m_reloj, &QTimer::timeout, &m_reloj, [this] {
        auto *ventana = qobject_cast<frmErrores *>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible())
            return;
        ++veces;
        descripcion = ventana->Errores.descripcion();
        QTest::mouseClick(ventana->cmdAccept, Qt::LeftButton);
        if (ventana->isVisible())
            ventana->done(QDialog::Rejected); // never leave the test hanging on the window
    });
    m_reloj.start();
}
