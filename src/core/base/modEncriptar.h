#pragma once

#include <QString>

#include <optional>

// The reversible cipher of the values kept in the registry settings. The key
// stream depends only on the key and the position, so the same call
// enciphers a value before it is written and deciphers it after it is read.
// Values stored by existing installations were enciphered over Windows-1252;
// they read back only through that page.
namespace modEncriptar {

// The key every caller passes. It lives in the setting Seguridad/LlaveCifrado,
// outside the section it protects, and defaults to the key installations have
// always used.
QString LlaveAjustes();

// The text combined, character by character, with the key stream: the key's
// character codes, 17 more on each further pass over the key, modulo 256.
// The result has the text's length and may hold the character of code 0.
//
// Fails (std::nullopt) when the key is empty or holds a character above
// U+00FF, and when the text holds a character Windows-1252 cannot represent:
// such a value would not read back as it was written, so it is refused
// rather than stored altered.
[[nodiscard]] std::optional<QString> CifrarTexto(const QString &texto, const QString &llave);

} // namespace modEncriptar
