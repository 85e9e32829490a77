#include "Subsistemas.h"

#include "cancel/RegistroCancelacion.h"
#include "maintenance/RegistroMantenimiento.h"
#include "pac/RegistroPac.h"
#include "satcatalogs/RegistroCatalogosSAT.h"

namespace Subsistemas {

void Registrar()
{
    RegistroCatalogosSAT::RegistrarVentanas();
    RegistroPac::RegistrarVentanas();
    RegistroCancelacion::RegistrarVentanas();
    RegistroMantenimiento::RegistrarVentanas();
}

} // namespace Subsistemas
