#pragma once

#include <QString>

#include <functional>

// The ATEB stamping client and the outcome of the last provider call.
namespace ModPAC {

// The error text of the last call.
inline QString MensajePAC;
// True once a stamp with a UUID was stored for the document being stamped.
inline bool TimbradoExitoso = false;

// The ATEB answer handler, called with the text of an HTTP 200 answer, the
// series and the folio; its result is the post's. It is the stamping
// client's: until that client is built, nothing judges the answer and the
// post gives false.
inline std::function<bool(const QString &respuesta, const QString &serie, int folio)> ProcesarRespuestaTimbre;

// Posts a SOAP envelope to url with urlSoap as its SOAP action, showing the
// wait window meanwhile. Sets Mod_MultiPac::EstadoHTTP, and MensajePAC on a
// failure.
bool EnviarPeticionSOAP(const QString &sobre, const QString &urlSoap, const QString &serie, int folio,
                        const QString &url);

// The text a transport failure leaves in MensajePAC: "Error: " + code +
// ": " + description + the text of that code.
QString TextoFalloTransporte(int codigo, const QString &descripcion);

} // namespace ModPAC
