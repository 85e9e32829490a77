#pragma once

#include <QString>

#include <functional>

// The stamping the CFDI writer hands its files to. It is declared here, below
// the stamping dispatcher that fills it, because the dispatcher in turn reads
// the documents this folder writes.
namespace Mod_MultiPac {

// Hands a written CFDI file to the active providers; true when one stamped
// it and stored the stamp in the document's DATOSELECTRONICA row. Filled by
// the provider clients; while empty nothing is stamped.
inline std::function<bool(const QString &ruta, const QString &serie, int folio)> TimbrarMultiPac;

} // namespace Mod_MultiPac
