#pragma once

#include <QString>

#include <functional>

class QDomDocument;

// The synchronous POST the stamping clients share: the wait window around
// the request, the HTTP status into Mod_MultiPac::EstadoHTTP, and the
// failure texts into ModPAC::MensajePAC. An HTTP 200 answer goes to the
// client's own reader.
namespace PostPac {

using Lector = std::function<bool(const QString &respuesta)>;
// The provider's own refusal with its code in an answer: the text the
// client gives for that code, empty when the answer holds none. It reads
// and changes nothing else.
using LectorRechazo = std::function<QString(const QString &respuesta)>;

// Posts sobre to url with urlSoap as its SOAP action. With a titulo the
// wait window shows it while the request runs. The reader's result on an
// HTTP 200 answer, false otherwise.
// An answer other than 200 is told with the document ("…Al Timbrar la
// Factura: A17"), or with conRespuesta with the answer's own text
// (" , Respuesta recibida: …"), as Prodigia's client tells it.
// A SOAP fault, whatever its status, is a refusal the provider read out:
// Mod_MultiPac::RechazoLeido, and its code and text (" Falla del Web
// Service: soap:Client: …") in MensajePAC; the reader does not see it.
// So is an answer other than 200 in which rechazo finds the provider's
// refusal: its text follows the status's in MensajePAC.
bool Enviar(const QString &sobre, const QString &urlSoap, const QString &url, const QString &titulo,
            const QString &serie, int folio, const Lector &lector, const LectorRechazo &rechazo = {},
            bool conRespuesta = false);

// "code: text" of an answer that is a SOAP fault saying why (a fault
// without its text is not read as one); empty otherwise.
QString TextoFallaSoap(const QString &respuesta);

// Whether an account and a CFDI may travel to url: https, a loopback
// address, or no address at all (which fails later as unresolvable).
// Otherwise MensajePAC says why, and nothing may be sent.
bool DireccionPermitida(const QString &url);

// The bytes of a file to send; empty, with MensajePAC saying why, when it
// cannot be read or holds nothing.
QByteArray LeerArchivo(const QString &ruta);

// Replaces the text of the element at ruta (a path of RutaXml).
void PonerTexto(QDomDocument &documento, const QString &ruta, const QString &valor);

// Loads an answer; when it is not XML, MensajePAC gets the parser's line
// and reason and the result is false.
bool CargarRespuesta(QDomDocument &documento, const QString &respuesta);

// The text of an answer that parsed but lacks what the reader needs.
QString ErrorDeLectura(const QString &descripcion);

} // namespace PostPac
