/*
 * Turns a Decimal into text, either through a spreadsheet-style pattern or in a plain default
 * form. Formato gets the parsed pattern from Analizado, which parses each pattern text only once
 * per thread. Analizar splits the pattern into at most three sections, and AnalizarSeccion turns
 * each one into literal and placeholder pieces plus counts derived from them. Formato then picks a
 * section by the sign and zero-ness of the exact value, and FormatoSeccion rounds the value to
 * that section's decimals and fills in the digits. TextoNumero uses no pattern: it rounds to 15
 * significant digits and chooses plain or exponent form.
 */
#include "Formato.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace {

// A 0 and a # differ only through the minimum counts that AnalizarSeccion derives from them.
enum class Clase : quint8 { Texto, Cero, Gato };

// Only Texto pieces carry text; placeholders leave it empty.
struct Pieza {
    Clase clase;
    QString texto;
};

// One section of a pattern: the pieces before the point and after it.
struct Seccion {
    std::vector<Pieza> entera;
    std::vector<Pieza> fraccion;
    // True only when the section's own text is empty; Formato then falls back to the first
    // section.
    bool vacia = true;
    // Set at the first '.'; any later '.' is kept as literal text.
    bool punto = false;
    // Any ',' before the point turns grouping on wherever it stands, and it writes nothing itself;
    // a ',' after the point is literal text.
    bool miles = false;
    bool porcentaje = false;
    bool conDigitos = false;
    bool sencilla = false; // only placeholders and the point: digits written straight
    int izquierda = -1; // the leftmost placeholder of 'entera', where the excess digits go
    // Whole placeholders counted from the leftmost 0 rightwards: "#,##0" gives 1, "0#0" gives 3.
    int minimoEnteros = 0;
    // Position of the last 0 after the point: "0.00##" gives 2, so trailing zeros are trimmed no
    // further than that.
    int minimoDecimales = 0;
    int decimales = 0;
};

struct Patron {
    std::vector<Seccion> secciones;
};

// Runs of literals merge into one piece, so a block of literal text is handled as a unit.
void AgregarTexto(std::vector<Pieza> &piezas, QStringView texto)
{
    if (!piezas.empty() && piezas.back().clase == Clase::Texto)
        piezas.back().texto += texto;
    else
        piezas.push_back({Clase::Texto, texto.toString()});
}

Seccion AnalizarSeccion(QStringView s)
{
    Seccion sec;
    sec.vacia = s.isEmpty();
    for (qsizetype i = 0; i < s.size(); ++i) {
        std::vector<Pieza> &piezas = sec.punto ? sec.fraccion : sec.entera;
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype fin = s.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const qsizetype hasta = fin < 0 ? s.size() : fin;
            AgregarTexto(piezas, s.mid(i + 1, hasta - i - 1));
            i = hasta;
        } else if (c == u'\\') {
            // A trailing backslash with nothing after it is dropped.
            if (i + 1 < s.size())
                AgregarTexto(piezas, s.mid(++i, 1));
        } else if (c == u'0' || c == u'#') {
            piezas.push_back({c == u'0' ? Clase::Cero : Clase::Gato, {}});
            sec.conDigitos = true;
        } else if (c == u'.' && !sec.punto) {
            sec.punto = true;
        } else if (c == u',' && !sec.punto) {
            sec.miles = true;
        } else {
            if (c == u'%')
                sec.porcentaje = true;
            AgregarTexto(piezas, s.mid(i, 1));
        }
    }
    bool ceroVisto = false;
    for (size_t i = 0; i < sec.entera.size(); ++i) {
        if (sec.entera[i].clase == Clase::Texto)
            continue;
        if (sec.izquierda < 0)
            sec.izquierda = int(i);
        ceroVisto = ceroVisto || sec.entera[i].clase == Clase::Cero;
        if (ceroVisto)
            ++sec.minimoEnteros;
    }
    for (const Pieza &p : sec.fraccion) {
        if (p.clase == Clase::Texto)
            continue;
        ++sec.decimales;
        if (p.clase == Clase::Cero)
            sec.minimoDecimales = sec.decimales;
    }
    sec.decimales = qMin(sec.decimales, int(Decimal::EscalaMaxima));
    sec.minimoDecimales = qMin(sec.minimoDecimales, sec.decimales);
    const auto sinTexto = [](const std::vector<Pieza> &piezas) {
        return std::none_of(piezas.cbegin(), piezas.cend(), [](const Pieza &p) { return p.clase == Clase::Texto; });
    };
    // For example, "0.00" is sencilla and "$0.00" is not; FormatoSeccion then writes digits
    // without walking the pieces.
    sec.sencilla = sec.conDigitos && !sec.miles && !sec.porcentaje && sinTexto(sec.entera) && sinTexto(sec.fraccion);
    return sec;
}

Patron Analizar(const QString &patron)
{
    Patron p;
    qsizetype inicio = 0;
    bool comillas = false;
    // i runs one past the end, so the last section is closed like the others and at least one
    // section always exists.
    for (qsizetype i = 0; i <= patron.size(); ++i) {
        if (i == patron.size() || (!comillas && patron[i] == u';')) {
            // Sections beyond the third are parsed over but dropped; "0;;" gives three sections,
            // the last two empty.
            if (p.secciones.size() < 3)
                p.secciones.push_back(AnalizarSeccion(QStringView(patron).mid(inicio, i - inicio)));
            inicio = i + 1;
        } else if (patron[i] == u'"') {
            comillas = !comillas;
        } else if (patron[i] == u'\\' && !comillas) {
            // Skipping the escaped character keeps an escaped ';' or '"' from acting here;
            // AnalizarSeccion reads the escape itself.
            ++i;
        }
    }
    return p;
}

// Every grid cell comes through here: a pattern is read once. A grid column
// repeats its pattern, a document alternates a few: the last four are
// checked before the map.
const Patron &Analizado(const QString &patron)
{
    // Nodes keep their place when the map grows, so the recent ones can be
    // pointed at.
    thread_local std::unordered_map<QString, Patron> cache;
    struct Reciente {
        QString patron;
        const Patron *analizado = nullptr;
    };
    thread_local std::array<Reciente, 4> recientes;
    thread_local std::size_t siguiente = 0;
    for (const Reciente &r : recientes)
        if (r.analizado && r.patron == patron)
            return *r.analizado;
    auto it = cache.find(patron);
    if (it == cache.end()) {
        // The recent slots point into the map, so they must be cleared together with it or they
        // would dangle.
        if (cache.size() >= 256) {
            cache.clear();
            recientes = {};
        }
        it = cache.emplace(patron, Analizar(patron)).first;
    }
    // The slots are replaced round-robin, so the oldest of the four goes.
    recientes[siguiente] = {patron, &it->second};
    siguiente = (siguiente + 1) % recientes.size();
    return it->second;
}

// The digits of a whole number, units first.
template <typename Entero>
int Digitos(Entero n, char16_t *destino)
{
    // Zero writes nothing and returns 0; callers pad with zeros from their own counts.
    int k = 0;
    for (; n != 0; n /= 10)
        destino[k++] = char16_t(u'0' + int(n % 10));
    return k;
}

Decimal PorCien(const Decimal &v)
{
    // 0.125 (mantissa 125, scale 3) becomes mantissa 125 at scale 1, i.e. 12.5; 0.5 (5, scale 1)
    // becomes 50 at scale 0.
    if (v.Escala() >= 2)
        return Decimal::DesdeMantisa(v.Mantisa(), v.Escala() - 2);
    return Decimal::DesdeMantisa(v.Mantisa() * (v.Escala() == 1 ? 10 : 100), 0);
}

using Bufer = QVarLengthArray<char16_t, 96>;

void Agregar(Bufer &bufer, const QString &texto)
{
    bufer.append(reinterpret_cast<const char16_t *>(texto.constData()), texto.size());
}

QString FormatoSeccion(const Decimal &valor, const Seccion &sec, bool menos)
{
    // Built in place and made a QString once: appending to a QString piece
    // by piece cost a third of the time.
    Bufer salida;
    if (menos)
        salida.append(u'-');
    // With no placeholder, the value only chose the section; its literals are printed alone.
    if (!sec.conDigitos) {
        for (const auto *piezas : {&sec.entera, &sec.fraccion})
            for (const Pieza &p : *piezas)
                Agregar(salida, p.texto);
        return QString(reinterpret_cast<const QChar *>(salida.constData()), salida.size());
    }
    const Decimal redondeado = (sec.porcentaje ? PorCien(valor) : valor).ConEscala(sec.decimales);
    // An invalid rescaled value yields an empty text.
    if (!redondeado.Valido())
        return {};
    const __int128 m = redondeado.Mantisa();
    // The magnitude is taken through unsigned negation, so the most negative mantissa does not
    // overflow.
    const unsigned __int128 absoluto = m < 0 ? -static_cast<unsigned __int128>(m) : static_cast<unsigned __int128>(m);
    quint64 escala = 1;
    for (int i = 0; i < sec.decimales; ++i)
        escala *= 10;

    char16_t decimales[Decimal::EscalaMaxima];
    char16_t enteros[48];
    int cifrasFraccion = 0;
    int cifras = 0;
    // The 64-bit division is used when the magnitude fits in 64 bits, and the 128-bit one
    // otherwise.
    if (absoluto >> 64 == 0) {
        cifrasFraccion = Digitos(quint64(absoluto) % escala, decimales);
        cifras = Digitos(quint64(absoluto) / escala, enteros);
    } else {
        cifrasFraccion = Digitos(absoluto % escala, decimales);
        cifras = Digitos(absoluto / escala, enteros);
    }
    // Leading zeros of the fraction are restored here. For 1.05 at two decimals the fraction is 5:
    // the units-first array becomes '5','0' and reads out as "05".
    std::fill(decimales + cifrasFraccion, decimales + sec.decimales, u'0');
    int mostrados = sec.decimales;
    // For "0.00##" and 1.5, the four decimals are 5000, and trimming stops at the minimum: "1.50".
    while (mostrados > sec.minimoDecimales && decimales[sec.decimales - mostrados] == u'0')
        --mostrados;

    // The whole part from the right: digits into the placeholders, the
    // excess into the leftmost one, literals where they stand.
    const int largo = qMax(cifras, sec.minimoEnteros);
    const qsizetype inicio = salida.size();
    int k = 0;
    // Digits are appended units-first, with a comma before every third one. 1234567 builds
    // "765,432,1", which the reversal turns into "1,234,567".
    const auto emitir = [&] {
        if (sec.miles && k > 0 && k % 3 == 0)
            salida.append(u',');
        salida.append(k < cifras ? enteros[k] : u'0');
        ++k;
    };
    // With no whole placeholder, or in a sencilla section, all whole digits go out at once. Any
    // literals come after them in the buffer, which puts them to the left once reversed.
    if (sec.izquierda < 0 || sec.sencilla)
        while (k < largo)
            emitir();
    // Pieces are walked right to left, literals reversed. "00-00" with 12345 gives "54-321",
    // reversed to "123-45": the leftmost placeholder takes every remaining digit.
    for (int i = sec.sencilla ? -1 : int(sec.entera.size()) - 1; i >= 0; --i) {
        const Pieza &p = sec.entera[size_t(i)];
        if (p.clase == Clase::Texto) {
            for (qsizetype c = p.texto.size() - 1; c >= 0; --c)
                salida.append(p.texto[c].unicode());
        } else if (i == sec.izquierda) {
            while (k < largo)
                emitir();
        } else if (k < largo) {
            emitir();
        }
    }
    // The reversal starts after any leading minus, so the minus stays first.
    std::reverse(salida.begin() + inicio, salida.end());

    // The point is written whenever the pattern has one: 3 under "0.##" gives "3.".
    if (sec.punto)
        salida.append(u'.');
    int j = 0;
    if (sec.sencilla) {
        while (j < mostrados)
            salida.append(decimales[sec.decimales - 1 - j++]);
    } else {
        // Literals after the point are written even when trailing digits are trimmed.
        for (const Pieza &p : sec.fraccion) {
            if (p.clase == Clase::Texto)
                Agregar(salida, p.texto);
            else if (j < mostrados)
                salida.append(decimales[sec.decimales - 1 - j++]);
        }
    }
    return QString(reinterpret_cast<const QChar *>(salida.constData()), salida.size());
}

} // namespace

QString TextoNumero(const Decimal &valor)
{
    constexpr int Significativas = 15;
    if (!valor.Valido())
        return {};
    // Handled apart because the leading-zero scan below always keeps one digit.
    if (valor.EsCero())
        return QStringLiteral("0");
    const QString plano = valor.Abs().Normalizado().Texto();
    const qsizetype punto = plano.indexOf(u'.');
    QString digitos = plano;
    digitos.remove(u'.');
    qsizetype primero = 0;
    while (primero < digitos.size() - 1 && digitos.at(primero) == u'0')
        ++primero;
    // The power of ten of the first significant digit.
    int exponente = int((punto < 0 ? plano.size() : punto) - 1 - primero);
    digitos = digitos.mid(primero);
    // Rounds half up on the magnitude at the sixteenth digit, carrying through nines. Sixteen
    // nines become "1" followed by fourteen zeros, and the exponent rises from 15 to 16, giving
    // "1E+16".
    if (digitos.size() > Significativas) {
        const bool subir = digitos.at(Significativas) >= u'5';
        digitos.truncate(Significativas);
        for (qsizetype i = Significativas - 1; subir && i >= 0; --i) {
            if (digitos.at(i) != u'9') {
                digitos[i] = QChar(digitos.at(i).unicode() + 1);
                break;
            }
            digitos[i] = u'0';
            if (i == 0) {
                digitos.prepend(u'1');
                digitos.chop(1);
                ++exponente;
            }
        }
    }
    while (digitos.size() > 1 && digitos.endsWith(u'0'))
        digitos.chop(1);
    QString texto = valor.Negativo() ? QStringLiteral("-") : QString();
    // The exponent is at least two digits: 0.000001 gives "1E-06".
    if (exponente <= -6 || exponente >= Significativas) {
        texto += digitos.left(1);
        if (digitos.size() > 1)
            texto += u'.' + digitos.mid(1);
        texto += (exponente < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(qAbs(exponente)).rightJustified(2, u'0');
    } else if (exponente >= 0) {
        // Whole places missing from the digits are padded with zeros: 1200 has digits "12" and
        // exponent 3, and prints "1200".
        texto += digitos.left(exponente + 1).leftJustified(exponente + 1, u'0');
        if (digitos.size() > exponente + 1)
            texto += u'.' + digitos.mid(exponente + 1);
    } else {
        // 0.00123 gives "0." then two zeros then "123".
        texto += QStringLiteral("0.") + QString(-exponente - 1, u'0') + digitos;
    }
    return texto;
}

QString Formato(const Decimal &valor, const QString &patron)
{
    if (!valor.Valido())
        return {};
    if (patron.isEmpty())
        return valor.Texto();
    const Patron &p = Analizado(patron);
    // The section is chosen by the exact value, so a value that merely rounds to zero keeps the
    // first section.
    const Seccion *seccion = &p.secciones[0];
    bool menos = false;
    // The section follows the exact value, as the old runtime did: -0.001
    // under "0.00" shows "-0.00", and it takes the negative section when
    // there is one, although it rounds to zero.
    if (valor.Negativo()) {
        // An empty second section, as in "0;", means the first section with a minus.
        if (p.secciones.size() >= 2 && !p.secciones[1].vacia)
            seccion = &p.secciones[1];
        else
            menos = true;
    } else if (valor.EsCero() && p.secciones.size() >= 3 && !p.secciones[2].vacia) {
        seccion = &p.secciones[2];
    }
    return FormatoSeccion(valor, *seccion, menos);
}
