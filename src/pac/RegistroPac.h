#pragma once

// What the program's lower layers ask of the stamping providers' module.
namespace RegistroPac {
void RegistrarVentanas();
} // namespace RegistroPac
