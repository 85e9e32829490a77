#pragma once

#include "FilasDocumento.h"
#include "Reporte.h"

#include "core/base/ErrorBD.h"

// The quote's printout and its preview, one routine for both: the quote's
// own values come from the rows given (COTIZACIONES, DETCOT), the issuer,
// the branch and its folder from the database. The printout (layout
// "ARCOTIZACIONES") writes the PDF into the branch's quote folder only
// with opcion 1; the preview ("ARCOTIZACIONESPREVIEW") writes nothing
// whatever opcion says. Both leave the viewer open and delete nothing.
namespace Reporte {

[[nodiscard]] bool ImprimirCotizacion(const FilasDocumento &filas, const Impresion &impresion,
                                      ErrorBD &error);
[[nodiscard]] bool PrevisualizarCotizacion(const FilasDocumento &filas, const Impresion &impresion,
                                           ErrorBD &error);

// Points Reporte::ImprimeCotizacion and ReportePreview::VistaPreviaCotizacion
// at them.
void InstalarImpresionCotizacion();

} // namespace Reporte
