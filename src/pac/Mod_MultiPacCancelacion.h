#pragma once

#include <QString>

#include <functional>

// The cancellation dispatcher of the multi-provider module.
namespace Mod_MultiPac {

// A provider's cancellation client: the signed request file, the document,
// its table, and the SOAP action and address of PACS' cancellation pair.
using ClienteCancelacion =
    std::function<bool(const QString &rutaXML, const QString &serie, int folio, const QString &tabla,
                       const QString &urlSoap, const QString &url)>;

// The Prodigia cancellation client (ModPacProdigia::CancelarProdigia once it
// is built). While empty nothing is sent to Prodigia and the call counts as
// failed.
inline ClienteCancelacion CancelarProdigia;

// Cancels a stamped document through the first active provider only, then
// asks the tax authority for its status. True when the status code is "201"
// or "202" and the document's row in tabla (one of the five document tables)
// was marked CANCELADA. Shows no message of its own; a database failure or a
// table outside the five leaves its reason in ModPAC::MensajePAC.
bool CancelarMultiPac(const QString &rutaXML, const QString &serie, int folio, const QString &tabla);

} // namespace Mod_MultiPac
