#pragma once

#include <QString>

// The multi-provider stamping dispatcher.
namespace Mod_MultiPac {

// The HTTP status of the last request as decimal text, or the code of its
// transport failure (never "200" then).
inline QString EstadoHTTP;

// Start-up step: the provider table and the stamping-error columns of DATOS_RESPONSE.
void CrearTablaMultiPac();

} // namespace Mod_MultiPac
