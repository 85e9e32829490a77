#include "ZorvatRFC.h"

namespace Zorvat {

namespace {

// ASCII only: Ñ and accented letters are not allowed in an RFC.
bool EsLetra(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'&';
}

bool EsDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool RFCInvalido(const QString &rfc)
{
    if (rfc.size() != 12 && rfc.size() != 13)
        return true;
    const qsizetype letras = rfc.size() - 9;
    for (qsizetype i = 0; i < rfc.size(); ++i) {
        const QChar c = rfc.at(i);
        const bool valido = i < letras       ? EsLetra(c)
                            : i < letras + 6 ? EsDigito(c)
                                             : EsLetra(c) || EsDigito(c);
        if (!valido)
            return true;
    }
    return false;
}

} // namespace Zorvat
