#include "RegistroMantenimiento.h"

#include "Mod_Actualizaciones.h"
#include "core/shell/frmSplash.h"

namespace RegistroMantenimiento {

void RegistrarVentanas()
{
    frmSplash::VerificarActualizacion = Mod_Actualizaciones::VerificarActualizacion;
}

} // namespace RegistroMantenimiento
