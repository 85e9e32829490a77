#pragma once

#include "core/base/Ajustes.h"

#include <QString>

// The ATEB stamping client: the sealed file to GeneraTimbre, the answer
// header into DATOS_RESPONSE, the stamp to the stamp storage.
namespace ModPAC {

// The file being stamped, kept for the stamp recovery.
inline QString RutaXMLTimbrado;

// The service's own namespace (its envelopes and the recovery's SOAP action).
const Ajuste<QString> &EspacioNombresAteb();

// The text of a missing account (no VARSIS row, or a Null user or password).
inline const QString TextoSinCuenta =
    QStringLiteral("Debe especificar usuario y contraseña para timbrado, ZORVATFAC");

// The stamping client of the dispatcher: urlSoap is the SOAP action, url the
// service address. True once the stamp is stored.
bool TimbrarAteb(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                 const QString &url);

// Reads an HTTP 200 answer of GeneraTimbre: records its header and stores
// its stamp. A refusal the answer states sets Mod_MultiPac::RechazoLeido.
bool ProcesarRespuestaAteb(const QString &respuesta, const QString &serie, int folio);

// Records the answer's ResponseHeader in every DATOS_RESPONSE row of the
// document (one is added when there is none). A value whose end is missing
// stays empty. False when the database refused.
bool GuardarEncabezadoRespuesta(const QString &encabezado, const QString &serie, int folio);

} // namespace ModPAC

// ATEB's recovery of a stamp it already issued (GeneraTimbreRec).
namespace ModPacRec {

// The text of the last recovery answer.
inline QString TimbreRecuperado;

// scheme://host[:port] of the recovery service; its path is the service's
// own. Empty: no address, which fails as an unresolvable one.
const Ajuste<QString> &DireccionRecuperacion();

// The stamp text of the document, the provider's error text, or "Error"
// (MensajePAC says why, or is empty after a transport failure).
QString RecuperarTimbre(const QString &rutaXML, const QString &serie, int folio);

// The POST, without a wait window; does not touch Mod_MultiPac::EstadoHTTP.
bool EnviarSoapRec(const QString &sobre, const QString &accionSoap, const QString &serie, int folio);

bool LeerRespuestaRec(const QString &respuesta, const QString &serie, int folio);

} // namespace ModPacRec
