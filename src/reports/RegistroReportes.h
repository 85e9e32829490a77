#pragma once

// The report windows, opened by name from the menu: "Reporte de Ventas"
// and "Reporte de Cobranza".
namespace RegistroReportes {

void RegistrarVentanas();

} // namespace RegistroReportes
