#pragma once

#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// Where the focus goes when a box loses it, and when a box's leave rule
// runs.
//
// A leave rule runs when the clerk moves on from the box to another control
// of its own window, whenever that happens. Looking elsewhere is no leaving:
// the box's own list or menu opening, the menu bar, another window or
// another sub-window of the main window's area taking the activation. A box
// with a rule left that way keeps its leave pending in its window: the rule
// runs when the focus next moves to another control of that window (a click
// on a button, the window's own activation step that puts the focus
// somewhere), and a return to the same box cancels it. A command of the
// window (a click on a control that takes no focus, a function key, a
// shortcut) first runs the leave of the box the clerk is in, or the one
// pending, as the focus moving on to the command (ConReglaAlSalir says
// which); while that rule refuses, the command does not act. A command that
// leaves the window without using its boxes acts at once (OrdenDeSalida).
namespace Foco {

// A box left for another control of its own window, as a leave event of a
// form. A focus the program moves as a window becomes active again is given
// with Qt::ActiveWindowFocusReason, and is no leaving either.
bool SalidaReal(const QObject *caja, const QEvent *evento);

// Marks a box whose leave rule (an event filter that asks SalidaReal) must
// run after a visit to another window and before a function key or a
// shortcut of its window acts. A click on a control that takes no focus (a
// caption drawn as Aceptar or Cancelar, a tool button) moves the clerk from
// no box, as it never did: it runs a pending leave, and the leave of the
// box the clerk is in only while retiene says so (a text the box refuses).
void ConReglaAlSalir(QWidget *caja, std::function<bool()> retiene = {});

// Marks a command that leaves its window without using its boxes (its
// Cancelar, Salir or Cerrar): it acts at once. No leave rule of a box runs
// before it, the window's nor a box's refusal of its text: the box the
// clerk was in is left as for another window, its leave pending with any
// other one, so it still runs should he stay in the window and move on
// there (after a question the command asks, answered No); a window that
// closes takes its pending leaves along.
void OrdenDeSalida(QWidget *orden);
// Whether the key is the mnemonic of such a command of the box's window:
// it reaches the command even from a box that refuses its text.
bool AtajoDeSalida(const QWidget *caja, const QKeyEvent *tecla);

// Called by a box's rule while it sees the box being left (salida): the
// leave is refused. The click that caused it, if any, does not reach what
// it clicked, a command waiting on the leave does not act, and once the
// focus change in progress has finished, despues runs (by default the focus
// goes back into the box with Devolver).
void Rehusar(QWidget *caja, const QEvent *salida, std::function<void()> despues = {});

// The focus sent back into a box whose leaving was refused. The control the
// clerk had reached was never where he stopped, so losing the focus again
// is no leaving of it either: its own leave rule does not run.
void Devolver(QWidget *caja);

} // namespace Foco
