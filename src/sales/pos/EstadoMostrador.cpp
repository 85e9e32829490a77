/*
 * Clears the counter sale's lines and resets both its counters.
 */
#include "EstadoMostrador.h"

namespace ModEstandar {

void VaciarVentaMostrador()
{
    ArregloMostrador.clear();
    PartidasMostrador = 0;
    IdPartidaMostrador = 0;
}

} // namespace ModEstandar
