#include "RegistroCatalogosSAT.h"

#include "Mod_Helper_Pagos20Catalogos.h"
#include "core/db/Mod_Tablas_Catalogos_40.h"

namespace RegistroCatalogosSAT {

void RegistrarVentanas()
{
    Mod_Tablas_Catalogos_40::TraerClaveCatalogo = [](const QString &valor, int catalogo, ErrorBD *error) {
        return Mod_Helper_Pagos20::TraerClaveCatalogo(valor, catalogo, error);
    };
}

} // namespace RegistroCatalogosSAT
