#pragma once

class QEvent;
class QObject;
class QWidget;

// Where the focus goes when a box loses it.
namespace Foco {

// A box left for another control of its own window, as a leave event of a
// form: not the box's own list or menu opening, not the menu bar, and not
// another window or another sub-window of the main window's area taking
// the activation (the area's switch reports no reason of its own), so a
// leave rule runs once when the clerk moves on, not when he looks
// elsewhere and comes back. A focus the program moves as a window becomes
// active again is given with Qt::ActiveWindowFocusReason for the same
// reason.
bool SalidaReal(const QObject *caja, const QEvent *evento);

// The focus sent back into a box whose leaving was refused. The control the
// clerk had reached was never where he stopped, so losing the focus again
// is no leaving of it either: its own leave rule does not run.
void Devolver(QWidget *caja);

} // namespace Foco
