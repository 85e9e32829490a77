#include "BusquedaLike.h"

#include "Dialecto.h"

#include <QChar>
#include <QList>

using namespace Qt::StringLiterals;

namespace BusquedaLike {

namespace {

constexpr QChar Escapador = u'\\';

constexpr char32_t UltimoPunto = 0x10FFFF;

// A text above every text that begins with 'texto' and below the others
// that follow them: its last code point raised, in the folded order when the
// index folds letter case (where the next code point may fold below it).
// With nothing to raise (an empty text), the last code point of all, a
// non-character no value holds.
QString Tope(const QString &texto, bool plegado)
{
    QList<uint> puntos = texto.toUcs4();
    if (plegado)
        for (uint &punto : puntos)
            punto = QChar::toCaseFolded(punto);
    while (!puntos.isEmpty()) {
        const uint ultimo = puntos.takeLast();
        for (uint siguiente = ultimo + 1; siguiente <= UltimoPunto; ++siguiente) {
            if (QChar::isSurrogate(siguiente))
                continue;
            if (!plegado || QChar::toCaseFolded(siguiente) > ultimo) {
                puntos.append(siguiente);
                return QString::fromUcs4(reinterpret_cast<const char32_t *>(puntos.constData()),
                                         puntos.size());
            }
        }
    }
    const char32_t ultimo = UltimoPunto;
    return QString::fromUcs4(&ultimo, 1);
}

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

QString CondicionPrefijo(const QString &expresion)
{
    return Condicion(expresion) + u" AND "_s + expresion + u" >= ? AND "_s + expresion + u" < ?"_s;
}

QVariantList ValoresPrefijo(const QString &texto, Motor motor)
{
    return {Prefijo(texto), texto, Tope(texto, motor == Motor::SQLite)};
}

} // namespace BusquedaLike
