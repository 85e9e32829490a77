#include "VisoresPrueba.h"

#include <QApplication>

namespace VisoresPrueba {

QList<QPointer<VisorReporte>> Visores()
{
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

} // namespace VisoresPrueba
