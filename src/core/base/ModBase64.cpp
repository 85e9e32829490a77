/*
 * Encodes through Qt's Base64 and decodes by hand, so that the length and character checks can
 * fail with this program's numbered errors. Texts go to and from bytes one character per byte.
 */
#include "ModBase64.h"

#include "core/base/ErrorBD.h"

#include <array>

namespace ModBase64 {

namespace {

constexpr char Alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uchar SinValor = 255;

// The value of each seven-bit code, SinValor outside the alphabet.
constexpr std::array<uchar, 128> Valores = [] {
    std::array<uchar, 128> valores{};
    valores.fill(SinValor);
    for (uchar i = 0; i < 64; ++i)
        valores[uchar(Alfabeto[i])] = i;
    return valores;
}();

QByteArray TextoABytes(const QString &texto)
{
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        // Characters above U+00FF become '?', which is outside the alphabet, so a text holding one
        // fails to decode.
        bytes[i] = char(u <= 0xFF ? u : '?');
    }
    return bytes;
}

void Fallar(ErrorManejado *error, const QString &descripcion)
{
    // With no error pointer, the failure shows only as the empty optional.
    if (error)
        *error = {NumeroError, descripcion, {}};
}

} // namespace

QString CodificarTextoBase64(const QString &texto)
{
    return CodificarBytesBase64(TextoABytes(texto));
}

QString CodificarBytesBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> DecodificarBase64Bytes(const QString &base64, ErrorManejado *error)
{
    QByteArray entrada = TextoABytes(base64);
    if (entrada.size() % 4 != 0) {
        Fallar(error, ErrorLongitud);
        return std::nullopt;
    }
    // Only trailing "=" are stripped; one inside the text stays and fails as a character outside
    // the alphabet.
    while (entrada.endsWith('='))
        entrada.chop(1);

    // Bytes before the padding: "TWE=" strips to 3 characters, and 3*3/4 gives 2 bytes.
    const qsizetype largo = entrada.size() * 3 / 4;
    QByteArray bytes(largo, Qt::Uninitialized);
    qsizetype escritos = 0;
    for (qsizetype i = 0; i < entrada.size(); i += 4) {
        std::array<uchar, 4> v{};
        for (qsizetype k = 0; k < 4; ++k) {
            // A group cut short by the end is completed with "A".
            const uchar codigo = i + k < entrada.size() ? uchar(entrada[i + k]) : uchar('A');
            // Codes of 128 and up lie outside the table.
            v[k] = codigo < 128 ? Valores[codigo] : SinValor;
            if (v[k] == SinValor) {
                Fallar(error, ErrorCaracter);
                return std::nullopt;
            }
        }
        const std::array<uchar, 3> grupo = {uchar((v[0] << 2) | (v[1] >> 4)),
                                            uchar(((v[1] & 15) << 4) | (v[2] >> 2)),
                                            uchar(((v[2] << 6) & 0xFF) | v[3])};
        for (uchar byte : grupo) {
            // The bytes of the last group past largo are dropped: for "TWE" the third byte, built
            // from the added "A", is never written.
            if (escritos < largo)
                bytes[escritos++] = char(byte);
        }
    }
    return bytes;
}

std::optional<QString> DecodificarBase64Texto(const QString &base64, ErrorManejado *error)
{
    // An empty text comes back as an empty text without decoding.
    if (base64.isEmpty())
        return QString();
    const std::optional<QByteArray> bytes = DecodificarBase64Bytes(base64, error);
    if (!bytes)
        return std::nullopt;
    return QString::fromLatin1(*bytes);
}

} // namespace ModBase64
