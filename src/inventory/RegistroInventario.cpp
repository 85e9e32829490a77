#include "RegistroInventario.h"

#include "FrmExistenciasArticulos.h"
#include "arRepMovtosInv.h"
#include "frmGridMovimientosInv.h"
#include "frmMovimientosInv.h"

#include "core/shell/ModVentanas.h"

namespace RegistroInventario {

void RegistrarVentanas()
{
    frmMovimientosInv::Imprimir = arRepMovtosInv::Visualizar;
    ModVentanas::Registrar(QStringLiteral("frmGridMovimientosInv"), [] { return new frmGridMovimientosInv; }, true);
    ModVentanas::Registrar(QStringLiteral("frmMovimientosInv"), [] { return new frmMovimientosInv; }, true);
    ModVentanas::Registrar(QStringLiteral("FrmExistenciasArticulos"), [] { return new FrmExistenciasArticulos; }, true);
}

} // namespace RegistroInventario
