#pragma once

// Qt's own texts (the standard buttons of a message box, the file and print
// dialogs, the context menus of the boxes) in Spanish, from the catalogs
// the system's Qt translations package installs.
namespace Traducciones {

// Installs them in the application; false, leaving the English texts,
// when the catalog is not installed. A second call changes nothing.
bool Instalar();
// Takes them out again.
void Quitar();

} // namespace Traducciones
