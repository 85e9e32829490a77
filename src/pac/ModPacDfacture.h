#pragma once

#include "core/base/Ajustes.h"

#include <QString>

// The DFacture stamping client: the sealed file to TimbrarCFDI33, the stamp
// of its answer to the one stamp storage.
namespace ModDfacture {

// scheme://host[:port] of the service; its path is the service's own. Every
// DFacture request goes there. Empty: no address, which fails as an
// unresolvable one.
const Ajuste<QString> &DireccionDfacture();
// The service's own namespace (its envelopes and SOAP actions).
const Ajuste<QString> &EspacioNombresDfacture();
// The reseller account every DFacture request carries.
const Ajuste<QString> &UsuarioDfacture();
const Ajuste<QString> &PasswordDfacture();

// The service's address with its path; empty while none is set.
QString DireccionServicio();

// The stamping client of the dispatcher. urlSoap is the SOAP action (empty:
// the service's own); url is not used, the service has one address. True
// once the stamp is stored.
bool TimbrarDfacture(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                     const QString &url);

// Reads an HTTP 200 answer of TimbrarCFDI33 and stores its stamp. A code
// the answer states other than 100 and 506 is a refusal: it sets
// Mod_MultiPac::RechazoLeido.
bool LeerRespuestaDfacture(const QString &respuesta, const QString &serie, int folio);

// The TimbreFiscalDigital element of a stamped CFDI, as the text it has
// there, declaring the namespaces it uses that an ancestor declared. Empty
// when the CFDI is not XML or has no such element.
QString TimbreDeCfdi(const QString &cfdi);

} // namespace ModDfacture
