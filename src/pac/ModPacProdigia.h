#pragma once

#include "core/base/Ajustes.h"

#include <QString>

class QDomDocument;

// The Prodigia stamping client: the sealed file, its complements'
// declarations moved to the root, inside the service's timbrado operation;
// the stamp taken from the stamped CFDI the service returns.
namespace ModPacProdigia {

// The service's own namespace and the stamping account. The account is
// the provider's, not the taxpayer's: it never comes from VARSIS.
const Ajuste<QString> &EspacioNombres();
const Ajuste<QString> &ContratoTimbrado();
const Ajuste<QString> &UsuarioTimbrado();
const Ajuste<QString> &PasswordTimbrado();

// The operation kinds "TIMBRADO" and "CANCELACION": the operation element,
// the answer element, and the envelope with its placeholder children.
QString ObtenerMetodo(const QString &tipo);
QString ObtenerMetodoRespuesta(const QString &tipo);
QString ObtenerPlantillaSOAP(const QString &tipo);

// Puts the account into contrato, usuario and passwd of the operation
// element metodo of a loaded envelope.
void AsignarCredenciales(QDomDocument &sobre, const QString &metodo);

// The stamping client of the dispatcher: url is the service address, the
// SOAP action goes empty. True once the stamp is stored.
bool TimbrarProdigia(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                     const QString &url);

// The TimbreFiscalDigital of a stamped CFDI exactly as written there, with
// the declarations of the prefixes it uses added to its start tag when an
// ancestor made them; empty when the CFDI has none in its Complemento.
QString TimbreDeCfdi(const QString &cfdi);

// Keeps a failure text in the document's TIMBRADO, the other stamp values
// emptied, unless the document already has a UUID. False when the
// database refused.
bool GuardarFallo(const QString &serie, int folio, const QString &texto);

} // namespace ModPacProdigia
