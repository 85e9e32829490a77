#pragma once

namespace RegistroInventario {

// The inventory windows the menu and the sales windows open by name.
void RegistrarVentanas();

} // namespace RegistroInventario
