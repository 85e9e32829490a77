#pragma once

#include <QString>

// Base64 over byte texts: each character stands for one Windows-1252 byte.
// The stored key password (VARSIS.CONTRAS) and several PAC answers use it.
namespace BASE64 {

// Standard alphabet, no "=" padding, no line breaks. A character outside
// Windows-1252 is taken as "?".
QString CodificarBase64(const QString &bytesAnsi);

// Never fails: padded and unpadded input decode alike, and a character
// outside the alphabet (the "=" padding included) only suppresses the bytes
// that would need it. Groups are counted from the start, so a line break or
// blank inside the text shifts every later group and yields other bytes.
QString DecodificarBase64(const QString &base64);

} // namespace BASE64
