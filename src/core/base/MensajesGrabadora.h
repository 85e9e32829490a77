#pragma once

#include "Mensajes.h"

#include <QList>
#include <QQueue>

// The test double of the message port: keeps every message shown and
// answers with the scripted replies, then with the first button's answer.
// Installs itself while it lives.
class MensajesGrabadora : public Mensajes::Puerto {
public:
    struct Mensaje {
        QString texto;
        Mensajes::Icono icono;
        Mensajes::Botones botones;
        QString titulo;
    };

    MensajesGrabadora();
    ~MensajesGrabadora() override;

    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono icono, Mensajes::Botones botones,
                                const QString &titulo) override;

    void Responder(Mensajes::Respuesta respuesta) { m_respuestas.enqueue(respuesta); }
    const QList<Mensaje> &mensajes() const { return m_mensajes; }
    QStringList textos() const;
    void limpiar() { m_mensajes.clear(); }

private:
    QList<Mensaje> m_mensajes;
    QQueue<Mensajes::Respuesta> m_respuestas;
};
