#include "RegistroInventario.h"

#include "FrmExistenciasArticulos.h"

#include "core/shell/ModVentanas.h"

namespace RegistroInventario {

void RegistrarVentanas()
{
    ModVentanas::Registrar(QStringLiteral("FrmExistenciasArticulos"), [] { return new FrmExistenciasArticulos; }, true);
}

} // namespace RegistroInventario
