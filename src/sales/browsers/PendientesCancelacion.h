#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

// The documents whose cancellation the authority still had in process
// ("211" or "214"), brought up to date when the invoice browser opens.
namespace PendientesCancelacion {

// The status query of one document: false when it did not end well.
using Consulta = std::function<bool(const QString &serie, int folio, const QString &modo)>;

// Runs the query in "MASIVO" for each such document, in series and folio
// order. Once a document got no answer at all, the others wait for the next
// opening: the window must not wait out every document's tries. The number
// of documents queried goes to 'consultados'.
[[nodiscard]] bool Actualizar(const Consulta &consulta, int &consultados, ErrorBD &error);

} // namespace PendientesCancelacion
