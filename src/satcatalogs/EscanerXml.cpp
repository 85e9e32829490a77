#include "EscanerXml.h"

#include <cstring>

namespace {

// Accepts only ASCII name bytes: a letter, '_' or ':' may start a name, and digits, '-' and '.'
// may only follow. A byte of 0x80 or above cuts the name short, and the tag around it then fails
// to parse.
bool EsLetraNombre(char c, bool primera)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':')
        return true;
    return !primera && ((c >= '0' && c <= '9') || c == '-' || c == '.');
}

// Accepts only the four bytes XML counts as white space.
bool EsBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Follows the XML 1.0 Char rule: tab, LF and CR, then the three ranges. These leave out the other
// control characters, the surrogates and U+FFFE/U+FFFF.
bool CaracterXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the UTF-8 sequence at i and its character; 0 when it is
// not one, or not a character XML admits.
qsizetype Secuencia(QByteArrayView datos, qsizetype i, char32_t &c)
{
    // The lead byte fixes the length, the payload bits and the smallest code point that length may
    // hold. Example: C3 B1 gives (0xC3&0x1F)=3, then 3<<6|0x31 = 0xF1 (241, "ñ"), with length 2.
    const auto b = static_cast<unsigned char>(datos[i]);
    qsizetype largo = 0;
    char32_t minimo = 0;
    // An ASCII byte stands for itself, but control bytes other than tab, LF and CR are refused.
    if (b < 0x80) {
        c = b;
        return CaracterXml(c) ? 1 : 0;
    } else if ((b & 0xE0) == 0xC0) {
        largo = 2;
        minimo = 0x80;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        largo = 3;
        minimo = 0x800;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        largo = 4;
        minimo = 0x10000;
        c = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the view is refused rather than read past it.
    if (i + largo > datos.size())
        return 0;
    for (qsizetype k = 1; k < largo; ++k) {
        const auto s = static_cast<unsigned char>(datos[i + k]);
        if ((s & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (s & 0x3F);
    }
    // This rejects overlong forms (C0 80 decodes to 0, which is under 0x80), UTF-16 surrogates and
    // characters outside Char.
    if (c < minimo || (c >= 0xD800 && c <= 0xDFFF) || !CaracterXml(c))
        return 0;
    return largo;
}

// Encodes one code point as UTF-8 with no range check. Every code point a successful Referencia
// returns is at most 0x10FFFF.
void PonerUtf8(char32_t c, QByteArray &destino)
{
    if (c < 0x80) {
        destino.append(char(c));
    } else if (c < 0x800) {
        destino.append(char(0xC0 | (c >> 6)));
        destino.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        destino.append(char(0xE0 | (c >> 12)));
        destino.append(char(0x80 | ((c >> 6) & 0x3F)));
        destino.append(char(0x80 | (c & 0x3F)));
    } else {
        destino.append(char(0xF0 | (c >> 18)));
        destino.append(char(0x80 | ((c >> 12) & 0x3F)));
        destino.append(char(0x80 | ((c >> 6) & 0x3F)));
        destino.append(char(0x80 | (c & 0x3F)));
    }
}

// The reference at the start of 'resto' ("&amp;", "&#241;"): its length
// and character; 0 for one this reader does not know.
qsizetype Referencia(QByteArrayView resto, char32_t &c)
{
    // The ';' must come within 12 bytes, so the name is 1 to 11 bytes long and "&;" is refused.
    // Example: "&#241;" has fin=5 and name "#241", so it yields 241 and a length of 6.
    const qsizetype fin = resto.indexOf(';');
    if (fin < 2 || fin > 12)
        return 0;
    const QByteArrayView nombre = resto.sliced(1, fin - 1);
    if (nombre[0] == '#') {
        // Only a lower-case 'x' marks hex, so "&#X41;" is refused. Checking the value after each
        // digit keeps it from overflowing char32_t.
        const bool hex = nombre.size() > 1 && nombre[1] == 'x';
        const QByteArrayView cifras = nombre.sliced(hex ? 2 : 1);
        if (cifras.isEmpty())
            return 0;
        char32_t valor = 0;
        for (const char d : cifras) {
            int v = -1;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            if (v < 0)
                return 0;
            valor = valor * (hex ? 16 : 10) + char32_t(v);
            if (valor > 0x10FFFF)
                return 0;
        }
        if (!CaracterXml(valor))
            return 0;
        c = valor;
        return fin + 1;
    }
    // Only the five predefined entities are known, compared with case counting.
    static constexpr std::pair<const char *, char> Predefinidas[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &[n, v] : Predefinidas)
        if (nombre == n) {
            c = char32_t(v);
            return fin + 1;
        }
    return 0;
}

// Whether the characters can be judged here: valid UTF-8 of characters XML
// admits, known references, no '<'; in an attribute no tab or line break
// (normalised to blanks), in text no carriage return (normalised away) and
// no "]]>".
bool Caracteres(QByteArrayView datos, bool atributo)
{
    // Printable bytes other than '&', '<' and '>' are passed one at a time. Every other byte falls
    // to the checks below.
    for (qsizetype i = 0; i < datos.size();) {
        const char b = datos[i];
        if (b >= 0x20 && b != '&' && b != '<' && b != '>') {
            ++i;
            continue;
        }
        char32_t c = 0;
        if (b == '&') {
            const qsizetype n = Referencia(datos.sliced(i), c);
            if (n == 0)
                return false;
            i += n;
            continue;
        }
        // A raw '<' is never character data here. CR in text, and tab or LF in an attribute, are
        // refused because a conforming parser rewrites them, and the raw view would then differ
        // from what it reads.
        if (b == '<' || b == '\r' || (atributo && (b == '\t' || b == '\n')))
            return false;
        if (b == '>') {
            // "]]>" may not appear in character data. Only the two bytes before '>' inside this
            // view are looked at.
            if (!atributo && i >= 2 && datos[i - 1] == ']' && datos[i - 2] == ']')
                return false;
            ++i;
            continue;
        }
        const qsizetype n = Secuencia(datos, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Returns the part after the colon. Nombre has already allowed at most one colon.
QByteArrayView Local(QByteArrayView nombre)
{
    const qsizetype dos = nombre.indexOf(':');
    return dos < 0 ? nombre : nombre.sliced(dos + 1);
}

} // namespace

EscanerXml::EscanerXml(QByteArrayView datos) : m_datos(datos) {}

void EscanerXml::Resolver(QByteArrayView crudo, QByteArray &destino)
{
    // Copies each run up to the next '&' as it is, then decodes the reference there. Advancing by
    // at least one byte keeps the loop moving even if a reference does not parse. Example:
    // "a&amp;b" appends "a&b".
    for (qsizetype i = 0; i < crudo.size();) {
        const qsizetype amp = crudo.indexOf('&', i);
        if (amp < 0) {
            destino.append(crudo.sliced(i));
            return;
        }
        destino.append(crudo.sliced(i, amp - i));
        char32_t c = 0;
        const qsizetype n = Referencia(crudo.sliced(amp), c);
        PonerUtf8(c, destino);
        i = amp + qMax<qsizetype>(n, 1);
    }
}

bool EscanerXml::TextoLegible(QByteArrayView crudo)
{
    return Caracteres(crudo, false);
}

std::optional<QByteArrayView> EscanerXml::Atributo(QByteArrayView nombre) const
{
    // Searches only the attributes of the last start tag, matching the qualified name byte for
    // byte and taking the first match.
    for (const Atributo_ &a : m_atributos)
        if (a.nombre == nombre)
            return a.valor;
    return std::nullopt;
}

bool EscanerXml::Blancos()
{
    // Reports whether any blank was skipped, so Etiqueta can require a blank before each
    // attribute.
    const qsizetype antes = m_pos;
    while (m_pos < m_datos.size() && EsBlanco(m_datos[m_pos]))
        ++m_pos;
    return m_pos > antes;
}

bool EscanerXml::Nombre(QByteArrayView &nombre)
{
    const qsizetype inicio = m_pos;
    if (m_pos >= m_datos.size() || !EsLetraNombre(m_datos[m_pos], true))
        return false;
    ++m_pos;
    while (m_pos < m_datos.size() && EsLetraNombre(m_datos[m_pos], false))
        ++m_pos;
    nombre = m_datos.sliced(inicio, m_pos - inicio);
    // At most one colon, with a prefix and a local name around it.
    const qsizetype dos = nombre.indexOf(':');
    // "x:y" passes, while ":y", "x:" and "a:b:c" fail. m_pos has moved past the name even when
    // this returns false.
    return dos < 0 || (dos > 0 && dos + 1 < nombre.size() && nombre.indexOf(':', dos + 1) < 0);
}

bool EscanerXml::PrefijoDeclarado(QByteArrayView nombre) const
{
    const qsizetype dos = nombre.indexOf(':');
    if (dos < 0)
        return true;
    const QByteArrayView prefijo = nombre.first(dos);
    // The "xml" prefix is bound without a declaration. Every other prefix is looked up among those
    // declared by elements still open.
    if (prefijo == "xml")
        return true;
    for (const auto &[p, profundidad] : m_prefijos)
        if (p == prefijo)
            return true;
    return false;
}

bool EscanerXml::Comentario()
{
    // At "<!--".
    const qsizetype fin = m_datos.indexOf("--", m_pos + 4);
    // The first "--" after "<!--" must close the comment with '>', because XML forbids "--" inside
    // one. This also refuses "<!--->".
    if (fin < 0 || fin + 2 >= m_datos.size() || m_datos[fin + 2] != '>')
        return false;
    if (!Caracteres(m_datos.sliced(m_pos + 4, fin - m_pos - 4), false))
        return false;
    m_pos = fin + 3;
    return true;
}

// Reads a target name and then everything up to "?>". The content must be empty or start with a
// blank, so "<?a?>" passes while "<?ab=c?>" does not.
bool EscanerXml::Instruccion(bool alInicio)
{
    // At "<?".
    m_pos += 2;
    QByteArrayView destino;
    if (!Nombre(destino))
        return false;
    const qsizetype fin = m_datos.indexOf("?>", m_pos);
    if (fin < 0)
        return false;
    const QByteArrayView contenido = m_datos.sliced(m_pos, fin - m_pos);
    m_pos = fin + 2;
    if (!contenido.isEmpty() && !EsBlanco(contenido[0]))
        return false;
    // Other targets only have their content checked. A target equal to "xml" in any case is
    // refused unless it is exactly "xml" in the declaration at the very start.
    if (destino.compare("xml", Qt::CaseInsensitive) != 0)
        return Caracteres(contenido, false);
    if (!alInicio || destino != "xml" || !contenido.contains("version"))
        return false;
    // The declaration: UTF-8 or no encoding named.
    const qsizetype encoding = contenido.indexOf("encoding");
    if (encoding < 0)
        return true;
    // 8 is the length of "encoding". The loop skips the blanks and '=' that follow it.
    qsizetype i = encoding + 8;
    while (i < contenido.size() && (EsBlanco(contenido[i]) || contenido[i] == '='))
        ++i;
    if (i >= contenido.size() || (contenido[i] != '"' && contenido[i] != '\''))
        return false;
    // The value runs to the next matching quote, and it must name UTF-8 in any case.
    const qsizetype cierre = contenido.indexOf(contenido[i], i + 1);
    return cierre > i && contenido.sliced(i + 1, cierre - i - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

bool EscanerXml::Prologo()
{
    // A UTF-8 byte order mark is skipped.
    if (m_datos.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
    if (m_pos < m_datos.size() && m_datos[m_pos] != '<' && !EsBlanco(m_datos[m_pos]))
        return false; // another encoding's first bytes, or text
    // The declaration is only taken when "<?xml" sits at the start and is followed by a blank. A
    // declaration after leading blanks comes later through Instruccion(false) and is refused
    // there, and "<?xml-stylesheet" becomes an ordinary instruction.
    if (m_datos.sliced(m_pos).startsWith("<?xml") && m_pos + 5 < m_datos.size() && EsBlanco(m_datos[m_pos + 5]))
        return Instruccion(true);
    return true;
}

EscanerXml::Evento EscanerXml::Cierre()
{
    // At "</".
    m_pos += 2;
    QByteArrayView nombre;
    if (!Nombre(nombre))
        return Evento::Desconocido;
    Blancos();
    // The end tag must name the innermost open element by its exact qualified name.
    if (m_pos >= m_datos.size() || m_datos[m_pos] != '>' || m_abiertos.isEmpty() || m_abiertos.last() != nombre)
        return Evento::Desconocido;
    ++m_pos;
    m_abiertos.removeLast();
    // Prefixes are recorded with the depth of the element that declared them. Once the stack is
    // one shorter, any prefix deeper than its new size goes out of scope. Example: a root at depth
    // 1 declares p, and closing it leaves size 0, so p is dropped.
    while (!m_prefijos.isEmpty() && m_prefijos.last().second > m_abiertos.size())
        m_prefijos.removeLast();
    m_raizCerrada = m_abiertos.isEmpty();
    m_nombre = Local(nombre);
    return Evento::Fin;
}

EscanerXml::Evento EscanerXml::Etiqueta()
{
    // At "<" of a start tag.
    if (m_raizCerrada)
        return Evento::Desconocido;
    ++m_pos;
    QByteArrayView nombre;
    if (!Nombre(nombre))
        return Evento::Desconocido;
    m_atributos.clear();
    const qsizetype profundidad = m_abiertos.size() + 1;
    for (;;) {
        const bool blanco = Blancos();
        if (m_pos >= m_datos.size())
            return Evento::Desconocido;
        const char c = m_datos[m_pos];
        if (c == '>' || c == '/')
            break;
        Atributo_ atributo;
        // Each attribute needs a blank before it, then a name, '=' and a quoted value.
        if (!blanco || !Nombre(atributo.nombre))
            return Evento::Desconocido;
        Blancos();
        if (m_pos >= m_datos.size() || m_datos[m_pos] != '=')
            return Evento::Desconocido;
        ++m_pos;
        Blancos();
        if (m_pos >= m_datos.size() || (m_datos[m_pos] != '"' && m_datos[m_pos] != '\''))
            return Evento::Desconocido;
        const char comilla = m_datos[m_pos];
        const qsizetype cierre = m_datos.indexOf(comilla, m_pos + 1);
        if (cierre < 0)
            return Evento::Desconocido;
        atributo.valor = m_datos.sliced(m_pos + 1, cierre - m_pos - 1);
        m_pos = cierre + 1;
        if (!Caracteres(atributo.valor, true))
            return Evento::Desconocido;
        for (const Atributo_ &otro : std::as_const(m_atributos))
            if (otro.nombre == atributo.nombre)
                return Evento::Desconocido;
        // An empty xmlns:p value is refused. Prefixes are recorded while the tag is being read, so
        // a declaration counts for the tag's own name and attributes; this is why those checks
        // wait until after the loop.
        if (atributo.nombre.startsWith("xmlns:")) {
            if (atributo.valor.isEmpty())
                return Evento::Desconocido;
            m_prefijos.append({atributo.nombre.sliced(6), profundidad});
        }
        m_atributos.append(atributo);
    }
    // An empty-element tag ends in "/>". It sets m_finPendiente, and the next Siguiente returns
    // its Fin.
    if (m_datos[m_pos] == '/') {
        if (m_pos + 1 >= m_datos.size() || m_datos[m_pos + 1] != '>')
            return Evento::Desconocido;
        m_finPendiente = true;
        m_pos += 2;
    } else {
        ++m_pos;
    }
    if (!PrefijoDeclarado(nombre))
        return Evento::Desconocido;
    // xmlns and xmlns:* are declarations, not prefixed attributes, so they skip the prefix check.
    for (const Atributo_ &a : std::as_const(m_atributos))
        if (a.nombre != "xmlns" && !a.nombre.startsWith("xmlns:") && !PrefijoDeclarado(a.nombre))
            return Evento::Desconocido;
    m_abiertos.append(nombre);
    m_nombre = Local(nombre);
    return Evento::Inicio;
}

EscanerXml::Evento EscanerXml::Siguiente()
{
    // This mirrors Cierre. m_nombre is left as Inicio set it, so Nombre() still gives this
    // element's name.
    if (m_finPendiente) {
        m_finPendiente = false;
        m_abiertos.removeLast();
        while (!m_prefijos.isEmpty() && m_prefijos.last().second > m_abiertos.size())
            m_prefijos.removeLast();
        m_raizCerrada = m_abiertos.isEmpty();
        return Evento::Fin;
    }
    if (m_alInicio) {
        m_alInicio = false;
        if (!Prologo())
            return Evento::Desconocido;
    }
    for (;;) {
        // Reaching the end is only a finish when the root has closed. A document with no root, or
        // one cut short, gives Desconocido.
        if (m_pos >= m_datos.size())
            return m_raizCerrada ? Evento::FinDocumento : Evento::Desconocido;
        // Text runs up to the next '<', so a comment splits the text around it into two Texto
        // events.
        if (m_datos[m_pos] != '<') {
            const qsizetype menor = m_datos.indexOf('<', m_pos);
            const qsizetype fin = menor < 0 ? m_datos.size() : menor;
            const QByteArrayView texto = m_datos.sliced(m_pos, fin - m_pos);
            m_pos = fin;
            if (m_abiertos.isEmpty()) {
                // Outside the root only blanks.
                for (const char c : texto)
                    if (!EsBlanco(c))
                        return Evento::Desconocido;
                continue;
            }
            if (!Caracteres(texto, false))
                return Evento::Desconocido;
            m_texto = texto;
            return Evento::Texto;
        }
        const QByteArrayView resto = m_datos.sliced(m_pos);
        if (resto.startsWith("</"))
            return Cierre();
        if (resto.startsWith("<!--")) {
            if (!Comentario())
                return Evento::Desconocido;
            continue;
        }
        if (resto.startsWith("<?")) {
            if (!Instruccion(false))
                return Evento::Desconocido;
            continue;
        }
        // Any other "<!" construct, such as a DOCTYPE or CDATA, is left to the other reader.
        if (resto.startsWith("<!"))
            return Evento::Desconocido;
        return Etiqueta();
    }
}
