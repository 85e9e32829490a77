#pragma once

#include <QString>

// Registration of the taxpayer as a client of the reseller account at
// ATEB's administration service (operation ClienteAdd2).
namespace ModValidaAltaAteb {

// The failure text of the last registration; empty after a success, a
// transport failure or an HTTP status other than 200 and 500.
inline QString ErrorAltaAteb;
// The name the first-run window knows the same text by.
inline QString &MensajeErrorAlta = ErrorAltaAteb;

// The reseller account of the administration service (settings).
QString UsuarioRevendedor();
QString PasswordRevendedor();

// The address the registration is posted to; empty when the service has
// no address configured, and then no registration is made.
QString DireccionServicio();

// Registers ModEstandar::RFCContribuyente, NombreContribuyente and
// CorreoContribuyente. True when the taxpayer is a client of the reseller
// afterwards, and also when no service address is configured (there is
// nothing to register with).
bool AltaClienteAteb(const QString &usuario, const QString &password);

bool EnviarClienteAdd2(const QString &sobre, const QString &accionSoap);
bool LeerRespuestaClienteAdd2(const QString &respuesta);

// The UTF-8 bytes of a text, one character per byte (bytes 128 to 255 as
// their Windows-1252 characters), as the service expects its values.
QString CodificarUTF8(const QString &texto);

} // namespace ModValidaAltaAteb
