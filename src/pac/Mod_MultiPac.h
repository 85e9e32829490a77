#pragma once

#include <QString>

#include <functional>

// The multi-provider stamping dispatcher.
namespace Mod_MultiPac {

// The HTTP status of the last request as decimal text, or the code of its
// transport failure (never "200" then).
inline QString EstadoHTTP;

// Hands a written CFDI file to the active providers; true when one stamped
// it and stored the stamp in the document's DATOSELECTRONICA row. Filled by
// the provider clients; while empty nothing is stamped.
inline std::function<bool(const QString &ruta, const QString &serie, int folio)> TimbrarMultiPac;

// Start-up step: the provider table and the stamping-error columns of DATOS_RESPONSE.
void CrearTablaMultiPac();

} // namespace Mod_MultiPac
