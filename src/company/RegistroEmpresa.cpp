/*
 * Registers the company module's six windows with ModVentanas under the names the menu opens them
 * by, each with a factory that builds a new window.
 */
#include "RegistroEmpresa.h"

#include "FrmUsuarios.h"
#include "frmDatosSucursales.h"
#include "frmEmpresasuc.h"
#include "frmGridSucursal.h"
#include "frmGridUsuarios.h"
#include "frmImpresoras.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroEmpresa {

void RegistrarVentanas()
{
    ModVentanas::Registrar(u"frmEmpresasuc"_s, [] { return new frmEmpresasuc; }, true);
    ModVentanas::Registrar(u"frmImpresoras"_s, [] { return new frmImpresoras; }, true);
    ModVentanas::Registrar(u"frmDatosSucursales"_s, [] { return new frmDatosSucursales; }, true);
    ModVentanas::Registrar(u"FrmUsuarios"_s, [] { return new FrmUsuarios; }, true);
    ModVentanas::Registrar(u"frmGridSucursal"_s, [] { return new frmGridSucursal; }, true);
    // The users browser is registered under frmGridUsuarios::Nombre, the same name FrmUsuarios
    // authorizes against before saving.
    ModVentanas::Registrar(
        frmGridUsuarios::Nombre, [] { return new frmGridUsuarios; }, true);
}

} // namespace RegistroEmpresa
