#include "ImpresionRegistrada.h"

#include "output/RegistroSalida.h"
#include "output/Reporte.h"
#include "printouts/cfdi40/RegistroImpresos40.h"

namespace ImpresionRegistrada {

void Instalar()
{
    RegistroSalida::RegistrarVentanas();
    RegistroImpresos40::RegistrarVentanas();
}

void Quitar()
{
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
}

} // namespace ImpresionRegistrada
