#include "ModEstandarTexto.h"

#include <array>

namespace ModEstandar {

namespace {

struct Sustitucion {
    char16_t encontrado;
    const char16_t *reemplazo; // empty: the character is dropped
    bool tambienConEnie;
};

// Matched without regard to case, so À also catches à and Ø catches ø.
// Typographic apostrophes become the plain one: values are bound, never
// pasted into SQL, so a doubled apostrophe would reach the data as two.
constexpr Sustitucion Sustituciones[] = {
    // line breaks and other control characters, the ø and the backquote
    {u'\r', u"", true},
    {u'\n', u"", true},
    {u'\t', u"", true},
    {u'\v', u"", true},
    {u'\b', u"", true},
    {u'\u00F8', u"", true},
    {u'`', u"", true},
    // accented capitals, acute or grave, to the small acute vowel
    {u'\u00C1', u"\u00E1", true},
    {u'\u00C9', u"\u00E9", true},
    {u'\u00CD', u"\u00ED", true},
    {u'\u00D3', u"\u00F3", true},
    {u'\u00DA', u"\u00FA", true},
    {u'\u00D1', u"\u00F1", false},
    {u'\u00C0', u"\u00E1", true},
    {u'\u00C8', u"\u00E9", true},
    {u'\u00CC', u"\u00ED", true},
    {u'\u00D2', u"\u00F3", true},
    {u'\u00D9', u"\u00FA", true},
    // degree and ordinal signs
    {u'\u00B0', u"o", true},
    {u'\u00AA', u"a", true},
    {u'\u00BA', u"o", true},
    // typographic quotes and the en dash
    {u'\u00B4', u"'", true},
    {u'\u2019', u"'", true},
    {u'\u201C', u"\"", true},
    {u'\u201D', u"\"", true},
    {u'\u2013', u"-", false},
};

const Sustitucion *BuscarEnTabla(QChar c, bool conEnie)
{
    const QChar plegado = c.toCaseFolded();
    for (const Sustitucion &s : Sustituciones) {
        if ((conEnie && !s.tambienConEnie) || QChar(s.encontrado).toCaseFolded() != plegado)
            continue;
        return &s;
    }
    return nullptr;
}

// The table's answer for every Latin-1 and Latin Extended-A character,
// worked out once: accented texts are full of them.
constexpr char16_t FinIndice = 0x180;

struct Indice {
    std::array<qint8, FinIndice> sinEnie{};
    std::array<qint8, FinIndice> conEnie{};

    Indice()
    {
        for (char16_t c = 0; c < FinIndice; ++c) {
            const Sustitucion *s = BuscarEnTabla(QChar(c), false);
            sinEnie[c] = s ? qint8(s - Sustituciones) : qint8(-1);
            s = BuscarEnTabla(QChar(c), true);
            conEnie[c] = s ? qint8(s - Sustituciones) : qint8(-1);
        }
    }
};

const Indice &IndiceLatino()
{
    static const Indice indice;
    return indice;
}

inline const Sustitucion *Buscar(QChar c, bool conEnie)
{
    // Printable ASCII other than the backquote is never replaced: most of
    // a text is.
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F && u != u'`')
        return nullptr;
    if (u >= FinIndice)
        return BuscarEnTabla(c, conEnie);
    const Indice &indice = IndiceLatino();
    const qint8 k = (conEnie ? indice.conEnie : indice.sinEnie)[u];
    return k < 0 ? nullptr : &Sustituciones[k];
}

// Most values are already clean: they are then returned as they are,
// without building a copy character by character.
bool YaNormalizado(const QString &texto, bool conEnie)
{
    QChar previo = u' ';
    for (const QChar c : texto) {
        if (Buscar(c, conEnie) || (c == u' ' && previo == u' '))
            return false;
        previo = c;
    }
    return texto.isEmpty() || previo != u' ';
}

QString Normalizar(const QString &texto, bool conEnie)
{
    if (YaNormalizado(texto, conEnie))
        return texto;
    // Every replacement is one character or none, so the clean text is never
    // longer than the original: it is written in place, not appended.
    QString limpio(texto.size(), Qt::Uninitialized);
    QChar *destino = limpio.data();
    qsizetype n = 0;
    for (const QChar c : texto) {
        const Sustitucion *s = Buscar(c, conEnie);
        QChar escrito = c;
        if (s) {
            if (!*s->reemplazo)
                continue;
            escrito = QChar(*s->reemplazo);
        }
        // A run of blanks, also one that the removals above brought together, counts once.
        if (escrito == u' ' && n > 0 && destino[n - 1] == u' ')
            continue;
        destino[n++] = escrito;
    }
    limpio.truncate(n);
    return SinBlancosAlrededor(limpio);
}

} // namespace

QString SinBlancosFinales(const QString &texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1) == u' ')
        --fin;
    return texto.left(fin);
}

QString SinBlancosAlrededor(const QString &texto)
{
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio) == u' ')
        ++inicio;
    return SinBlancosFinales(texto.mid(inicio));
}

QString NormalizarTexto(const QString &texto)
{
    return Normalizar(texto, false);
}

QString NormalizarTextoConEnie(const QString &texto)
{
    return Normalizar(texto, true);
}

} // namespace ModEstandar
