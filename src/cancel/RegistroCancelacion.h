#pragma once

// What the program's lower layers ask of the cancellation module.
namespace RegistroCancelacion {
void RegistrarVentanas();
} // namespace RegistroCancelacion
