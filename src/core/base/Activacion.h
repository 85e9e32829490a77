#pragma once

#include <functional>

class QWidget;

namespace Activacion {

// Runs accion, once the event loop is free, each time the window becomes the
// active one. Inside the main window that is when its frame is activated:
// the main window regaining the focus from a message box does not count. A
// window on its own counts each activation.
void AlActivarse(QWidget *ventana, std::function<void()> accion);
// Its counterpart: runs accion, at once, each time the window stops being
// the active one by the same measure (inside the main window another frame
// was activated; a message box or a modeless dialog over it does not count).
void AlDesactivarse(QWidget *ventana, std::function<void()> accion);

} // namespace Activacion
