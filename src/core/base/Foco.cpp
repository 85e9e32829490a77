#include "Foco.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace Foco {

namespace {

// The window a control belongs to as the clerk sees it: its sub-window in
// the main window's area, or its own window.
const QWidget *Ventana(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w))
            return w;
    return nullptr;
}

} // namespace

bool SalidaReal(const QObject *caja, const QEvent *evento)
{
    if (evento->type() != QEvent::FocusOut || !caja->isWidgetType())
        return false;
    switch (static_cast<const QFocusEvent *>(evento)->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        break;
    }
    // Qt names the new focus before it tells the box it lost it; a focus
    // cleared goes to no control.
    const QWidget *destino = QApplication::focusWidget();
    return destino && Ventana(destino) == Ventana(static_cast<const QWidget *>(caja));
}

void Devolver(QWidget *caja)
{
    caja->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace Foco
