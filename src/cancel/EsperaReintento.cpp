/*
 * Waits the given milliseconds in a local event loop ended by a single-shot timer.
 */
#include "EsperaReintento.h"

#include <QEventLoop>
#include <QTimer>

void EsperarReintento(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop espera;
    QTimer::singleShot(ms, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}
