#pragma once

// What the program's lower layers ask of the maintenance module.
namespace RegistroMantenimiento {
void RegistrarVentanas();
} // namespace RegistroMantenimiento
