#include "ArbolCfdi.h"

#include <algorithm>

namespace ArbolCfdi {

namespace {

// The string and the file are made of thousands of short pieces: written
// straight into the text's own storage, without the checks each QString
// append makes, and handed over without a copy.
class Texto {
public:
    explicit Texto(qsizetype capacidad)
    {
        m_texto.resize(capacidad);
        m_letras = m_texto.data();
    }
    // A copy would write into storage it shares.
    Texto(const Texto &) = delete;
    Texto &operator=(const Texto &) = delete;
    Texto &operator+=(QStringView t)
    {
        Asegurar(t.size());
        std::copy_n(t.data(), t.size(), m_letras + m_largo);
        m_largo += t.size();
        return *this;
    }
    Texto &operator+=(char16_t c)
    {
        Asegurar(1);
        m_letras[m_largo++] = QChar(c);
        return *this;
    }
    void append(QStringView t) { *this += t; }
    QString Cerrado()
    {
        m_texto.truncate(m_largo);
        return std::move(m_texto);
    }

private:
    void Asegurar(qsizetype mas)
    {
        if (m_largo + mas <= m_texto.size())
            return;
        m_texto.resize(qMax(2 * m_texto.size(), m_largo + mas));
        m_letras = m_texto.data();
    }

    QString m_texto;
    QChar *m_letras = nullptr;
    qsizetype m_largo = 0;
};

bool EsEspacioXPath(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The common case first: every value's every character is tested.
bool EsCaracterXml(char16_t u)
{
    return (u >= 0x20 && u < 0xD800) || u == 0x9 || u == 0xA || u == 0xD || (u >= 0xE000 && u <= 0xFFFD);
}

// Already as normalize-space() leaves it: no tab or line break, no blank at
// either end, no two blanks together. Nearly every value is.
bool YaNormalizado(QStringView texto)
{
    if (texto.isEmpty())
        return true;
    if (texto.front() == u' ' || texto.back() == u' ')
        return false;
    char16_t previo = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Past the blank, one test per character.
        if (u > u' ') {
            previo = u;
            continue;
        }
        if (u == u'\t' || u == u'\r' || u == u'\n' || (u == u' ' && previo == u' '))
            return false;
        previo = u;
    }
    return true;
}

// normalize-space() written straight into the string: runs of other
// characters are copied whole, each run of blanks becomes one blank.
template <typename Salida>
void AgregarNormalizado(Salida &cadena, QStringView texto)
{
    if (YaNormalizado(texto)) {
        cadena.append(texto);
        return;
    }
    const qsizetype n = texto.size();
    qsizetype i = 0;
    bool primero = true;
    while (i < n) {
        while (i < n && EsEspacioXPath(texto.at(i)))
            ++i;
        const qsizetype inicio = i;
        while (i < n && !EsEspacioXPath(texto.at(i)))
            ++i;
        if (i == inicio)
            break;
        if (!primero)
            cadena += u' ';
        cadena.append(texto.mid(inicio, i - inicio));
        primero = false;
    }
}

// Every special character is below 64: one bit each, one test per character.
constexpr quint64 Especiales = (quint64(1) << u'&') | (quint64(1) << u'<') | (quint64(1) << u'>') |
                               (quint64(1) << u'"') | (quint64(1) << u'\'') | (quint64(1) << u'\t') |
                               (quint64(1) << u'\n') | (quint64(1) << u'\r');

bool EsEspecialEnAtributo(QChar c)
{
    return c.unicode() < 64 && ((Especiales >> c.unicode()) & 1) != 0;
}

// The value escaped onto the end of texto; the runs between special
// characters are copied whole.
template <typename Salida>
void AgregarEscapado(Salida &texto, QStringView valor)
{
    auto desde = valor.cbegin();
    auto siguiente = std::find_if(desde, valor.cend(), EsEspecialEnAtributo);
    while (siguiente != valor.cend()) {
        texto.append(QStringView(desde, siguiente));
        switch (siguiente->unicode()) {
        case u'&': texto += u"&amp;"; break;
        case u'<': texto += u"&lt;"; break;
        case u'>': texto += u"&gt;"; break;
        case u'"': texto += u"&quot;"; break;
        case u'\'': texto += u"&apos;"; break;
        // A tab or line break inside an attribute would reach a parser as a
        // blank; written as a character reference it stays what it was.
        case u'\t': texto += u"&#9;"; break;
        case u'\n': texto += u"&#10;"; break;
        default: texto += u"&#13;"; break;
        }
        desde = siguiente + 1;
        siguiente = std::find_if(desde, valor.cend(), EsEspecialEnAtributo);
    }
    texto.append(QStringView(desde, valor.cend()));
}

void AgregarValor(Texto &cadena, const Atributo &a)
{
    if (a.marca == Marca::Ninguna)
        return;
    if (a.marca == Marca::Opcional && !a.enXml)
        return;
    cadena += u'|';
    AgregarNormalizado(cadena, a.valor);
}

void Cadena(Texto &cadena, const Elemento &e)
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

// Attribute values went through SoloCaracteresXml when they were added.
void Xml(Texto &texto, const Elemento &e)
{
    texto += e.sangria;
    texto += u'<';
    texto += e.nombre;
    if (e.atributosAparte)
        texto += u"\r\n";
    for (const Atributo &a : e.atributos) {
        if (!a.enXml)
            continue;
        texto += u' ';
        texto += a.nombre;
        texto += u"=\"";
        AgregarEscapado(texto, a.valor);
        texto += u'"';
    }
    if (e.hijos.isEmpty() && e.lineasCrudas.isEmpty() && !e.cierreAparte) {
        texto += u"/>\r\n";
        return;
    }
    texto += u">\r\n";
    for (const Elemento &h : e.hijos)
        Xml(texto, h);
    for (const QString &linea : e.lineasCrudas) {
        texto += linea;
        texto += u"\r\n";
    }
    texto += e.sangriaCierre;
    texto += u"</";
    texto += e.nombre;
    texto += u">\r\n";
}

} // namespace

Elemento &Elemento::Agregar(const QString &nombreAtributo, const QString &valor, Marca marca)
{
    if (atributos.isEmpty())
        atributos.reserve(12);
    return Insertar(atributos.size(), nombreAtributo, valor, marca);
}

Elemento &Elemento::Insertar(qsizetype lugar, const QString &nombreAtributo, const QString &valor,
                             Marca marca)
{
    Atributo atributo;
    atributo.nombre = nombreAtributo;
    atributo.valor = SoloCaracteresXml(valor);
    atributo.marca = marca;
    atributos.insert(lugar, atributo);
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
    Elemento &h = hijos.emplaceBack();
    h.nombre = nombreHijo;
    h.sangria = sangriaHijo;
    h.sangriaCierre = sangriaHijo;
    return h;
}

QString SoloCaracteresXml(const QString &texto)
{
    // Nearly every value holds only characters XML allows: it is then
    // shared as it is, not copied.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return EsCaracterXml(c.unicode()); }))
        return texto;
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            r += c;
            r += texto.at(++i);
            continue;
        }
        if (EsCaracterXml(c.unicode()))
            r += c;
    }
    return r;
}

QString NormalizarEspacios(const QString &texto)
{
    Texto r(texto.size());
    AgregarNormalizado(r, texto);
    return r.Cerrado();
}

QString EscaparAtributo(const QString &valor)
{
    if (std::none_of(valor.cbegin(), valor.cend(), EsEspecialEnAtributo))
        return valor;
    QString r;
    r.reserve(valor.size() + 16);
    AgregarEscapado(r, valor);
    return r;
}

QString RfcEmisor(const Elemento &raiz)
{
    for (const Elemento &hijo : raiz.hijos)
        if (hijo.nombre == QLatin1String("cfdi:Emisor"))
            for (const Atributo &atributo : hijo.atributos)
                if (atributo.nombre.compare(QLatin1String("Rfc"), Qt::CaseInsensitive) == 0)
                    return atributo.valor;
    return {};
}

QString CadenaOriginal(const Elemento &raiz)
{
    Texto cadena(32768);
    cadena += u'|';
    Cadena(cadena, raiz);
    cadena += u"||";
    return cadena.Cerrado();
}

QString Valores(const Elemento &elemento)
{
    Texto cadena(32768);
    Cadena(cadena, elemento);
    return cadena.Cerrado();
}

QString TextoXml(const Elemento &raiz)
{
    Texto texto(65536);
    texto += u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
    Xml(texto, raiz);
    return texto.Cerrado();
}

QByteArray BytesXml(const QString &textoXml)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + textoXml.toUtf8();
}

QString TextoElemento(const Elemento &elemento)
{
    Texto texto(65536);
    Xml(texto, elemento);
    return texto.Cerrado();
}

} // namespace ArbolCfdi
