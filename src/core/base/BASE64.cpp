#include "BASE64.h"

#include "ModStringConverter.h"

#include <QByteArray>
#include <QLatin1String>

namespace BASE64 {

namespace {

const QLatin1String Alfabeto("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

// The value of the character at 'posicion', or -1 past the end or outside
// the alphabet.
int Valor(const QString &base64, qsizetype posicion)
{
    if (posicion >= base64.size())
        return -1;
    return int(Alfabeto.indexOf(base64.at(posicion), 0, Qt::CaseSensitive));
}

} // namespace

QString CodificarBase64(const QString &bytesAnsi)
{
    const QByteArray bytes = ModStringConverter::ConvertirAAnsi(bytesAnsi);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QString DecodificarBase64(const QString &base64)
{
    QByteArray bytes;
    bytes.reserve(base64.size() / 4 * 3 + 3);
    for (qsizetype i = 0; i < base64.size(); i += 4) {
        const int a = Valor(base64, i);
        const int b = Valor(base64, i + 1);
        const int c = Valor(base64, i + 2);
        const int d = Valor(base64, i + 3);
        // A missing first character (-1) still takes part: its bits wrap
        // into the byte, as they always have.
        if (b >= 0)
            bytes.append(char((4 * a + b / 16) & 0xFF));
        if (c >= 0)
            bytes.append(char((16 * b + c / 4) & 0xFF));
        if (d >= 0)
            bytes.append(char((64 * c + d) & 0xFF));
    }
    return ModStringConverter::ConvertirDesdeAnsi(bytes);
}

} // namespace BASE64
