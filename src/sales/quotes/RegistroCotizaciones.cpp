#include "RegistroCotizaciones.h"

#include "ARCOTIZACIONES.h"
#include "FrmGridCotizaciones.h"

#include "core/shell/ModVentanas.h"

namespace RegistroCotizaciones {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        QStringLiteral("FrmGridCotizaciones"), [] { return new FrmGridCotizaciones; }, true);
    RegistrarInformes();
}

} // namespace RegistroCotizaciones
