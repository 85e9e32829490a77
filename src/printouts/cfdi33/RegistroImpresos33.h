#pragma once

// The printed CFDI 3.x layouts, which the print drivers create by name.
namespace RegistroImpresos33 {
void RegistrarVentanas();
} // namespace RegistroImpresos33
