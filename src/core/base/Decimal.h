#pragma once

#include <QMetaType>
#include <QString>

class QDebug;

#include <compare>
#include <optional>

// Money, rates and quantities as exact decimals: a 128-bit signed mantissa
// and a scale of 0 to 18 (the value is mantissa / 10^scale). Use it for every
// amount the program reads, adds, rounds, shows, stores or seals; never a
// double. Reading from the database: core/db's money reading; showing and
// writing into strings and XML: Formato; typing: CajaNumero.
//
// + − × are exact; a result that does not fit is an overflow: the value is
// then not valid (Valido() false) and stays so through further arithmetic,
// never a wrapped number. Division rounds to the scale it is asked for;
// dividing by zero gives an invalid value too.
//
// Who does what with money: core/db's ModEstandar::LeerImporte reads it from
// a query and ModEstandar::ValorSql binds it; operator+ sums it (never SQL
// SUM, never a double); Redondear / RedondearPar round it; Formato in
// core/base shows it.
class Decimal {
public:
    static constexpr int EscalaMaxima = 18;

    Decimal() = default; // 0, scale 0
    Decimal(qint64 entero); // NOLINT: whole numbers mix freely with amounts
    // mantissa / 10^escala; escala outside 0..18 gives an invalid value, and
    // so does the lowest 128-bit mantissa, whose negation would not fit.
    static Decimal DesdeMantisa(__int128 mantisa, int escala);
    // The value of a failed operation: what a reading that found no number
    // or a result that does not fit gives.
    static Decimal Invalido();

    // The lenient "numeric value of the text" of the old screens and files:
    // blanks around it, every "$" and "," removed, "." the decimal point, a
    // leading sign; then the number at the start is read as far as it goes,
    // exponent included, the way the old systems' reading did: "1e3" → 1000,
    // "1.2.3" → 1.2, "12 kg" → 12. A text with no number at its start ("",
    // "abc", "--1") or a value past the range counts as 0; more than 18
    // decimals are rounded half away from zero to 18. Never invalid.
    static Decimal Leer(const QString &texto);
    // The strict reading for validation: the same forms as Leer accepts
    // ("1,053.33", "$1,053.33", "-0.5", " 12 "), but anything else, an
    // empty text, more than 18 decimals or a value past the range gives
    // nothing. Commas must group thousands ("1,00" is refused: it may be a
    // decimal comma) and exponents are refused: nobody types "1e3" for an
    // amount, and accepting it would let a slip pass as a thousand.
    static std::optional<Decimal> Interpretar(const QString &texto);
    // A double only through its shortest round-trip text, then rounded
    // half away from zero to 'escala' decimals (the column's scale).
    static Decimal DesdeDouble(double valor, int escala);

    bool Valido() const { return m_valido; }
    bool EsCero() const { return m_valido && m_mantisa == 0; }
    bool Negativo() const { return m_valido && m_mantisa < 0; }
    int Escala() const { return m_escala; }
    __int128 Mantisa() const { return m_mantisa; }

    // Half away from zero, the rule of the output patterns: 2.675 → 2.68,
    // -0.005 → -0.01. A value with fewer decimals keeps its own; 'decimales'
    // outside 0..18 gives an invalid value.
    Decimal Redondear(int decimales) const;
    // Half to even, where ties go to the even neighbour: 2.665 → 2.66,
    // 2.675 → 2.68.
    Decimal RedondearPar(int decimales) const;
    // Exactly 'decimales' decimals, rounding half away from zero when it
    // has more.
    Decimal ConEscala(int decimales) const;
    // The same value with no trailing zero decimals: 4.000 → 4, 2.50 → 2.5.
    // Its Texto() is how a number reads inside a message.
    Decimal Normalizado() const;

    // Half away from zero. Invalid when the divisor is zero, 'decimales' is
    // outside 0..18 or the scaled dividend does not fit in 128 bits.
    Decimal Dividir(const Decimal &divisor, int decimales) const;
    Decimal Abs() const;
    Decimal operator-() const;

    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    // The exact product has the sum of both scales; past 18 it is rounded
    // half away from zero to 18 decimals. A product whose exact mantissa
    // does not fit in 128 bits before that rounding is an overflow.
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal &operator-=(const Decimal &b) { return *this = *this - b; }
    Decimal &operator*=(const Decimal &b) { return *this = *this * b; }

    // By value: 1.50 == 1.5. Invalid values are equal only to each other
    // and order before every valid one.
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

    // The plain text with its own scale, "." the point, "-" for negatives,
    // no grouping: "1053.30", "-0.005", "12". What is bound into SQL and what
    // an empty output pattern shows. An invalid value gives an empty text.
    QString Texto() const;
    // The nearest double, for what must be a double (a spin box, a chart).
    double ADouble() const;
    // Whole part, truncated towards zero; valid only when it fits.
    std::optional<qint64> Entero() const;

private:
    __int128 m_mantisa = 0;
    int m_escala = 0;
    bool m_valido = true;
};

// "Decimal(1053.30)", "Decimal(inválido)": for logs and failed checks.
QDebug operator<<(QDebug debug, const Decimal &valor);

Q_DECLARE_METATYPE(Decimal)
