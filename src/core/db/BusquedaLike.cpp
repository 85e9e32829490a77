#include "BusquedaLike.h"

using namespace Qt::StringLiterals;

namespace BusquedaLike {

namespace {

constexpr QChar Escapador = u'\\';

} // namespace

QString Condicion(const QString &expresion)
{
    return expresion + u" LIKE ?"_s + Escape();
}

QString Escape()
{
    return u" ESCAPE '\\'"_s;
}

QString Literal(const QString &texto)
{
    QString patron;
    patron.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == Escapador)
            patron += Escapador;
        patron += c;
    }
    return patron;
}

QString Prefijo(const QString &texto)
{
    return Literal(texto) + u'%';
}

QString Contiene(const QString &texto)
{
    return u'%' + Literal(texto) + u'%';
}

} // namespace BusquedaLike
