#pragma once

#include <QString>

namespace ConvertirMD5 {

// A text of hexadecimal pairs, as certificates write their name attributes,
// back into characters: each pair becomes the Windows-1252 character of its
// value. A pair is read up to its first character that is not a hexadecimal
// digit (no digit reads as 0), and a last odd digit is read alone.
QString HexACaracteres(const QString &hex);

} // namespace ConvertirMD5
