#pragma once

// The printed CFDI 4.0 layouts, which the print drivers create by name.
namespace RegistroImpresos40 {
void RegistrarVentanas();
} // namespace RegistroImpresos40
