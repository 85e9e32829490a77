/*
 * Registers the credit note window under its name, and points the window's generate and preview
 * hooks at its Generar and VistaPrevia methods.
 */
#include "RegistroNotasCredito.h"

#include "frmNotasDeCredito.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroNotasCredito {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmNotasDeCredito"_s, [] { return new frmNotasDeCredito; }, true);
    frmNotasDeCredito::GenerarDocumento = [](frmNotasDeCredito &f) { f.Generar(); };
    frmNotasDeCredito::VistaPreviaDocumento = [](frmNotasDeCredito &f) { f.VistaPrevia(); };
}

} // namespace RegistroNotasCredito
