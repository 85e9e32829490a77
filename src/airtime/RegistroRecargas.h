#pragma once

// The airtime windows and the menu's word on whether they may open.
namespace RegistroRecargas {
void RegistrarVentanas();
} // namespace RegistroRecargas
