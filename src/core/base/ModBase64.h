#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct ErrorManejado;

// Standard Base64 (RFC 4648): "=" padding on encoding, strict decoding. Texts
// pass as one byte per character: a character above U+00FF counts as "?",
// and decoded bytes become the characters U+0000 to U+00FF.
namespace ModBase64 {

// The number the program's own errors have always carried (&H80040000).
inline constexpr qint64 NumeroError = -2147221504;
inline const QString ErrorLongitud =
    QStringLiteral("Length of Base64 encoded input string is not a multiple of 4.");
inline const QString ErrorCaracter = QStringLiteral("Illegal character in Base64 encoded data.");

QString CodificarTextoBase64(const QString &texto);
QString CodificarBytesBase64(const QByteArray &bytes);

// Trailing "=" of any number are ignored; any other character outside the
// alphabet, "=" within the text, blanks and line breaks fail with
// ErrorCaracter, and a length that is not a multiple of 4 with ErrorLongitud
// (numbered NumeroError). Nothing but "=" decodes to no bytes.
[[nodiscard]] std::optional<QByteArray> DecodificarBase64Bytes(const QString &base64,
                                                               ErrorManejado *error = nullptr);
[[nodiscard]] std::optional<QString> DecodificarBase64Texto(const QString &base64,
                                                            ErrorManejado *error = nullptr);

} // namespace ModBase64
