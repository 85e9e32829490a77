/*
 * A key read from the settings and an XOR cipher over Windows-1252 codes. The same call enciphers
 * and deciphers.
 */
#include "modEncriptar.h"

#include "Ajustes.h"
#include "ModStringConverter.h"

#include <QVarLengthArray>

namespace modEncriptar {

namespace {

// The third argument is the value LlaveAjustes returns when the setting is absent.
const Ajuste<QString> LlaveCifrado(QStringLiteral("Seguridad"), QStringLiteral("LlaveCifrado"),
                                   QStringLiteral("Quolmar."));

} // namespace

QString LlaveAjustes()
{
    return LlaveCifrado.valor();
}

std::optional<QString> CifrarTexto(const QString &texto, const QString &llave)
{
    if (llave.isEmpty())
        return std::nullopt;

    // The first pass uses the key's 16-bit codes; above 255 they would give
    // no byte.
    QVarLengthArray<int, 16> tabla;
    for (const QChar c : llave) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        tabla.append(c.unicode());
    }

    QString resultado(texto.size(), Qt::Uninitialized);
    qsizetype j = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int codigo = ModStringConverter::CodigoAnsi(texto.at(i));
        if (codigo < 0)
            return std::nullopt;
        // The ciphered code goes back through CaracterAnsi, so each output character stands for
        // one byte. Calling again with the same key XORs the same stream and restores the original
        // codes.
        resultado[i] = ModStringConverter::CaracterAnsi(uchar(codigo ^ tabla[j]));
        // Example: with key codes 65 and 66, the first pass uses 65 and 66, the second 82 and 83,
        // and so on, wrapping at 256.
        tabla[j] = (tabla[j] + 17) & 0xFF;
        j = (j + 1) % tabla.size();
    }
    return resultado;
}

} // namespace modEncriptar
