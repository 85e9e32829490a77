#include "GuardiaRechazo.h"

#include "Foco.h"
#include "ModEstandarFormularios.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

const QKeyEvent *Tecla(const QEvent *evento)
{
    return static_cast<const QKeyEvent *>(evento);
}

// The keys that act on what the box holds: Enter (a default button, a
// window's rule), a function key or an Alt mnemonic (a command).
bool ActuaSobreElValor(const QEvent *evento)
{
    const QKeyEvent *tecla = Tecla(evento);
    const int codigo = tecla->key();
    // Alt pressed on its own is the start of a combination, no command yet.
    if (codigo == Qt::Key_Alt || codigo == Qt::Key_AltGr)
        return false;
    return codigo == Qt::Key_Return || codigo == Qt::Key_Enter ||
           (codigo >= Qt::Key_F1 && codigo <= Qt::Key_F35) || (tecla->modifiers() & Qt::AltModifier);
}

} // namespace

GuardiaRechazo::GuardiaRechazo(QWidget *caja, std::function<bool()> rechazado, std::function<void()> rechazar,
                               std::function<bool(const QKeyEvent *)> propia)
    : QObject(caja), m_caja(caja), m_rechazado(rechazado), m_rechazar(std::move(rechazar)),
      m_propia(std::move(propia))
{
    // A refused text holds the clerk even against a command that takes no
    // focus.
    Foco::ConReglaAlSalir(caja, std::move(rechazado));
}

void GuardiaRechazo::Adelantar()
{
    // A filter installed again moves to the front.
    m_caja->installEventFilter(this);
}

bool GuardiaRechazo::Comprobar()
{
    if (!m_rechazado())
        return true;
    m_rechazar();
    return false;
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
        // A key that would trigger a shortcut comes to the box instead, but
        // for the mnemonic of a command that leaves the window unread.
        if (!ActuaSobreElValor(evento) || !m_rechazado() || Foco::AtajoDeSalida(m_caja, Tecla(evento)))
            return false;
        evento->accept();
        return true;
    case QEvent::KeyPress:
        if (!ActuaSobreElValor(evento) || (m_propia && m_propia(Tecla(evento))) || !m_rechazado() ||
            Foco::AtajoDeSalida(m_caja, Tecla(evento)))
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
    if (!m_caja->isVisible() || !m_caja->isEnabled() || !Foco::SalidaReal(m_caja, evento) || !m_rechazado())
        return false;
    Foco::Rehusar(m_caja, evento, [this] {
        if (m_caja->isVisible() && m_caja->isEnabled() && m_rechazado())
            m_rechazar();
    });
    // The box is not left: no rule of the window runs on the text.
    return true;
}
