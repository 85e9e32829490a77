#pragma once

// The inventory's windows and printed layouts, registered once at start: the
// menu and the sales windows open them by name.
namespace RegistroInventario {

void RegistrarVentanas();

} // namespace RegistroInventario
