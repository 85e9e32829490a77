#include "RegistroCatalogos.h"

#include "FrmGridArticulos.h"
#include "frmArticulos.h"
#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroCatalogos {

void RegistrarVentanas()
{
    ModVentanas::Registrar(u"FrmGridArticulos"_s, [] { return new FrmGridArticulos; }, true);
    ModVentanas::Registrar(u"frmArticulos"_s, [] { return new frmArticulos; }, true);
}

} // namespace RegistroCatalogos
