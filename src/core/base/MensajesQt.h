/*
 * The message port that shows each message in a modal Qt message box.
 */
#pragma once

#include "Mensajes.h"

// Message boxes on the screen.
class MensajesQt : public Mensajes::Puerto {
public:
    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono icono, Mensajes::Botones botones,
                                const QString &titulo) override;
};
