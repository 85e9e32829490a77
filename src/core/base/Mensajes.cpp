/*
 * Keeps the installed port in a file-wide pointer; with none installed, a single MensajesQt built
 * on first use shows the messages.
 */
#include "Mensajes.h"

#include "MensajesQt.h"

namespace Mensajes {

namespace {
Puerto *g_instalado = nullptr;
}

void Instalar(Puerto *puerto)
{
    g_instalado = puerto;
}

Puerto &Actual()
{
    if (g_instalado)
        return *g_instalado;
    static MensajesQt qt;
    return qt;
}

Respuesta Mostrar(const QString &texto, Icono icono, Botones botones, const QString &titulo)
{
    return Actual().Mostrar(texto, icono, botones, titulo);
}

} // namespace Mensajes
