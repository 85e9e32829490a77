#include "RegistroEmpresa.h"

#include "core/shell/ModVentanas.h"
#include "FrmUsuarios.h"
#include "frmImpresoras.h"

using namespace Qt::StringLiterals;

namespace RegistroEmpresa {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmImpresoras"_s, [] { return new frmImpresoras; }, true);
    ModVentanas::Registrar(u"FrmUsuarios"_s, [] { return new FrmUsuarios; }, true);
}

} // namespace RegistroEmpresa
