#include "GuionModal.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

GuionModal::GuionModal()
{
    m_reloj.setInterval(0);
    connect(&m_reloj, &QTimer::timeout, this, &GuionModal::Revisar);
    m_reloj.start();
}

GuionModal &GuionModal::Luego(const QString &ventana, Accion accion)
{
    m_pasos.append({ventana, std::move(accion)});
    return *this;
}

QStringList GuionModal::Pendientes() const
{
    QStringList pendientes;
    for (const Paso &p : m_pasos)
        pendientes << p.ventana;
    return pendientes;
}

void GuionModal::Revisar()
{
    QWidget *activa = QApplication::activeModalWidget();
    const bool espera = !m_pasos.isEmpty() &&
                        (!activa || !activa->isVisible() ||
                         (activa->objectName() != m_pasos.first().ventana &&
                          !activa->inherits(m_pasos.first().ventana.toLatin1().constData())));
    if (m_pasos.isEmpty() || espera) {
        // A modal window no step names would hold the test for ever: after
        // many turns of the loop it is closed, and the steps left say so.
        if (activa && ++m_vueltas > VueltasMaximas) {
            m_vueltas = 0;
            activa->close();
        }
        return;
    }
    m_vueltas = 0;
    // Queued, not run from the timer: a step that opens another modal window
    // waits inside it, and a timer never fires again while its own
    // timeout runs.
    const Paso paso = m_pasos.takeFirst();
    QPointer<QWidget> abierta = activa;
    QMetaObject::invokeMethod(
        this,
        [paso, abierta] {
            if (abierta)
                paso.accion(abierta);
        },
        Qt::QueuedConnection);
}
