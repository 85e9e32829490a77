#include "RegistroInventario.h"

#include "ARSurtimiendoDeMercancia.h"
#include "frmReporteDeSeriesSurtidas.h"
#include "frmSurtimientoDeMercancia.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

namespace RegistroInventario {

void RegistrarVentanas()
{
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s,
                              [] { return std::make_shared<ARSurtimiendoDeMercancia>(); });
    RegistrarSurtimiento();
    RegistrarReporteSeriesSurtidas();
}

} // namespace RegistroInventario
