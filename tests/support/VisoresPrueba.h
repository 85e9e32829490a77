#pragma once

#include "output/VisorReporte.h"

#include <QList>
#include <QPointer>

#include <functional>

// The report viewers a printout left open on the screen.
namespace VisoresPrueba {

// The visible top-level viewers, once the pending deletions have run.
QList<QPointer<VisorReporte>> Visores();

// Closes every one of them.
void CerrarVisores();

// Runs 'accion', which shows a viewer modally, and presses Esc in it as soon
// as it is shown. The number of modal viewers Esc was pressed in: 1 when the
// action showed one, 0 when it showed none.
int CerrarModalConEsc(const std::function<void()> &accion);

} // namespace VisoresPrueba
