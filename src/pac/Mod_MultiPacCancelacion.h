#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

// The seams the cancellation module fills when it registers: the dispatcher
// below calls them, and while one is empty its step counts as failed (or,
// for MarcarCancelado, the dispatcher marks the row itself).

namespace ModCancelacion_Ateb {
// Sends the signed request file at rutaXML for the document to ATEB's
// cancellation service at url with urlSoap as its SOAP action; true when an
// answer was handled.
inline std::function<bool(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                          const QString &url)>
    CancelarCFDIAteb;
} // namespace ModCancelacion_Ateb

namespace ModCancelacion_Dfacture {
// Asks DFacture to cancel the document of that table (it builds the request
// from the certificate and key); false when the cancellation cannot go on.
inline std::function<bool(const QString &rutaXML, const QString &serie, int folio, const QString &tabla,
                          const QString &urlSoap, const QString &url)>
    CancelarCFDIDfacture;
} // namespace ModCancelacion_Dfacture

namespace ModConsultaCancelacionSAT {
// Asks the authority for the document's status and brings its cancellation
// code and CANCELADA in line ("MASIVO" silent, "PASIVA" with a summary).
inline std::function<bool(const QString &serie, int folio, const QString &modo)> ConsultaEstatusSAT;
} // namespace ModConsultaCancelacionSAT

// The cancellation dispatcher of the multi-provider module.
namespace Mod_MultiPac {

// Marks the document of 'tabla' cancelled, with the cancellation code when
// one is given, and runs what a cancelled invoice puts back, all at once.
// True when the row is cancelled, now or before; false with the reason in
// 'error' when nothing was kept.
inline std::function<bool(const QString &serie, int folio, const QString &tabla, const QString &codigo,
                          ErrorBD &error)>
    MarcarCancelado;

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
