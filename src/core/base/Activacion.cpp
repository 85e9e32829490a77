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
    Vigia(QWidget *ventana, std::function<void()> accion)
        : QObject(ventana), m_ventana(ventana), m_accion(std::move(accion))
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
            if (!qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget()))
                Avisar();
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
        if (!marco || marco == m_marco)
            return;
        m_marco = marco;
        connect(marco, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
            if (ahora.testFlag(Qt::WindowActive) && !antes.testFlag(Qt::WindowActive))
                Avisar();
        });
    }

    void Avisar()
    {
        QTimer::singleShot(0, this, [this] { m_accion(); });
    }

    QWidget *m_ventana;
    std::function<void()> m_accion;
    QPointer<QMdiSubWindow> m_marco;
};

} // namespace

void AlActivarse(QWidget *ventana, std::function<void()> accion)
{
    ventana->installEventFilter(new Vigia(ventana, std::move(accion)));
}

} // namespace Activacion
