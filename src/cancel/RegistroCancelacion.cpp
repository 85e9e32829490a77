#include "RegistroCancelacion.h"

#include "ModCancelacion_Ateb.h"
#include "core/shell/PasosInicio.h"

namespace RegistroCancelacion {

void RegistrarVentanas()
{
    PasosInicio::CrearTablasCancelacion = ModCancelacion_Ateb::CrearTablasCancelacion;
    PasosInicio::ActualizarTablasCancelacion = ModCancelacion_Ateb::ActualizarTablasCancelacion;
}

} // namespace RegistroCancelacion
