/*
 * Registers the invoice window under the name "frmFacturacion", with a factory that builds a new
 * frmFacturacion per call.
 */
#include "RegistroFacturacion.h"

#include "frmFacturacion.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroFacturacion {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmFacturacion"_s, [] { return new frmFacturacion; }, true);
}

} // namespace RegistroFacturacion
