/*
 * Connects the SAT catalog module to lower layers. It fills their function hooks (the catalog key
 * lookup and the CFDI 4.0 catalog and denomination checks) with this module's code, and registers
 * the two catalog windows by name with ModVentanas. It must run before those layers call a hook or
 * open either window.
 */
#include "RegistroCatalogosSAT.h"

#include "Mod_Descargar_Plantilla.h"
#include "Mod_Helper_Pagos20Catalogos.h"
#include "frmCatalogoClaves33.h"
#include "frmImportaCatalogos40.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/PasosInicio.h"
#include "core/db/Mod_Tablas_Catalogos_40.h"

using namespace Qt::StringLiterals;

namespace RegistroCatalogosSAT {

void RegistrarVentanas()
{
    Mod_Tablas_Catalogos_40::TraerClaveCatalogo = [](const QString &valor, int catalogo, ErrorBD *error) {
        return Mod_Helper_Pagos20::TraerClaveCatalogo(valor, catalogo, error);
    };
    ModVentanas::Registrar(u"frmImportaCatalogos40"_s, [] { return new frmImportaCatalogos40; }, true);
    ModVentanas::Registrar(u"frmCatalogoClaves33"_s, [] { return new frmCatalogoClaves33; }, true);
    PasosInicio::ValidarCatalogosCFDI40 = [] { Mod_Descargar_Plantilla::ValidarCatalogosCFDI40(); };
    PasosInicio::ValidarDenominacion = [] { (void)Mod_Descargar_Plantilla::ValidarDenominacion(); };
}

} // namespace RegistroCatalogosSAT
