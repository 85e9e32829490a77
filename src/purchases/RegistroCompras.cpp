#include "RegistroCompras.h"

#include "frmRegistroCompra.h"

#include "core/shell/ModVentanas.h"

namespace RegistroCompras {

void RegistrarVentanas()
{
    ModVentanas::Registrar(QStringLiteral("frmRegistroCompra"), [] { return new frmRegistroCompra; }, true);
}

} // namespace RegistroCompras
