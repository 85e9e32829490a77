#pragma once

#include <QString>

#include <functional>

// Cancellation through the DFacture service.
namespace ModCancelacion_Dfacture {

// Asks DFacture to cancel the document of that table (DFacture builds the
// request from the certificate and key itself); true when DFacture accepted
// it. Filled by the DFacture cancellation client; while empty nothing is
// sent and the call counts as failed.
inline std::function<bool(const QString &rutaXML, const QString &serie, int folio, const QString &tabla,
                          const QString &urlSoap, const QString &url)>
    CancelarCFDIDfacture;

} // namespace ModCancelacion_Dfacture
