/*
 * Registers FrmGridRPagos by name with the window registry, points its static hooks at the CFDI
 * viewer and duplicate, mail configuration and cancellation routines, then registers the
 * payment-detail window.
 */
#include "RegistroRecibos.h"

#include "FrmGridRPagos.h"
#include "frmDetPago.h"

#include "cancel/Mod_Tablas_CancelacionV20.h"
#include "core/shell/ModVentanas.h"
#include "output/ModEstandarCorreo.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

using namespace Qt::StringLiterals;

namespace RegistroRecibos {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"FrmGridRPagos"_s, [] { return new FrmGridRPagos; }, true);
    FrmGridRPagos::VisualizarCFDI = &Mod_Helper_CFDI40::VisualizarCFDI;
    FrmGridRPagos::GeneraDuplicadoXML = &Mod_Helper_CFDI40::GeneraDuplicadoXML;
    FrmGridRPagos::CargaConfiguracionCorreo = &ModEstandar::CargaConfiguracionCorreo;
    FrmGridRPagos::CancelarDocumento = &Mod_Tablas_CancelacionV20::CancelarDocumento;
    RegistrarDetPago();
}

} // namespace RegistroRecibos
