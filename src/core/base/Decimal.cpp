#include "Decimal.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Entero128 = __int128;
using Natural128 = unsigned __int128;

constexpr Entero128 Minimo = Entero128(Natural128(1) << 127);

// 10^0 .. 10^38, every power a 128-bit signed value holds.
constexpr std::array<Entero128, 39> Potencias = [] {
    std::array<Entero128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

bool EscalaValida(int escala)
{
    return escala >= 0 && escala <= Decimal::EscalaMaxima;
}

Natural128 Magnitud(Entero128 v)
{
    return v < 0 ? Natural128(0) - Natural128(v) : Natural128(v);
}

// v * 10^n, or false when it does not fit (the lowest value counts as not
// fitting, so that every mantissa can be negated).
bool Multiplicar10(Entero128 v, int n, Entero128 &resultado)
{
    if (n >= int(Potencias.size())) {
        resultado = 0;
        return v == 0;
    }
    return !__builtin_mul_overflow(v, Potencias[std::size_t(n)], &resultado) && resultado != Minimo;
}

// n / d rounded to the nearest integer; a tie goes away from zero, or to the
// even neighbour when 'par'. d is not zero.
Entero128 DividirRedondeando(Entero128 n, Entero128 d, bool par)
{
    const Entero128 q = n / d;
    const Natural128 r = Magnitud(n % d);
    const Natural128 dm = Magnitud(d);
    const Natural128 resto = dm - r; // r < dm: no overflow, and no 2 * r either
    const bool negativo = (n < 0) != (d < 0);
    bool alejar = r > resto;
    if (r == resto && r != 0)
        alejar = !par || (q % 2 != 0);
    if (!alejar)
        return q;
    return negativo ? q - 1 : q + 1;
}

// The digits, decimal point and exponent at the start of a text, as the
// lenient reading and the reading of a double's shortest text take them.
struct Numero {
    bool negativo = false;
    QString digitos; // integer and fraction digits together
    qsizetype decimales = 0;
    qint64 exponente = 0;
    bool hayDigitos = false;
};

// Reads [sign] digits [. digits] [e [sign] digits] from 'i'; 'i' ends after
// what was read. An exponent without digits is not part of the number.
Numero LeerNumero(QStringView t, qsizetype &i, bool conExponente)
{
    Numero n;
    const qsizetype fin = t.size();
    if (i < fin && (t[i] == u'-' || t[i] == u'+')) {
        n.negativo = t[i] == u'-';
        ++i;
    }
    while (i < fin && t[i].isDigit() && t[i].unicode() < 128) {
        n.digitos += t[i++];
        n.hayDigitos = true;
    }
    if (i < fin && t[i] == u'.') {
        ++i;
        while (i < fin && t[i].isDigit() && t[i].unicode() < 128) {
            n.digitos += t[i++];
            ++n.decimales;
            n.hayDigitos = true;
        }
    }
    if (conExponente && n.hayDigitos && i < fin && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativo = false;
        if (j < fin && (t[j] == u'-' || t[j] == u'+'))
            negativo = t[j++] == u'-';
        qint64 e = 0;
        bool alguno = false;
        while (j < fin && t[j].isDigit() && t[j].unicode() < 128) {
            if (e < 100000)
                e = e * 10 + t[j].digitValue();
            ++j;
            alguno = true;
        }
        if (alguno) {
            n.exponente = negativo ? -e : e;
            i = j;
        }
    }
    return n;
}

// The value of the digits; more than 18 decimals are rounded half away from
// zero to 18 when 'redondear', refused otherwise. Nothing past the range.
std::optional<Decimal> Valor(const Numero &n, bool redondear)
{
    QString digitos = n.digitos;
    qint64 escala = qint64(n.decimales) - n.exponente;
    // Leading zeros add nothing and would only count against the range.
    qsizetype ceros = 0;
    while (ceros < digitos.size() - 1 && digitos[ceros] == u'0')
        ++ceros;
    digitos.remove(0, ceros);
    bool subir = false;
    if (escala > Decimal::EscalaMaxima) {
        if (!redondear)
            return std::nullopt;
        const qint64 sobran = escala - Decimal::EscalaMaxima;
        if (sobran > digitos.size()) {
            digitos = QStringLiteral("0");
        } else {
            subir = digitos[digitos.size() - sobran].digitValue() >= 5;
            digitos.chop(sobran);
            if (digitos.isEmpty())
                digitos = QStringLiteral("0");
        }
        escala = Decimal::EscalaMaxima;
    }
    Entero128 m = 0;
    for (const QChar c : std::as_const(digitos)) {
        if (__builtin_mul_overflow(m, Entero128(10), &m) || __builtin_add_overflow(m, Entero128(c.digitValue()), &m))
            return std::nullopt;
    }
    if (subir && __builtin_add_overflow(m, Entero128(1), &m))
        return std::nullopt;
    if (escala < 0) {
        if (!Multiplicar10(m, int(std::min<qint64>(-escala, 1000)), m))
            return std::nullopt;
        escala = 0;
    }
    const Decimal d = Decimal::DesdeMantisa(n.negativo ? -m : m, int(escala));
    if (!d.Valido())
        return std::nullopt;
    return d;
}

// Digits with commas between groups of three: "1,053", "12", not "1,00".
bool GruposDeMiles(QStringView entero)
{
    const qsizetype primera = entero.indexOf(u',');
    if (primera < 0)
        return true;
    if (primera == 0 || primera > 3)
        return false;
    for (qsizetype i = primera; i < entero.size(); i += 4) {
        if (entero[i] != u',' || i + 4 > entero.size())
            return false;
        for (qsizetype k = i + 1; k <= i + 3; ++k)
            if (entero[k] == u',')
                return false;
    }
    return true;
}

} // namespace

Decimal::Decimal(qint64 entero) : m_mantisa(entero) {}

Decimal Decimal::Invalido()
{
    Decimal d;
    d.m_valido = false;
    return d;
}

Decimal Decimal::DesdeMantisa(__int128 mantisa, int escala)
{
    if (!EscalaValida(escala) || mantisa == Minimo)
        return Invalido();
    Decimal d;
    d.m_mantisa = mantisa;
    d.m_escala = escala;
    return d;
}

Decimal Decimal::Leer(const QString &texto)
{
    QString limpio = texto;
    limpio.remove(u'$').remove(u',');
    const QStringView t = QStringView(limpio).trimmed();
    qsizetype i = 0;
    const Numero n = LeerNumero(t, i, true);
    if (!n.hayDigitos)
        return {};
    return Valor(n, true).value_or(Decimal());
}

std::optional<Decimal> Decimal::Interpretar(const QString &texto)
{
    QStringView t = QStringView(texto).trimmed();
    // A sign and a "$" in either order: "-$5", "$-5".
    bool negativo = false;
    bool signo = false;
    bool moneda = false;
    while (!t.isEmpty() && (t[0] == u'$' || t[0] == u'-' || t[0] == u'+')) {
        if (t[0] == u'$') {
            if (moneda)
                return std::nullopt;
            moneda = true;
        } else {
            if (signo)
                return std::nullopt;
            signo = true;
            negativo = t[0] == u'-';
        }
        t = t.mid(1);
    }
    const qsizetype punto = t.indexOf(u'.');
    const QStringView entero = punto < 0 ? t : t.left(punto);
    if (!GruposDeMiles(entero))
        return std::nullopt;
    QString sinMoneda = t.toString();
    sinMoneda.remove(u',');
    qsizetype i = 0;
    Numero n = LeerNumero(sinMoneda, i, false);
    if (!n.hayDigitos || i != sinMoneda.size() || (!sinMoneda.isEmpty() && !sinMoneda[0].isDigit() &&
                                                   sinMoneda[0] != u'.'))
        return std::nullopt;
    n.negativo = negativo;
    return Valor(n, false);
}

Decimal Decimal::DesdeDouble(double valor, int escala)
{
    if (!std::isfinite(valor) || !EscalaValida(escala))
        return Invalido();
    // Nearly every stored amount is a whole number of millionths. Below a
    // billion two such numbers lie further apart than neighbouring doubles,
    // so when the millionths give back this very double they are its
    // shortest text, which is then not written and read back.
    if (std::fabs(valor) < 1e9) {
        const double millonesimas = std::nearbyint(valor * 1e6);
        if (millonesimas / 1e6 == valor)
            return DesdeMantisa(static_cast<qint64>(millonesimas), 6).ConEscala(escala);
    }
    const QString texto = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    qsizetype i = 0;
    const std::optional<Decimal> d = Valor(LeerNumero(texto, i, true), true);
    return d ? d->ConEscala(escala) : Invalido();
}

namespace {

// 'valor' at 'decimales' when it has more, ties away from zero or to even.
Decimal Redondeado(const Decimal &valor, int decimales, bool par)
{
    if (!valor.Valido() || !EscalaValida(decimales))
        return Decimal::Invalido();
    if (decimales >= valor.Escala())
        return valor;
    return Decimal::DesdeMantisa(
        DividirRedondeando(valor.Mantisa(), Potencias[std::size_t(valor.Escala() - decimales)], par), decimales);
}

} // namespace

Decimal Decimal::Redondear(int decimales) const
{
    return Redondeado(*this, decimales, false);
}

Decimal Decimal::RedondearPar(int decimales) const
{
    return Redondeado(*this, decimales, true);
}

Decimal Decimal::ConEscala(int decimales) const
{
    if (!m_valido || !EscalaValida(decimales))
        return m_valido ? Invalido() : *this;
    if (decimales <= m_escala)
        return Redondear(decimales);
    Entero128 m;
    if (!Multiplicar10(m_mantisa, decimales - m_escala, m))
        return Invalido();
    return DesdeMantisa(m, decimales);
}

Decimal Decimal::Normalizado() const
{
    if (!m_valido)
        return *this;
    Entero128 mantisa = m_mantisa;
    int escala = m_escala;
    while (escala > 0 && mantisa % 10 == 0) {
        mantisa /= 10;
        --escala;
    }
    return DesdeMantisa(mantisa, escala);
}

Decimal Decimal::Dividir(const Decimal &divisor, int decimales) const
{
    if (!m_valido || !divisor.m_valido || divisor.m_mantisa == 0 || !EscalaValida(decimales))
        return Invalido();
    // this / divisor = (m1 / m2) * 10^(s2 - s1); at 'decimales' decimals the
    // mantissa is m1 * 10^(decimales + s2 - s1) / m2.
    const int exponente = decimales + divisor.m_escala - m_escala;
    if (exponente >= 0) {
        Entero128 dividendo;
        if (!Multiplicar10(m_mantisa, exponente, dividendo))
            return Invalido();
        return DesdeMantisa(DividirRedondeando(dividendo, divisor.m_mantisa, false), decimales);
    }
    Entero128 d;
    if (Multiplicar10(divisor.m_mantisa, -exponente, d))
        return DesdeMantisa(DividirRedondeando(m_mantisa, d, false), decimales);
    // A divisor past 128 bits is larger than any dividend: the quotient is
    // below one unit, and it rounds to one only when it reaches half of it.
    Natural128 escalado;
    const bool grande = __builtin_mul_overflow(Magnitud(divisor.m_mantisa),
                                               Natural128(Potencias[std::size_t(-exponente)]), &escalado);
    const bool uno = !grande && Magnitud(m_mantisa) * 2 >= escalado;
    const bool negativo = (m_mantisa < 0) != (divisor.m_mantisa < 0);
    return DesdeMantisa(uno ? (negativo ? -1 : 1) : 0, decimales);
}

Decimal Decimal::Abs() const
{
    return Negativo() ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    if (!m_valido)
        return *this;
    return DesdeMantisa(-m_mantisa, m_escala);
}

namespace {

// Both mantissas at the larger scale, or false when one does not fit.
bool Alinear(const Decimal &a, const Decimal &b, Entero128 &ma, Entero128 &mb, int &escala)
{
    escala = std::max(a.Escala(), b.Escala());
    return Multiplicar10(a.Mantisa(), escala - a.Escala(), ma) && Multiplicar10(b.Mantisa(), escala - b.Escala(), mb);
}

} // namespace

Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (!a.m_valido || !b.m_valido)
        return Decimal::Invalido();
    Decimal suma;
    Entero128 ma = a.m_mantisa;
    Entero128 mb = b.m_mantisa;
    suma.m_escala = a.m_escala;
    if (a.m_escala != b.m_escala && !Alinear(a, b, ma, mb, suma.m_escala))
        return Decimal::Invalido();
    // The totals of a report pass here once per line: no call beyond this.
    if (__builtin_add_overflow(ma, mb, &suma.m_mantisa) || suma.m_mantisa == Minimo)
        return Decimal::Invalido();
    return suma;
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    if (!a.m_valido || !b.m_valido)
        return Decimal::Invalido();
    Entero128 producto;
    if (__builtin_mul_overflow(a.m_mantisa, b.m_mantisa, &producto) || producto == Minimo)
        return Decimal::Invalido();
    const int escala = a.m_escala + b.m_escala;
    if (escala <= Decimal::EscalaMaxima)
        return Decimal::DesdeMantisa(producto, escala);
    return Decimal::DesdeMantisa(
        DividirRedondeando(producto, Potencias[std::size_t(escala - Decimal::EscalaMaxima)], false),
        Decimal::EscalaMaxima);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return (a <=> b) == 0;
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (!a.m_valido || !b.m_valido)
        return a.m_valido <=> b.m_valido;
    if (a.m_escala == b.m_escala)
        return a.m_mantisa <=> b.m_mantisa;
    const bool na = a.m_mantisa < 0;
    const bool nb = b.m_mantisa < 0;
    if (na != nb)
        return nb <=> na;
    Entero128 ma, mb;
    if (Multiplicar10(a.m_mantisa, std::max(0, b.m_escala - a.m_escala), ma) &&
        Multiplicar10(b.m_mantisa, std::max(0, a.m_escala - b.m_escala), mb))
        return ma <=> mb;
    // The one that does not fit at the larger scale is larger in magnitude
    // than any mantissa there.
    const bool aMayor = a.m_escala < b.m_escala;
    return (aMayor != na) ? std::strong_ordering::greater : std::strong_ordering::less;
}

QString Decimal::Texto() const
{
    if (!m_valido)
        return {};
    Natural128 m = Magnitud(m_mantisa);
    std::array<char, 64> buffer{};
    std::size_t pos = buffer.size();
    int cifras = 0;
    do {
        buffer[--pos] = char('0' + int(m % 10));
        m /= 10;
        ++cifras;
        if (cifras == m_escala && m_escala > 0) {
            buffer[--pos] = '.';
            if (m == 0)
                buffer[--pos] = '0';
        }
    } while (m != 0 || cifras < m_escala);
    if (m_mantisa < 0)
        buffer[--pos] = '-';
    return QString::fromLatin1(buffer.data() + pos, qsizetype(buffer.size() - pos));
}

double Decimal::ADouble() const
{
    if (!m_valido)
        return std::numeric_limits<double>::quiet_NaN();
    // Qt's reading of a decimal text gives the correctly rounded double.
    return Texto().toDouble();
}

std::optional<qint64> Decimal::Entero() const
{
    if (!m_valido)
        return std::nullopt;
    const Entero128 entero = m_mantisa / Potencias[std::size_t(m_escala)];
    if (entero < std::numeric_limits<qint64>::min() || entero > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return qint64(entero);
}

QDebug operator<<(QDebug debug, const Decimal &valor)
{
    const QDebugStateSaver guardado(debug);
    debug.nospace() << "Decimal(" << (valor.Valido() ? valor.Texto() : QStringLiteral("inválido")) << ')';
    return debug;
}
