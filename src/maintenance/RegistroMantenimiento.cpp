#include "RegistroMantenimiento.h"

#include "ExportaCatalogoExcel.h"
#include "Mod_Actualizaciones.h"
#include "core/shell/frmSplash.h"
#include "core/ui/RejillaCatalogo.h"

namespace RegistroMantenimiento {

void RegistrarVentanas()
{
    frmSplash::VerificarActualizacion = Mod_Actualizaciones::VerificarActualizacion;
    RejillaEstandar::Exportar = ModEstandar::ExportarCatalogo;
}

} // namespace RegistroMantenimiento
