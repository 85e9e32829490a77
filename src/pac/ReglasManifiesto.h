#pragma once

#include <QString>

// The signature of DFacture's service agreement: the taxpayer's seal key
// goes to FirmaManifiesto, and the signed agreement comes back as a PDF kept
// in the data folder.
namespace Mod_ManifiestoDfacture {

// Why the last signature failed.
inline QString MensajeManifiesto;

// Where the signed agreement of a taxpayer is kept.
QString RutaManifiesto(const QString &rfc);

// Sends the key file with its password, the RFC and the name, and keeps the
// PDF that comes back. The password is wiped once the request is made, on
// every road; the key and its password go only to an https or loopback
// address. True when the PDF was written; otherwise MensajeManifiesto says
// why and a PDF kept earlier stays as it was.
bool FirmarManifiestoDfacture(const QString &rutaLlave, QString &password, const QString &rfc,
                              const QString &nombre);

// Reads an HTTP 200 answer and writes its PDF whole. An agreement text that
// holds "error", or bytes that are not a PDF, are the failure's text.
bool GuardarManifiesto(const QString &respuesta, const QString &rfc);

} // namespace Mod_ManifiestoDfacture
