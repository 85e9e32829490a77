#pragma once

// The inventory's windows and printed layouts, registered once at start.
namespace RegistroInventario {

void RegistrarVentanas();

} // namespace RegistroInventario
