/*
 * Installs the document print drivers: points the row-reading hook at LeerFilasDocumento, then
 * runs each printout's installer.
 */
#include "RegistroSalida.h"

#include "ARFACTURA.h"
#include "ConsultaImpresion.h"
#include "ImpresionCotizacion.h"
#include "ImpresionDocumentos.h"

namespace RegistroSalida {

void RegistrarVentanas()
{
    Reporte::TraeConsultaImpresion = &Reporte::LeerFilasDocumento;
    Reporte::InstalarImpresion();
    Reporte::InstalarImpresionCotizacion();
    RegistrarARFACTURA();
}

} // namespace RegistroSalida
