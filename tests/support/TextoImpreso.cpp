/*
 * Checks a printout against what a PDF reader sees. Palabras parses pdftotext -bbox output once
 * into word boxes in twips. LugarDe finds the box the Documento says a control printed its text
 * in. Debajo and Entero filter the words by that page and box. Entero rebuilds reading order with
 * Renglones and compares the result with the element's text, whitespace collapsed.
 */
#include "TextoImpreso.h"

#include "TextoReferencia.h"

#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TextoImpreso {

namespace {

// pdftotext rounds the boxes of glyphs to its own font metrics: a word may
// stand this far past the box it was drawn in without being cut.
constexpr int Holgura = 30;

int Twips(QStringView puntos)
{
    // 20 twips per point: 72.5 pt becomes 1450.
    return qRound(puntos.toDouble() * 20);
}

QString Renglones(QList<Palabra> palabras)
{
    std::sort(palabras.begin(), palabras.end(),
              [](const Palabra &a, const Palabra &b) { return a.caja.top() < b.caja.top(); });
    // A line is the words whose tops lie within the slack of its first's.
    QList<QList<Palabra>> lineas;
    for (const Palabra &p : palabras) {
        // Each top is compared with the line's first word, not the previous one. With tops 100,
        // 120 and 135, the word at 135 is 35 past 100 and starts a new line.
        if (lineas.isEmpty() || p.caja.top() - lineas.last().first().caja.top() > Holgura)
            lineas.append(QList<Palabra>());
        lineas.last() << p;
    }
    QStringList textos;
    // Each line is read left to right. All words are joined by single spaces, so line breaks read
    // as spaces, as in the simplified expected text.
    for (QList<Palabra> &linea : lineas) {
        std::sort(linea.begin(), linea.end(),
                  [](const Palabra &a, const Palabra &b) { return a.caja.left() < b.caja.left(); });
        for (const Palabra &p : linea)
            textos << p.texto;
    }
    return textos.join(u' ');
}

} // namespace

QList<Palabra> Palabras(const Documento &documento)
{
    QXmlStreamReader lector(TextoReferencia::Pdftotext(documento, {u"-bbox"_s}));
    QList<Palabra> palabras;
    // Starts at -1 so the first <page> element makes it page 0.
    int pagina = -1;
    while (!lector.atEnd()) {
        if (lector.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (lector.name() == u"page") {
            ++pagina;
        } else if (lector.name() == u"word") {
            const QXmlStreamAttributes a = lector.attributes();
            const QPoint arriba(Twips(a.value(u"xMin"_s)), Twips(a.value(u"yMin"_s)));
            const QPoint abajo(Twips(a.value(u"xMax"_s)), Twips(a.value(u"yMax"_s)));
            // The attributes are copied before readElementText, which advances the reader past the
            // word.
            palabras.append({lector.readElementText(), QRect(arriba, abajo), pagina});
        }
    }
    if (lector.hasError())
        qWarning() << "pdftotext -bbox ilegible:" << lector.errorString();
    return palabras;
}

QStringList Debajo(const Documento &documento, const QList<Palabra> &palabras, const QString &control)
{
    const Lugar lugar = LugarDe(documento, control);
    QStringList textos;
    for (const Palabra &p : palabras)
        if (p.pagina == lugar.pagina && p.caja.top() > lugar.caja.bottom())
            textos << p.texto;
    return textos;
}

Lugar LugarDe(const Documento &documento, const QString &control)
{
    // The first non-empty text element in page order wins. If there is none, the result is page -1
    // with a null box.
    for (int p = 0; p < documento.paginas.size(); ++p)
        for (const ElementoDocumento &e : documento.paginas.at(p).elementos)
            if (e.control == control && e.tipo == ElementoDocumento::Tipo::Texto && !e.texto.isEmpty())
                return {p, e.lugar};
    return {};
}

QString Entero(const Documento &documento, const QList<Palabra> &palabras, const QString &control)
{
    const Lugar lugar = LugarDe(documento, control);
    if (lugar.pagina < 0)
        return control + u" no imprimió texto"_s;
    QString esperado;
    // The expected text comes from the element with both this control and this exact box.
    for (const ElementoDocumento &e : documento.paginas.at(lugar.pagina).elementos)
        if (e.control == control && e.lugar == lugar.caja)
            esperado = e.texto.simplified();
    QList<Palabra> dentro;
    QStringList fuera;
    for (const Palabra &p : palabras) {
        if (p.pagina != lugar.pagina)
            continue;
        const QRect comun = p.caja.intersected(lugar.caja);
        // A word counts as inside only when it overlaps the box by more than the slack in height.
        // A neighbouring line that grazes the box by 30 twips or less is ignored.
        if (comun.isEmpty() || comun.height() <= Holgura)
            continue;
        dentro << p;
        // An inside word that passes the box by more than the slack on any side is reported as
        // cut.
        if (!lugar.caja.adjusted(-Holgura, -Holgura, Holgura, Holgura).contains(p.caja))
            fuera << p.texto;
    }
    const QString leido = Renglones(dentro);
    // A text mismatch is reported before any word that leaves its box.
    if (leido != esperado)
        return u"en la caja de %1 se lee «%2», no «%3»"_s.arg(control, leido, esperado);
    if (!fuera.isEmpty())
        return u"%1 sale de su caja en: %2"_s.arg(control, fuera.join(u' '));
    return {};
}

} // namespace TextoImpreso
