/*
 * Registers the name "frmImpuestos" with ModVentanas, whose factory builds a new frmImpuestos on
 * each call.
 */
#include "RegistroLineas.h"

#include "frmImpuestos.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroLineas {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmImpuestos"_s, [] { return new frmImpuestos; }, true);
}

} // namespace RegistroLineas
