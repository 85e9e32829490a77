#pragma once

// The credit notes' windows, opened by name.
namespace RegistroNotasCredito {

// Registers "frmNotasDeCredito" as a child of the main window's area.
void RegistrarVentanas();

} // namespace RegistroNotasCredito
