#pragma once

#include <QString>

// The acknowledgement of a cancellation DFacture accepted, asked by the
// document's UUID.
namespace ModCancelaDfacture {

// Tries at most this many times while the service cannot be reached.
inline constexpr int IntentosAcuse = 3;

// True once an acknowledgement was read: acuse then holds its XML text,
// starting at its first "<". False, acuse as it came, when the document
// has no DATOSELECTRONICA row, the service is not https or loopback, it
// stayed unreachable, or its answer carried no acknowledgement (an HTTP
// error, a text that is not XML, no a:acuse); ModPAC::MensajePAC then says
// why. Mod_MultiPac::EstadoHTTP is left alone.
bool TraeAcuseCancelacion(const QString &serie, int folio, QString &acuse);

// Whether the request could be posted at all; when it could, leido tells
// whether the answer carried an acknowledgement (then in acuse).
struct Envio {
    bool enviado = false;
    bool leido = false;
};
Envio EnviarSoapAcuse(const QString &sobre, const QString &accionSoap, QString &acuse);

// Reads an answer of AcuseCancelacion into acuse; false, acuse unchanged,
// when it carries none.
bool LeerRespuestaAcuse(const QString &respuesta, QString &acuse);

} // namespace ModCancelaDfacture
