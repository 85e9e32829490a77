/*
 * Paints the back colour (the Base palette role) of boxes and keeps it up to date through an event
 * filter. Instalar attaches one Reglas object per call to the control, and also to an editable
 * combo box's inner line edit; the filter watches key presses and leavings and repaints through
 * Pintar, using TextoDe to tell an empty box.
 */
#include "MarcasCaja.h"

#include "Foco.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace MarcasCaja {

namespace {

class Reglas : public QObject {
public:
    // Parented to the control, so it is deleted together with it.
    Reglas(QWidget *control, int reglas) : QObject(control), m_control(control), m_reglas(reglas) {}

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        // A key press under AlTeclear paints white and skips the leaving check for that same
        // event.
        if (evento->type() == QEvent::KeyPress && (m_reglas & AlTeclear))
            Pintar(m_control, Blanco);
        else if ((m_reglas & AlSalir) && Foco::SalidaReal(m_control, evento))
            Pintar(m_control, TextoDe(m_control).isEmpty() ? Faltante : Blanco);
        // Never consumes the event: the box still gets its keys and its focus changes.
        return false;
    }

private:
    QWidget *m_control;
    int m_reglas;
};

} // namespace

void Pintar(QWidget *control, const QColor &color)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Base, color);
    control->setPalette(paleta);
}

void PintarNormal(QWidget *control)
{
    const QWidget *ventana = control->window();
    Pintar(control, ventana ? ventana->palette().color(QPalette::Base) : QPalette().color(QPalette::Base));
}

QColor Inactivo(const QWidget *control)
{
    return control->palette().color(QPalette::Disabled, QPalette::Window);
}

QString TextoDe(const QWidget *control)
{
    if (auto *caja = qobject_cast<const QLineEdit *>(control))
        return caja->text();
    if (auto *multilinea = qobject_cast<const QPlainTextEdit *>(control))
        return multilinea->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    return {};
}

void Instalar(QWidget *control, int reglas)
{
    // Left for another window, the box is painted once the user is back
    // and moves on.
    if (reglas & AlSalir)
        Foco::ConReglaAlSalir(control);
    auto *filtro = new Reglas(control, reglas);
    control->installEventFilter(filtro);
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filtro);
}

} // namespace MarcasCaja
