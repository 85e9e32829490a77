#include "RegistroImpresos33.h"

#include "ArFactura33.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

namespace RegistroImpresos33 {

void RegistrarVentanas()
{
    Reporte::RegistrarInforme(u"ArFactura33"_s, [] { return std::make_shared<ArFactura33>(); });
    Reporte::RegistrarInforme(u"ArFactura33Preview"_s,
                              [] { return std::make_shared<ArFactura33>(u"VISTA PREVIA"_s); });
}

} // namespace RegistroImpresos33
