/*
 * Cleans text for the XML and the original string. EscaparXMLEnie wraps the 3.3 XML escaping and
 * can fold the capital eñe. NormalizarValorCadena trims blanks, drops or maps characters one by
 * one, then collapses runs of blanks.
 */
#include "Mod_Cadena_33.h"

#include "Mod_ArchivoXML_33.h"

namespace Mod_Cadena_33 {

QString EscaparXMLEnie(const QString &texto, int mantener)
{
    QString r = Mod_ArchivoXML_33::EscaparXML(texto);
    // Any mantener value other than 1 folds the capital letter, including 0 and negatives.
    if (mantener != 1)
        r.replace(QChar(0x00D1), QChar(0x00F1));
    return r;
}

QString NormalizarValorCadena(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    // Only plain blanks are trimmed, so a tab at either end survives this step and is only removed
    // by the switch below.
    while (inicio < fin && texto.at(inicio) == u' ')
        ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ')
        --fin;
    QString t;
    for (const QChar c : QStringView(texto).mid(inicio, fin - inicio)) {
        switch (c.unicode()) {
        case 0x0D: case 0x0A: case 0x09: case 0x0B: case 0x08: case 0x00F8: case u'`': case u'\'':
            break;
        case 0x00C1: case 0x00C0: t += QChar(0x00E1); break;
        case 0x00C9: case 0x00C8: t += QChar(0x00E9); break;
        case 0x00CD: case 0x00CC: t += QChar(0x00ED); break;
        case 0x00D3: case 0x00D2: t += QChar(0x00F3); break;
        case 0x00DA: case 0x00D9: t += QChar(0x00FA); break;
        case 0x00B0: case 0x00BA: t += u'o'; break;
        case 0x00AA: t += u'a'; break;
        // One apostrophe: the doubled one was an SQL escape that reached the document.
        case 0x00B4: case 0x2019: t += u'\''; break;
        case 0x201C: case 0x201D: t += u'"'; break;
        default: t += c;
        }
    }
    // An input of blanks or of removed characters only, such as "\t", ends up empty here and
    // becomes a single blank.
    if (t.isEmpty())
        return QStringLiteral(" ");
    QString r;
    // A blank is kept and the blanks after it are skipped, but the last character is never
    // skipped. For example, "a  \t" becomes "a  " after the switch: i=1 keeps one blank, the loop
    // stops because 2 < 2 fails, and i=2 keeps the second.
    for (qsizetype i = 0; i < t.size(); ++i) {
        r += t.at(i);
        if (t.at(i) == u' ')
            while (i + 1 < t.size() - 1 && t.at(i + 1) == u' ')
                ++i;
    }
    return r;
}

} // namespace Mod_Cadena_33
