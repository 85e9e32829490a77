#pragma once

// What the program's lower layers ask of the SAT catalogs.
namespace RegistroCatalogosSAT {
void RegistrarVentanas();
} // namespace RegistroCatalogosSAT
