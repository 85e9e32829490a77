#include "RegistroCatalogos.h"

#include "core/shell/ModVentanas.h"
#include "frmClientes.h"
#include "frmGridClientes.h"
#include "frmGridProveedores.h"
#include "frmProveedores.h"

using namespace Qt::StringLiterals;

namespace RegistroCatalogos {

void RegistrarVentanas()
{
    ModVentanas::Registrar(u"frmGridClientes"_s, [] { return new frmGridClientes; }, true);
    ModVentanas::Registrar(u"frmClientes"_s, [] { return new frmClientes; }, true);
    ModVentanas::Registrar(u"frmGridProveedores"_s, [] { return new frmGridProveedores; }, true);
    ModVentanas::Registrar(u"frmProveedores"_s, [] { return new frmProveedores; }, true);
}

} // namespace RegistroCatalogos
