#pragma once

#include "core/base/ErrorBD.h"
#include "pki/PKI.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The small conversions and file readings that the seal, the certificate
// checks and the cancellation signature share.
namespace VARIABLESPKI {

// Upper-case digits; empty for an empty array.
QString HexDesdeBytes(const QByteArray &bytes);
// Empty when the text is not an even run of hexadecimal digits.
QByteArray BytesDesdeHex(const QString &hex);
QString Base64DesdeBytes(const QByteArray &bytes);
// Empty when the text is not strict Base64.
QByteArray BytesDesdeBase64(const QString &base64);

// Key and certificate files are named in VARSIS relative to the program's
// data folder (ModEstandar::CarpetaDatos); an absolute name stays as it is.
QString RutaArchivo(const QString &nombre);

// A key password as the bytes the key was encrypted with: one Windows-1252
// byte per character, untrimmed, as the stored Base64 has always held it.
QByteArray BytesDeClave(const QString &password);

// The seal key and its password as VARSIS names them, read for one seal.
struct Credenciales {
    QString rutaLlave;          // SELLO resolved with RutaArchivo
    PKI::BufferSeguro password; // CONTRAS decoded to the bytes the key was encrypted with
    ErrorBD error;              // why VARSIS could not be read
    bool leidas = false;        // VARSIS gave its row
};
[[nodiscard]] Credenciales CredencialesSello();

std::optional<PKI::LlavePrivada> LeerLlavePrivada(const QString &rutaLlave, const QByteArray &password);
std::optional<PKI::Certificado> LlavePublicaDeCertificado(const QString &rutaCertificado);

} // namespace VARIABLESPKI
