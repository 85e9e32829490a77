#include "Mod_RegExp.h"

#include "MarcasCaja.h"
#include "ModEstandarFormularios.h"

#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

namespace Mod_RegExp {

namespace {


// The patterns were written for an engine whose "$" (outside multi-line mode)
// matches only at the end of the text; PCRE also matches it before a final
// line break, which would let "UUID\n" pass. Outside character classes and
// escapes, "$" becomes "\z".
QString FinSoloAlFinal(const QString &patron)
{
    QString resultado;
    resultado.reserve(patron.size() + 4);
    bool enClase = false;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron.at(i);
        if (c == u'\\' && i + 1 < patron.size()) {
            resultado.append(c);
            resultado.append(patron.at(++i));
            continue;
        }
        if (enClase) {
            if (c == u']')
                enClase = false;
        } else if (c == u'[') {
            enClase = true;
            // A "]" right after "[" or "[^" is a member, not the end of the class.
            resultado.append(c);
            if (i + 1 < patron.size() && patron.at(i + 1) == u'^')
                resultado.append(patron.at(++i));
            if (i + 1 < patron.size() && patron.at(i + 1) == u']')
                resultado.append(patron.at(++i));
            continue;
        } else if (c == u'$') {
            resultado.append(QStringLiteral("\\z"));
            continue;
        }
        resultado.append(c);
    }
    return resultado;
}

} // namespace

void InicializarPatrones()
{
    // Only the folio fiscal is checked against a pattern; the other
    // positions are kept so that the UUID keeps its place.
    QStringList patrones(PatronUUID + 1);
    patrones[PatronUUID] =
        QStringLiteral("^([a-f0-9A-F]{8}-[a-f0-9A-F]{4}-[a-f0-9A-F]{4}-[a-f0-9A-F]{4}-[a-f0-9A-F]{12})$");
    Patrones = patrones;
}

bool CumplePatron(const QString &patron, const QString &texto)
{
    if (texto.isEmpty())
        return true;
    const QRegularExpression expresion(FinSoloAlFinal(patron));
    return expresion.isValid() && expresion.match(texto).hasMatch();
}

bool ValidarControlPatron(QWidget *control, const QString &patron)
{
    const bool cumple = CumplePatron(patron, MarcasCaja::TextoDe(control));
    ModEstandar::MarcarCampo(control, !cumple);
    return cumple;
}

} // namespace Mod_RegExp
