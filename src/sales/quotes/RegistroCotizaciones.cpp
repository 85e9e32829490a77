/*
 * Registers the quote browser and quote window by name, the quote layouts, and the two command
 * hooks that call the window's own generate and preview.
 */
#include "RegistroCotizaciones.h"

#include "ARCOTIZACIONES.h"
#include "FrmGridCotizaciones.h"
#include "frmCotizaciones.h"

#include "core/shell/ModVentanas.h"

namespace RegistroCotizaciones {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        QStringLiteral("FrmGridCotizaciones"), [] { return new FrmGridCotizaciones; }, true);
    RegistrarInformes();
    RegistrarVentanaCotizaciones();
    // The window's constructor enables each button only when its hook is already set, so these are
    // assigned before any quote window is built.
    frmCotizaciones::GenerarDocumento = [](frmCotizaciones &f) { f.Generar(); };
    frmCotizaciones::VistaPreviaDocumento = [](frmCotizaciones &f) { f.VistaPrevia(); };
}

} // namespace RegistroCotizaciones
