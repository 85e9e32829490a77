#pragma once

#include "output/VisorReporte.h"

#include <QList>
#include <QPointer>

// The report viewers a printout left open on the screen.
namespace VisoresPrueba {

// The visible top-level viewers, once the pending deletions have run.
QList<QPointer<VisorReporte>> Visores();

// Closes every one of them.
void CerrarVisores();

} // namespace VisoresPrueba
