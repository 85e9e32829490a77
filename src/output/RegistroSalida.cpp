#include "RegistroSalida.h"

namespace RegistroSalida {

void RegistrarVentanas()
{
}

} // namespace RegistroSalida
