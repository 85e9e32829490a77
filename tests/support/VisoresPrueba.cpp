/*
 * Finds the visible top-level report viewers after flushing pending deletions, closes them, or
 * presses Esc in a modal one while an action runs.
 */
#include "VisoresPrueba.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace VisoresPrueba {

QList<QPointer<VisorReporte>> Visores()
{
    // Viewers already scheduled with deleteLater are destroyed first, so a closed viewer is not
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<VisorReporte>> visores;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VisorReporte *>(w); v && v->isVisible())
            visores.append(v);
    return visores;
}

void CerrarVisores()
{
    for (const QPointer<VisorReporte> &v : Visores())
        if (v)
            v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int CerrarModalConEsc(const std::function<void()> &accion)
{
    int cerrados = 0;
    // Polls until the viewer shows; gone with this call.
    QTimer esc;
    // With interval 0 the timer fires on every pass of the event loop, including the modal
    // viewer's own loop inside accion.
    esc.setInterval(0);
    QObject::connect(&esc, &QTimer::timeout, [&cerrados] {
        const QList<QPointer<VisorReporte>> visores = Visores();
        // Esc is pressed only when exactly one viewer exists and it is the active modal widget.
        if (visores.size() != 1 || QApplication::activeModalWidget() != visores.first())
            return;
        ++cerrados;
        QTest::keyClick(visores.first()->findChild<QScrollArea *>(QStringLiteral("Hojas")), Qt::Key_Escape);
    });
    esc.start();
    accion();
    esc.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return cerrados;
}

} // namespace VisoresPrueba
