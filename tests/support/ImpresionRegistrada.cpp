/*
 * Registers the program's print windows and CFDI layouts for a test, and afterwards clears four of
 * Reporte's print hooks.
 */
#include "ImpresionRegistrada.h"

#include "output/RegistroSalida.h"
#include "output/Reporte.h"
#include "printouts/cfdi33/RegistroImpresos33.h"
#include "printouts/cfdi40/RegistroImpresos40.h"

namespace ImpresionRegistrada {

void Instalar()
{
    RegistroSalida::RegistrarVentanas();
    RegistroImpresos40::RegistrarVentanas();
    RegistroImpresos33::RegistrarVentanas();
}

void Quitar()
{
    // Only these four hooks are reset here.
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
}

} // namespace ImpresionRegistrada
