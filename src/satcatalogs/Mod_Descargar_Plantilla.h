#pragma once

// The start-up checks of the CFDI 4.0 data: the catalogs were imported and
// the company's name without its corporate regime is recorded. Each gap is
// told, and its window opened when the signed-in user may open it from the
// menu.
namespace Mod_Descargar_Plantilla {

void ValidarCatalogosCFDI40();
// False when the name is missing (the company window was offered).
bool ValidarDenominacion();

} // namespace Mod_Descargar_Plantilla
