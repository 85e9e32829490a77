#include "RegistroEmpresa.h"

#include "core/shell/ModVentanas.h"
#include "frmDatosSucursales.h"
#include "frmGridSucursal.h"
#include "frmGridUsuarios.h"
#include "frmImpresoras.h"

using namespace Qt::StringLiterals;

namespace RegistroEmpresa {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmImpresoras"_s, [] { return new frmImpresoras; }, true);
    ModVentanas::Registrar(
        u"frmDatosSucursales"_s, [] { return new frmDatosSucursales; }, true);
    ModVentanas::Registrar(
        u"frmGridSucursal"_s, [] { return new frmGridSucursal; }, true);
    ModVentanas::Registrar(
        u"frmGridUsuarios"_s, [] { return new frmGridUsuarios; }, true);
}

} // namespace RegistroEmpresa
