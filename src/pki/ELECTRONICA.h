#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

namespace ELECTRONICA {

// Seals the stored original string of the document and stores the seal with
// the digest it carries. Runs inside the caller's save transaction; false,
// with nothing written, when the seal cannot be made or does not verify with
// the stored certificate, so that the caller rolls the save back. A failed
// statement shows nothing: its driver's error is left in *error for the
// caller's database error report. A stored string was written with the
// company's RFC (VARSIS), which is the issuer checked against the
// certificate.
[[nodiscard]] bool GenerarSelloDocumento(const QString &serie, int folio, ErrorBD *error = nullptr);
// The same for the string the caller's save has just stored, which it holds:
// the row is not read back. The seal made goes to *sello. rfcEmisor is the
// document's Emisor Rfc: a certificate issued to another RFC signs nothing
// (FUNCONVERT::SellarYVerificar), and the refusal is left in *error, so
// that it shows after the save has rolled back and let go of its locks.
[[nodiscard]] bool SellarCadenaDocumento(const QString &serie, int folio, const QString &cadena,
                                         const QString &rfcEmisor, QString *sello = nullptr,
                                         ErrorBD *error = nullptr);

// Why the stored seal certificate (VARSIS.ARCHCERTIFICADO) may not seal the
// company's documents: it was issued to another RFC than VARSIS.RFC
// (FUNCONVERT::RechazoRFC). Empty when it is the company's, or when there is
// no settings row or no readable certificate, which the seal itself
// refuses. False, with the driver's error, when VARSIS could not be read.
[[nodiscard]] bool RechazoRFCDelSello(QString &rechazo, ErrorBD *error = nullptr);

// The checks of a certificate file picked for sealing: current, a seal
// certificate (not a signing one), issued by the tax authority, to this
// taxpayer's name and RFC. Shows one message per failed check, in a fixed
// order, and returns false when any fails.
bool ValidarCertificadoSello(const QString &rutaCertificado, const QString &nombre, const QString &rfc);

// True only when the key opens with the password and its seal of a test
// string verifies with the certificate's public key. File names are relative
// to the data folder.
bool ProbarCertificadoYLlave(const QString &archivoCertificado, const QString &archivoLlave, const QString &password);

// The value of a hexadecimal text; 0 for an empty text or any other character.
double HexANumero(const QString &hex);

} // namespace ELECTRONICA
