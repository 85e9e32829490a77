/*
 * Registers the inventory's print layout, delivery windows and movement windows by name, and
 * connects the movement window's print hook to the movement printout.
 */
#include "RegistroInventario.h"

#include "ARSurtimiendoDeMercancia.h"
#include "FrmExistenciasArticulos.h"
#include "arRepMovtosInv.h"
#include "frmGridMovimientosInv.h"
#include "frmMovimientosInv.h"
#include "frmReporteDeSeriesSurtidas.h"
#include "frmSurtimientoDeMercancia.h"

#include "core/shell/ModVentanas.h"
#include "output/Reporte.h"

using namespace Qt::StringLiterals;

namespace RegistroInventario {

// The delivery layout is created fresh by its factory each time it is asked for by name; the three
// windows are registered with the same flag, true.
void RegistrarVentanas()
{
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s,
                              [] { return std::make_shared<ARSurtimiendoDeMercancia>(); });
    RegistrarSurtimiento();
    RegistrarReporteSeriesSurtidas();
    frmMovimientosInv::Imprimir = arRepMovtosInv::Visualizar;
    ModVentanas::Registrar(u"frmGridMovimientosInv"_s, [] { return new frmGridMovimientosInv; }, true);
    ModVentanas::Registrar(u"frmMovimientosInv"_s, [] { return new frmMovimientosInv; }, true);
    ModVentanas::Registrar(u"FrmExistenciasArticulos"_s, [] { return new FrmExistenciasArticulos; }, true);
}

} // namespace RegistroInventario
