#include "RegistroRecibos.h"

#include "FrmGridRPagos.h"
#include "frmDetPago.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroRecibos {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"FrmGridRPagos"_s, [] { return new FrmGridRPagos; }, true);
    RegistrarDetPago();
}

} // namespace RegistroRecibos
