/*
 * Registers the three airtime windows by name with their factories, and makes the menu's top-up
 * test depend on whether a provider service address is set.
 */
#include "RegistroRecargas.h"

#include "ModRecargaTA.h"
#include "frmDeposito.h"
#include "frmGridRecargaTiempoAire.h"
#include "frmRecargasElectronicas.h"

#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroRecargas {

// Must run before any of these windows is opened by name. The permission lambda reads the address
// each time it is called, so a later change to the provider setting is seen.
void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmGridRecargaTiempoAire"_s, [] { return new frmGridRecargaTiempoAire; }, true);
    ModVentanas::Registrar(
        u"frmRecargasElectronicas"_s, [] { return new frmRecargasElectronicas; }, false);
    ModVentanas::Registrar(
        u"frmDeposito"_s, [] { return new frmDeposito; }, false);
    // Without a provider there is nothing to send top-ups to.
    ModPermisos::RecargasConfiguradas = [] { return !ModRecargaTA::DireccionServicio().isEmpty(); };
}

} // namespace RegistroRecargas
