/*
 * Records each message and answers from the queued replies first, then by the button set.
 */
#include "MensajesGrabadora.h"

using namespace Mensajes;

MensajesGrabadora::MensajesGrabadora()
{
    Instalar(this);
}

MensajesGrabadora::~MensajesGrabadora()
{
    // Uninstalls only while still current, so a port installed after this one stays in place.
    if (&Actual() == this)
        Instalar(nullptr);
}

Respuesta MensajesGrabadora::Mostrar(const QString &texto, Icono icono, Botones botones, const QString &titulo)
{
    m_mensajes.append({texto, icono, botones, titulo});
    if (!m_respuestas.isEmpty())
        return m_respuestas.dequeue();
    // Without a scripted reply: Si for the yes/no sets, Reintentar for retry, Aceptar otherwise.
    switch (botones) {
    case Botones::SiNo:
    case Botones::SiNoCancelar: return Respuesta::Si;
    case Botones::ReintentarCancelar: return Respuesta::Reintentar;
    default: return Respuesta::Aceptar;
    }
}

QStringList MensajesGrabadora::textos() const
{
    QStringList lista;
    for (const auto &m : m_mensajes)
        lista << m.texto;
    return lista;
}
