#include "GuardiaRechazo.h"

#include "Foco.h"
#include "ModEstandarFormularios.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace {

// The keys that act on what the box holds: Enter (a default button, a
// window's rule), a function key or an Alt mnemonic (a command).
bool ActuaSobreElValor(const QEvent *evento)
{
    const auto *tecla = static_cast<const QKeyEvent *>(evento);
    const int codigo = tecla->key();
    return codigo == Qt::Key_Return || codigo == Qt::Key_Enter ||
           (codigo >= Qt::Key_F1 && codigo <= Qt::Key_F35) || (tecla->modifiers() & Qt::AltModifier);
}

// The window a control belongs to as the user sees it: its sub-window in
// the main window's area, or its own window.
const QWidget *Ventana(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w))
            return w;
    return nullptr;
}

} // namespace

// Swallows every mouse press while it lives.
class GuardiaRechazo::SinClic : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        return evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick;
    }
};

GuardiaRechazo::GuardiaRechazo(QWidget *caja, std::function<bool()> rechazado, std::function<void()> rechazar)
    : QObject(caja), m_caja(caja), m_rechazado(std::move(rechazado)), m_rechazar(std::move(rechazar))
{
    connect(qApp, &QApplication::focusChanged, this, &GuardiaRechazo::AlLlegar);
}

void GuardiaRechazo::Adelantar()
{
    // A filter installed again moves to the front.
    m_caja->installEventFilter(this);
}

void GuardiaRechazo::Rechazar(const QString &texto, const QString &mensaje)
{
    if (!m_paletaAntes)
        m_paletaAntes = m_caja->palette();
    if (texto != m_textoRechazado) {
        m_textoRechazado = texto;
        ModEstandar::RechazarAlSalir(m_caja, mensaje);
    } else {
        Foco::Devolver(m_caja);
    }
}

void GuardiaRechazo::QuitarMarca()
{
    if (!m_paletaAntes)
        return;
    m_caja->setPalette(*m_paletaAntes);
    m_paletaAntes.reset();
    m_textoRechazado.reset();
}

bool GuardiaRechazo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != m_caja)
        return false;
    switch (evento->type()) {
    case QEvent::ShortcutOverride:
        // A key that would trigger a shortcut comes to the box instead.
        if (!ActuaSobreElValor(evento) || !m_rechazado())
            return false;
        evento->accept();
        return true;
    case QEvent::KeyPress:
        if (!ActuaSobreElValor(evento) || !m_rechazado())
            return false;
        m_rechazar();
        return true;
    case QEvent::FocusOut:
        return AlSalir(evento);
    default:
        return false;
    }
}

bool GuardiaRechazo::AlSalir(QEvent *evento)
{
    // Another window or sub-window, a menu or the box's popup taking the
    // keyboard is no leaving; neither is the box being hidden or disabled.
    if (!m_caja->isVisible() || !m_caja->isEnabled() || !Foco::SalidaReal(m_caja, evento))
        return false;
    // Qt names the new focus before it tells the box it lost it.
    if (QApplication::focusWidget() == m_caja || !m_rechazado())
        return false;
    Detener(static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason);
    // The box is not left: no rule of the window runs on the text.
    return true;
}

void GuardiaRechazo::AlLlegar(QWidget *antes, QWidget *ahora)
{
    // The box that had the focus is told by its own loss of it.
    if (!ahora || ahora == m_caja || antes == m_caja || !m_caja->isVisible() || !m_caja->isEnabled() ||
        Ventana(ahora) != Ventana(m_caja) || !m_rechazado())
        return;
    Detener(QGuiApplication::mouseButtons() != Qt::NoButton);
}

void GuardiaRechazo::Detener(bool clic)
{
    // Qt hands a click's press to the widget it clicked once the focus has
    // moved: that press goes nowhere, so the click does not happen.
    if (clic && !m_clic) {
        m_clic = new SinClic(this);
        qApp->installEventFilter(m_clic);
    }
    // After the focus change in progress has finished.
    QTimer::singleShot(0, this, [this] {
        delete m_clic;
        if (m_caja->isVisible() && m_caja->isEnabled() && m_rechazado())
            m_rechazar();
    });
}
