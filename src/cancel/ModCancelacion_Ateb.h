#pragma once

#include <QString>

#include <functional>

// Cancellation through the ATEB services.
namespace ModCancelacion_Ateb {

// Start-up steps of the cancellation-request tables.
void CrearTablasCancelacion();
void ActualizarTablasCancelacion();

// Sends the signed request file at rutaXML for the document to ATEB's
// cancellation service at url with urlSoap as its SOAP action; true when ATEB
// accepted it. Filled by the ATEB cancellation client; while empty nothing is
// sent and the call counts as failed.
inline std::function<bool(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                          const QString &url)>
    CancelarCFDIAteb;

} // namespace ModCancelacion_Ateb
