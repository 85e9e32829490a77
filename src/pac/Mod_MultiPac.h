#pragma once

// The multi-provider stamping dispatcher.
namespace Mod_MultiPac {

// Start-up step: the provider table and the stamping-error columns of DATOS_RESPONSE.
void CrearTablaMultiPac();

} // namespace Mod_MultiPac
