#include "ArbolCfdi.h"

namespace ArbolCfdi {

namespace {

bool EsEspacioXPath(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

void AgregarValor(QString &cadena, const Atributo &a)
{
    if (a.marca == Marca::Ninguna)
        return;
    if (a.marca == Marca::Opcional && !a.enXml)
        return;
    cadena += u'|';
    cadena += NormalizarEspacios(a.valor);
}

void Cadena(QString &cadena, const Elemento &e)
{
    for (const Atributo &a : e.atributos)
        if (a.trasHijo < 0)
            AgregarValor(cadena, a);
    for (qsizetype i = 0; i < e.hijos.size(); ++i) {
        Cadena(cadena, e.hijos.at(i));
        for (const Atributo &a : e.atributos)
            if (a.trasHijo == i)
                AgregarValor(cadena, a);
    }
}

void Xml(QString &texto, const Elemento &e)
{
    texto += e.sangria + u'<' + e.nombre;
    if (e.atributosAparte)
        texto += u"\r\n";
    for (const Atributo &a : e.atributos)
        if (a.enXml)
            texto += u' ' + a.nombre + u"=\"" + EscaparAtributo(SoloCaracteresXml(a.valor)) + u'"';
    if (e.hijos.isEmpty() && e.lineasCrudas.isEmpty() && !e.cierreAparte) {
        texto += u"/>\r\n";
        return;
    }
    texto += u">\r\n";
    for (const Elemento &h : e.hijos)
        Xml(texto, h);
    for (const QString &linea : e.lineasCrudas)
        texto += linea + u"\r\n";
    texto += e.sangriaCierre + u"</" + e.nombre + u">\r\n";
}

} // namespace

Elemento &Elemento::Agregar(const QString &nombreAtributo, const QString &valor, Marca marca)
{
    atributos.append({nombreAtributo, SoloCaracteresXml(valor), marca, true, -1});
    return *this;
}

Elemento &Elemento::AgregarSi(bool escrito, const QString &nombreAtributo, const QString &valor, Marca marca)
{
    if (escrito)
        return Agregar(nombreAtributo, valor, marca);
    if (marca == Marca::Requerido)
        atributos.append({nombreAtributo, QString(), marca, false, -1});
    return *this;
}

Elemento &Elemento::Hijo(const QString &nombreHijo, const QString &sangriaHijo)
{
    Elemento h;
    h.nombre = nombreHijo;
    h.sangria = sangriaHijo;
    h.sangriaCierre = sangriaHijo;
    hijos.append(h);
    return hijos.last();
}

QString SoloCaracteresXml(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            r += c;
            r += texto.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool valido = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                            (u >= 0xE000 && u <= 0xFFFD);
        if (valido)
            r += c;
    }
    return r;
}

QString NormalizarEspacios(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    bool blanco = false;
    for (const QChar c : texto) {
        if (EsEspacioXPath(c)) {
            blanco = !r.isEmpty();
            continue;
        }
        if (blanco)
            r += u' ';
        blanco = false;
        r += c;
    }
    return r;
}

QString EscaparAtributo(const QString &valor)
{
    QString r;
    r.reserve(valor.size() + 8);
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case u'&': r += u"&amp;"; break;
        case u'<': r += u"&lt;"; break;
        case u'>': r += u"&gt;"; break;
        case u'"': r += u"&quot;"; break;
        case u'\'': r += u"&apos;"; break;
        // A tab or line break inside an attribute would reach a parser as a
        // blank; written as a character reference it stays what it was.
        case u'\t': r += u"&#9;"; break;
        case u'\n': r += u"&#10;"; break;
        case u'\r': r += u"&#13;"; break;
        default: r += c;
        }
    }
    return r;
}

QString CadenaOriginal(const Elemento &raiz)
{
    return u'|' + Valores(raiz) + QStringLiteral("||");
}

QString Valores(const Elemento &elemento)
{
    QString cadena;
    Cadena(cadena, elemento);
    return cadena;
}

QString TextoXml(const Elemento &raiz)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n") + TextoElemento(raiz);
}

QString TextoElemento(const Elemento &elemento)
{
    QString texto;
    Xml(texto, elemento);
    return texto;
}

} // namespace ArbolCfdi
