#include "RegistroSalida.h"

#include "ConsultaImpresion.h"
#include "ImpresionDocumentos.h"

namespace RegistroSalida {

void RegistrarVentanas()
{
    Reporte::TraeConsultaImpresion = &Reporte::LeerFilasDocumento;
    Reporte::InstalarImpresion();
}

} // namespace RegistroSalida
