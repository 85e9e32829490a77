/*
 * Makes Esc click a window's exit button. One filter serves the window and each of its controls.
 * The filter is a child of the button, so it is destroyed with the button.
 */
#include "TeclaEsc.h"

#include "Foco.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class FiltroEsc : public QObject {
public:
    explicit FiltroEsc(QAbstractButton *salir) : QObject(salir), m_salir(salir) {}

    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        // A disabled button ignores Esc, and the key goes on to the control as usual.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape &&
            m_salir->isEnabled()) {
            m_salir->click();
            // Consumes the key so the focused control does not handle Esc as well.
            return true;
        }
        return QObject::eventFilter(objeto, e);
    }

private:
    QAbstractButton *m_salir;
};

} // namespace

void SalirConEsc(QWidget *ventana, QAbstractButton *salir)
{
    Foco::OrdenDeSalida(salir);
    auto *filtro = new FiltroEsc(salir);
    ventana->installEventFilter(filtro);
    // Not the pop-up lists of its combos: there Esc only closes the list.
    for (QWidget *control : ventana->findChildren<QWidget *>())
        if (control->window() == ventana->window())
            control->installEventFilter(filtro);
}
