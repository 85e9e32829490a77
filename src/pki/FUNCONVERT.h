#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

// The CFDI seal: RSASSA-PKCS1-v1_5 over the UTF-8 bytes of the original
// string, as Base64: with SHA-1 for a string that opens "||3.0|" or
// "||3.2|", as those versions were sealed, with SHA-256 otherwise. Each
// routine shows its message and returns an empty text when it cannot do its
// work. A failed read of VARSIS is no fault of the certificate: it shows
// nothing and leaves the driver's error in *error for the caller's error
// report.
namespace FUNCONVERT {

// With the key file and password of VARSIS. The opened key stays in memory
// (LlaveEnMemoria) while the file and password stay the same.
QString GenerarSello(const QString &cadena, ErrorBD *error = nullptr);
// With a key file (relative to the data folder) and a plain password, for
// testing files before they are stored.
QString GenerarSelloConLlave(const QString &cadena, const QString &password, const QString &archivoLlave);

// The digest the seal carries, as hexadecimal text, only when the
// seal is the certificate key's signature over this very string.
QString VerificarSello(const QString &sello, const QString &cadena, ErrorBD *error = nullptr);
QString VerificarSelloConCertificado(const QString &sello, const QString &archivoCertificado, const QString &cadena);

// GenerarSello and then VerificarSello of its seal, with the same messages,
// the string's digest computed once. Either text is left empty as those
// leave it; a failed read of VARSIS ends it with *error. The certificate is
// read first: one issued to another RFC than rfcEmisor, the document's
// issuer, signs nothing, since the provider refuses such a document
// whatever else it holds. The key is then not even opened, and rechazo
// receives RechazoRFC, shown by nobody here: a save reports it once it has
// let go of its locks.
void SellarYVerificar(const QString &cadena, const QString &rfcEmisor, QString &sello, QString &resumen,
                      QString &rechazo, ErrorBD *error = nullptr);

// The RFC a seal certificate was issued to, the first of its subject's
// x500UniqueIdentifier ("RFC / RFC of the legal representative"), against a
// document's issuer: empty when they are one, letter case and blanks around
// aside; else the refusal, naming both ("ninguno" for a certificate that
// names none).
QString RechazoRFC(const QString &rfcCertificado, const QString &rfcEmisor);

} // namespace FUNCONVERT
