/*
 * Maps each printable CFDI 3.x layout name to a factory that builds a new report object on
 * request, so the print drivers can create a layout from its name alone. ArFactura33Preview and
 * ArPago33Preview build the normal layout with a caption and pass it through Previa, which marks
 * it as a preview.
 */
#include "RegistroImpresos33.h"

#include "ArFactura32.h"
#include "ArFactura33.h"
#include "ArNotas32.h"
#include "ArNotas33.h"
#include "ArPago33.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

namespace RegistroImpresos33 {

namespace {

// A preview shows rows that were never saved: it writes nothing, whoever
// opens it and whatever opcion says.
std::shared_ptr<InformeDocumento> Previa(std::shared_ptr<InformeDocumento> informe)
{
    // The flag is set on the object the factory just built, and that same instance goes back to
    // the caller already marked.
    informe->IsPreview = true;
    return informe;
}

} // namespace

void RegistrarVentanas()
{
    // Each lambda runs once per request and makes a fresh object, so two prints never share one
    // report's state.
    Reporte::RegistrarInforme(u"ArFactura33"_s, [] { return std::make_shared<ArFactura33>(); });
    Reporte::RegistrarInforme(u"ArFactura33Preview"_s,
                              [] { return Previa(std::make_shared<ArFactura33>(u"VISTA PREVIA"_s)); });
    Reporte::RegistrarInforme(u"ArFactura32"_s, [] { return std::make_shared<ArFactura32>(); });
    Reporte::RegistrarInforme(u"ARFACTURAMODBDR"_s, [] { return std::make_shared<ARFACTURAMODBDR>(); });
    Reporte::RegistrarInforme(u"ArNotas32"_s, [] { return std::make_shared<ArNotas32>(); });
    Reporte::RegistrarInforme(u"ArNotas33"_s, [] { return std::make_shared<ArNotas33>(); });
    Reporte::RegistrarInforme(u"ArNotas33Preview"_s, [] { return std::make_shared<ArNotas33Preview>(); });
    Reporte::RegistrarInforme(u"ArPago33"_s, [] { return std::make_shared<ArPago33>(); });
    Reporte::RegistrarInforme(u"ArPago33Preview"_s,
                              [] { return Previa(std::make_shared<ArPago33>(u"VISTA PREVIA"_s)); });
}

} // namespace RegistroImpresos33
