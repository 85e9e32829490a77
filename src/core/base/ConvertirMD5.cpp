/*
 * Decodes a text of hexadecimal pairs into characters: ValorHex gives each digit's value, or -1
 * for a non-digit, and HexACaracteres folds each pair into a code that
 * ModStringConverter::CaracterAnsi turns into one character.
 */
#include "ConvertirMD5.h"

#include "ModStringConverter.h"

namespace ConvertirMD5 {

namespace {

int ValorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString HexACaracteres(const QString &hex)
{
    QString texto;
    texto.reserve((hex.size() + 1) / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        int codigo = 0;
        for (qsizetype k = i; k < i + 2 && k < hex.size(); ++k) {
            const int digito = ValorHex(hex.at(k));
            // A non-digit ends its pair but keeps the value read so far, so "4G" gives 4 and "G4"
            // gives 0.
            if (digito < 0)
                break;
            codigo = codigo * 16 + digito;
        }
        texto += ModStringConverter::CaracterAnsi(uchar(codigo));
    }
    return texto;
}

} // namespace ConvertirMD5
