#include "ModStringConverter.h"

#include <QStringDecoder>

#include <array>

namespace ModStringConverter {

namespace {

// Bytes 0x80 to 0x9F; the rest of the page is Latin-1. Our own table rather
// than the system's converter: Qt offers Windows-1252 only when built with
// ICU, and its encoder folds a surrogate pair into one byte, which would
// break the one-byte-per-character rule the cipher and BASE64 rely on.
constexpr std::array<char16_t, 32> Tramo80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

int CodigoAnsi(QChar caracter)
{
    const char16_t u = caracter.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < Tramo80.size(); ++i) {
        if (Tramo80[i] == u)
            return int(0x80 + i);
    }
    return -1;
}

QChar CaracterAnsi(uchar codigo)
{
    if (codigo >= 0x80 && codigo < 0xA0)
        return QChar(Tramo80[codigo - 0x80]);
    return QChar(codigo);
}

QByteArray ConvertirAAnsi(const QString &texto)
{
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int codigo = CodigoAnsi(texto.at(i));
        bytes[i] = char(codigo < 0 ? '?' : codigo);
    }
    return bytes;
}

QString ConvertirDesdeAnsi(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        texto[i] = CaracterAnsi(uchar(bytes[i]));
    return texto;
}

QString ConvertirUTF8AUnicode(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(ConvertirAAnsi(texto));
}

} // namespace ModStringConverter
