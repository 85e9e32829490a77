/*
 * Watches a window's activation through an event filter that the window owns. Outside a
 * QMdiSubWindow, the window's own WindowActivate and WindowDeactivate events drive the action.
 * Inside one, the frame's windowStateChanged signal drives it instead, so focus moving between the
 * main window and a message box changes nothing. Show and ParentChange events find and connect the
 * frame, which may arrive after the filter is installed. Activation runs the action through a
 * zero-delay timer; deactivation runs it at once.
 */
#include "Activacion.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Activacion {

namespace {

class Vigia : public QObject {
public:
    // Parented to the window, so the filter is deleted along with it.
    Vigia(QWidget *ventana, std::function<void()> accion, bool alSalir)
        : QObject(ventana), m_ventana(ventana), m_accion(std::move(accion)), m_alSalir(alSalir)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:
            ConectarMarco();
            break;
        case QEvent::WindowActivate:
            if (!m_alSalir && !qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget()))
                Avisar();
            break;
        case QEvent::WindowDeactivate:
            if (m_alSalir && !qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget()))
                m_accion();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void ConectarMarco()
    {
        auto *marco = qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget());
        // A second Show on the same frame connects nothing again, so the action runs once for each
        // change.
        if (!marco || marco == m_marco)
            return;
        m_marco = marco;
        connect(marco, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
            const bool activa = ahora.testFlag(Qt::WindowActive);
            if (activa == antes.testFlag(Qt::WindowActive))
                return;
            if (activa && !m_alSalir)
                Avisar();
            else if (!activa && m_alSalir)
                m_accion();
        });
    }

    void Avisar()
    {
        QTimer::singleShot(0, this, [this] { m_accion(); });
    }

    QWidget *m_ventana;
    std::function<void()> m_accion;
    bool m_alSalir;
    QPointer<QMdiSubWindow> m_marco;
};

} // namespace

void AlActivarse(QWidget *ventana, std::function<void()> accion)
{
    ventana->installEventFilter(new Vigia(ventana, std::move(accion), false));
}

void AlDesactivarse(QWidget *ventana, std::function<void()> accion)
{
    ventana->installEventFilter(new Vigia(ventana, std::move(accion), true));
}

} // namespace Activacion
