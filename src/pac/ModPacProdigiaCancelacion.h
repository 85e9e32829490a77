#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

// The Prodigia cancellation client: the document's CANCELACION row, the
// issuer's certificate, key and key password inside the service's cancelar
// operation; the code and acknowledgement of its answer kept with the
// document, the acknowledgement also as a file beside the signed request.
namespace ModPacProdigia {

// The cancellation client of the dispatcher. urlCan is the address posted
// to (https or loopback only: the key and its password travel); tabla and
// urlSoapCan are not used. True when the provider accepted the request.
// Every answer, and every refusal to send, ends by deleting the file at
// rutaXML; a missing settings row, certificate or key, an acknowledgement
// that is not XML or a database failure ends the call at once, the file
// kept and nothing stored, with the reason in ModPAC::MensajePAC.
bool CancelarProdigia(const QString &rutaXML, const QString &serie, int folio, const QString &tabla,
                      const QString &urlSoapCan, const QString &urlCan);

// The code and acknowledgement of the document. False when the database
// refused.
bool GuardarAcuseCancelacion(const QString &serie, int folio, const QString &codigo, const QString &acuse,
                             ErrorBD *error = nullptr);

// UUID|RFC receptor|RFC issuer|total|reason, and the substituting UUID after
// them for reason "01", from the document's CANCELACION row (empty fields
// and a total of "0.00" when it has none). Empty with *error set when the
// database refused.
QString ArmarArregloUUID(const QString &serie, int folio, ErrorBD *error = nullptr);

// The folder part of a path, its last "/" or "\" included; empty when the
// path has neither.
QString CarpetaDeArchivo(const QString &ruta);

} // namespace ModPacProdigia
