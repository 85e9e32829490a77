#include "RegistroSalida.h"

#include "ImpresionDocumentos.h"

namespace RegistroSalida {

void RegistrarVentanas()
{
    Reporte::InstalarImpresion();
}

} // namespace RegistroSalida
