#include "RegistroCotizaciones.h"

#include "FrmGridCotizaciones.h"

#include "core/shell/ModVentanas.h"

namespace RegistroCotizaciones {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        QStringLiteral("FrmGridCotizaciones"), [] { return new FrmGridCotizaciones; }, true);
}

} // namespace RegistroCotizaciones
