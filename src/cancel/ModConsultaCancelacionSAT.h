#pragma once

#include <QString>

#include <functional>

// The tax authority's CFDI status query.
namespace ModConsultaCancelacionSAT {

// Asks the authority for the document's status and rewrites its
// DATOSELECTRONICA.CODIGOCANCELACION ("201" and CANCELADA 1 when cancelled,
// "211" while in process, empty when valid). Filled by the cancellation
// module; while empty nothing is asked and the call counts as failed.
inline std::function<bool(const QString &serie, int folio, const QString &modo)> ConsultaEstatusSAT;

} // namespace ModConsultaCancelacionSAT
