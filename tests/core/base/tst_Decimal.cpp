/*
 * Exercises the Decimal type, a mantissa of at most 2^127 - 1 in magnitude with a scale from 0 to
 * 18 decimals. The tests cover rounding, arithmetic, overflow, division, lenient and strict
 * reading, conversion from and to double and qint64, text output, normalisation and ordering. Most
 * rows build values either from user-style text through D, which uses the lenient Leer, or from a
 * mantissa and scale through DesdeMantisa. Each row then compares the resulting Texto. An invalid
 * value has an empty Texto and Valido() false, so an empty expected string in the tables means
 * invalid.
 */
#include "Pruebas.h"

#include "core/base/Decimal.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The literals of these tables are what a user or a file would write.
Decimal D(const QString &texto)
{
    // Leer yields a valid value for every lecturas row, so a mistyped literal here becomes some
    // other number rather than failing.
    return Decimal::Leer(texto);
}

const __int128 Maximo = ~(static_cast<unsigned __int128>(1) << 127); // 2^127 - 1

// Accepted by both readings with the same value.
void addValido(const char *nombre, const QString &texto, const QString &valor)
{
    QTest::newRow(nombre) << texto << valor << valor;
}

// Refused by the strict reading; 'leido' is what the lenient one makes of it.
void addInvalido(const char *nombre, const QString &texto, const QString &leido)
{
    // The empty strict column is how lecturas recognises a refused text.
    QTest::newRow(nombre) << texto << leido << QString();
}

} // namespace

class tst_Decimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void redondeo_data();
    void redondeo();
    void aritmetica_data();
    void aritmetica();
    void desbordamiento_data();
    void desbordamiento();
    void division_data();
    void division();
    void lecturas_data();
    void lecturas();
    void desdeDouble_data();
    void desdeDouble();
    void desdeDoubleComoSuTexto();
    void texto_data();
    void texto();
    void normalizado_data();
    void normalizado();
    void conversiones_data();
    void conversiones();
    void comparaciones_data();
    void comparaciones();
};

void tst_Decimal::redondeo_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("lejos"); // Redondear: half away from zero
    QTest::addColumn<QString>("par");   // RedondearPar: half to even
    QTest::newRow("2.675") << u"2.675"_s << 2 << u"2.68"_s << u"2.68"_s;
    // 2.665 is a tie at 2 decimals: away from zero gives 2.67, while half to even keeps 2.66
    // because 6 is even.
    QTest::newRow("2.665") << u"2.665"_s << 2 << u"2.67"_s << u"2.66"_s;
    // Half to even takes -0.005 to zero, written 0.00 with no minus sign.
    QTest::newRow("medio centavo negativo") << u"-0.005"_s << 2 << u"-0.01"_s << u"0.00"_s;
    QTest::newRow("1000.125") << u"1000.125"_s << 2 << u"1000.13"_s << u"1000.12"_s;
    QTest::newRow("1234.5 sin decimales") << u"1234.5"_s << 0 << u"1235"_s << u"1234"_s;
    QTest::newRow("1235.5 sin decimales") << u"1235.5"_s << 0 << u"1236"_s << u"1236"_s;
    QTest::newRow("-2.5 sin decimales") << u"-2.5"_s << 0 << u"-3"_s << u"-2"_s;
    QTest::newRow("-3.5 sin decimales") << u"-3.5"_s << 0 << u"-4"_s << u"-4"_s;
    QTest::newRow("menos de la mitad") << u"0.0049999"_s << 2 << u"0.00"_s << u"0.00"_s;
    QTest::newRow("mas de la mitad negativo") << u"-1.23500001"_s << 2 << u"-1.24"_s << u"-1.24"_s;
    QTest::newRow("el acarreo sube al entero") << u"9.995"_s << 2 << u"10.00"_s << u"10.00"_s;
    // Asking for more decimals than the value has leaves value and scale alone: 1.5 stays 1.5, not
    // 1.50.
    QTest::newRow("menos decimales se quedan") << u"1.5"_s << 2 << u"1.5"_s << u"1.5"_s;
    // Decimals above 18 or below 0 give an invalid result.
    QTest::newRow("decimales fuera de rango") << u"1.5"_s << 19 << QString() << QString();
    QTest::newRow("decimales negativos") << u"1.5"_s << -1 << QString() << QString();
}

void tst_Decimal::redondeo()
{
    QFETCH(QString, valor);
    QFETCH(int, decimales);
    QFETCH(QString, lejos);
    QFETCH(QString, par);
    const Decimal d = D(valor);
    QCOMPARE(d.Redondear(decimales).Texto(), lejos);
    QCOMPARE(d.RedondearPar(decimales).Texto(), par);
    QCOMPARE(d.Redondear(decimales).Valido(), !lejos.isEmpty());
}

void tst_Decimal::aritmetica_data()
{
    QTest::addColumn<Decimal>("resultado");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("0.075 x 3") << D(u"0.075"_s) * 3 << u"0.225"_s;
    QTest::newRow("tres veces 0.075") << D(u"0.075"_s) + D(u"0.075"_s) + D(u"0.075"_s) << u"0.225"_s;
    QTest::newRow("0.1 + 0.2") << D(u"0.1"_s) + D(u"0.2"_s) << u"0.3"_s;
    // Sums take the larger scale: 1.5 + 2.25 is 3.75, and 1.50 - 1.5 keeps two decimals as 0.00.
    QTest::newRow("escalas distintas") << D(u"1.5"_s) + D(u"2.25"_s) << u"3.75"_s;
    QTest::newRow("resta a cero") << D(u"1.50"_s) - D(u"1.5"_s) << u"0.00"_s;
    QTest::newRow("resta negativa") << D(u"1"_s) - D(u"2.005"_s) << u"-1.005"_s;
    // Products add the scales: 2.5 at scale 1 times -4 at scale 0 is -10.0, and 19.99 at 2 times
    // 3.500000 at 6 gives 8 decimals.
    QTest::newRow("producto con signo") << D(u"2.5"_s) * D(u"-4"_s) << u"-10.0"_s;
    QTest::newRow("precio por cantidad") << D(u"19.99"_s) * D(u"3.500000"_s) << u"69.96500000"_s;
    // 1.5e-18 exactly, at 19 decimals: rounded half away to 18.
    QTest::newRow("producto de 19 decimales") << D(u"0.000000001"_s) * D(u"0.0000000015"_s)
                                              << u"0.000000000000000002"_s;
    // The negative tie also rounds away from zero, to -2e-18.
    QTest::newRow("producto de 19 decimales negativo") << D(u"-0.000000001"_s) * D(u"0.0000000015"_s)
                                                       << u"-0.000000000000000002"_s;
    QTest::newRow("negacion") << -D(u"3.10"_s) << u"-3.10"_s;
    QTest::newRow("valor absoluto") << D(u"-3.10"_s).Abs() << u"3.10"_s;
    QTest::newRow("a escala mayor") << D(u"3.1"_s).ConEscala(4) << u"3.1000"_s;
    // 3.145 to scale 2 is a tie and goes up to 3.15.
    QTest::newRow("a escala menor redondea") << D(u"3.145"_s).ConEscala(2) << u"3.15"_s;
    // Ten exact additions of 0.1 to a default-constructed total reach 1.0 at scale 1.
    QTest::newRow("suma acumulada") << [] {
        Decimal total;
        for (int i = 0; i < 10; ++i)
            total += D(u"0.1"_s);
        return total;
    }() << u"1.0"_s;
}

void tst_Decimal::aritmetica()
{
    QFETCH(Decimal, resultado);
    QFETCH(QString, esperado);
    QCOMPARE(resultado.Texto(), esperado);
}

// Every row must be an invalid value, never a wrapped number.
void tst_Decimal::desbordamiento_data()
{
    QTest::addColumn<Decimal>("resultado");
    // 10^20 squared is 10^40, above 2^127 - 1 (about 1.7 × 10^38), so the product is invalid.
    const Decimal grande = D(u"100000000000000000000"_s); // 10^20
    const Decimal maximo = Decimal::DesdeMantisa(Maximo, 0);
    const Decimal producto = grande * grande;
    QTest::newRow("10^20 x 10^20") << producto;
    // Invalidity must spread: sum, difference, multiplying by zero, rounding and negation of an
    // invalid value all stay invalid.
    QTest::newRow("el desbordamiento sigue en la suma") << producto + 1;
    QTest::newRow("y en la resta") << Decimal(1) - producto;
    QTest::newRow("y por cero") << producto * Decimal(0);
    QTest::newRow("y redondeado") << producto.Redondear(2);
    QTest::newRow("y negado") << -producto;
    QTest::newRow("suma al maximo") << maximo + Decimal(1);
    QTest::newRow("resta al minimo") << -maximo - Decimal(1);
    // Adding 0.5 first brings maximo to scale 1, multiplying its mantissa by 10, which overflows;
    // ConEscala(1) does the same.
    QTest::newRow("alinear escalas") << maximo + D(u"0.5"_s);
    QTest::newRow("cambiar de escala") << maximo.ConEscala(1);
    QTest::newRow("escala fuera de rango") << Decimal::DesdeMantisa(1, 19);
    // -2^127 fits the 128-bit type but is refused, while -(2^127 - 1) is valid in texto, so valid
    // mantissas run from -(2^127 - 1) to 2^127 - 1.
    QTest::newRow("mantisa minima") << Decimal::DesdeMantisa(-Maximo - 1, 0);
    // Dividing to 2 decimals scales the dividend's mantissa up by 10^2, which overflows for
    // maximo.
    QTest::newRow("dividendo escalado") << maximo.Dividir(Decimal(3), 2);
}

void tst_Decimal::desbordamiento()
{
    QFETCH(Decimal, resultado);
    // An invalid value is neither zero nor negative, so checks on sign or zero never take it for a
    // number.
    QVERIFY(!resultado.Valido());
    QCOMPARE(resultado.Texto(), QString());
    QVERIFY(!resultado.EsCero());
    QVERIFY(!resultado.Negativo());
}

void tst_Decimal::division_data()
{
    QTest::addColumn<QString>("dividendo");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("esperado"); // empty: invalid
    QTest::newRow("10 / 3") << u"10"_s << u"3"_s << 2 << u"3.33"_s;
    QTest::newRow("2 / 3") << u"2"_s << u"3"_s << 2 << u"0.67"_s;
    QTest::newRow("-2 / 3") << u"-2"_s << u"3"_s << 2 << u"-0.67"_s;
    QTest::newRow("2 / -3") << u"2"_s << u"-3"_s << 2 << u"-0.67"_s;
    // 1/8 is 0.125, a tie at 2 decimals, rounded away from zero to 0.13 and -0.13.
    QTest::newRow("empate 1 / 8") << u"1"_s << u"8"_s << 2 << u"0.13"_s;
    QTest::newRow("empate -1 / 8") << u"-1"_s << u"8"_s << 2 << u"-0.13"_s;
    // Scales need not match: 7.5 / 2.50 is exactly 3.
    QTest::newRow("escalas distintas") << u"7.5"_s << u"2.50"_s << 0 << u"3"_s;
    QTest::newRow("mas decimales en el dividendo") << u"100.123456"_s << u"2"_s << 2 << u"50.06"_s;
    QTest::newRow("18 decimales") << u"1"_s << u"3"_s << 18 << u"0.333333333333333333"_s;
    // 100.00 / 0.03 is 3333.333…, cut at 3333.33.
    QTest::newRow("centavos entre centavos") << u"100.00"_s << u"0.03"_s << 2 << u"3333.33"_s;
    // The scaled divisor passes 128 bits: the quotient is below one unit.
    QTest::newRow("divisor enorme, 0.6") << u"60000000000000000000.000000000000000000"_s
                                         << u"100000000000000000000"_s << 0 << u"1"_s;
    QTest::newRow("divisor enorme, -0.6") << u"-60000000000000000000.000000000000000000"_s
                                          << u"100000000000000000000"_s << 0 << u"-1"_s;
    // Rounding still applies when the quotient is below one unit: 0.6 goes to 1, -0.6 to -1, and
    // 0.4 to 0.
    QTest::newRow("divisor enorme, 0.4") << u"40000000000000000000.000000000000000000"_s
                                         << u"100000000000000000000"_s << 0 << u"0"_s;
    // A zero divisor gives an invalid result whatever its scale, and so do more than 18 decimals.
    QTest::newRow("entre cero") << u"1"_s << u"0"_s << 2 << QString();
    QTest::newRow("entre cero con decimales") << u"1"_s << u"0.00"_s << 2 << QString();
    QTest::newRow("decimales fuera de rango") << u"1"_s << u"3"_s << 19 << QString();
}

void tst_Decimal::division()
{
    QFETCH(QString, dividendo);
    QFETCH(QString, divisor);
    QFETCH(int, decimales);
    QFETCH(QString, esperado);
    const Decimal cociente = D(dividendo).Dividir(D(divisor), decimales);
    QCOMPARE(cociente.Texto(), esperado);
    QCOMPARE(cociente.Valido(), !esperado.isEmpty());
}

void tst_Decimal::lecturas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("leido");       // Leer
    QTest::addColumn<QString>("interpretado"); // Interpretar; empty: refused
    // Commas are thousands separators in groups of three, and one dollar sign may sit before or
    // after the minus.
    addValido("miles", u"1,000"_s, u"1000"_s);
    addValido("pesos con miles", u"$1,053.33"_s, u"1053.33"_s);
    addValido("millones", u"1,234,567.5"_s, u"1234567.5"_s);
    addValido("negativo", u"-0.5"_s, u"-0.5"_s);
    addValido("signo y pesos", u"-$5"_s, u"-5"_s);
    addValido("pesos y signo", u"$-5"_s, u"-5"_s);
    addValido("signo mas", u"+7"_s, u"7"_s);
    addValido("blancos alrededor", u" 12.50 "_s, u"12.50"_s);
    // -0 reads as plain 0; the text keeps no negative zero.
    addValido("cero negativo", u"-0"_s, u"0"_s);
    addValido("sin entero", u".5"_s, u"0.5"_s);
    addValido("18 decimales", u"0.123456789012345678"_s, u"0.123456789012345678"_s);
    // 2^127 - 1, the largest mantissa, read at scale 0.
    addValido("el mayor valor", u"170141183460469231731687303715884105727"_s,
              u"170141183460469231731687303715884105727"_s);
    // Leer never refuses: empty, blank or unreadable text becomes 0.
    addInvalido("vacio", u""_s, u"0"_s);
    addInvalido("solo blancos", u"   "_s, u"0"_s);
    addInvalido("letras", u"abc"_s, u"0"_s);
    // Leer understands exponents, while Interpretar refuses them.
    addInvalido("exponente", u"1e3"_s, u"1000"_s);
    addInvalido("exponente negativo", u"1.5e-2"_s, u"0.015"_s);
    addInvalido("exponente sin cifras", u"7e"_s, u"7"_s);
    // The lenient reading stops at the first character it cannot use and keeps what came before:
    // 1.2.3 gives 1.2, and 12 kg gives 12.
    addInvalido("dos puntos", u"1.2.3"_s, u"1.2"_s);
    addInvalido("dos signos", u"--1"_s, u"0"_s);
    addInvalido("solo el signo", u"-"_s, u"0"_s);
    addInvalido("solo el punto", u"."_s, u"0"_s);
    addInvalido("unidad detras", u"12 kg"_s, u"12"_s);
    // Leer drops every comma, so 1,50 becomes 150 rather than 1.5, while Interpretar refuses a
    // misplaced comma.
    addInvalido("coma decimal", u"1,50"_s, u"150"_s);
    addInvalido("grupo largo", u"1,0000"_s, u"10000"_s);
    addInvalido("coma al principio", u",100"_s, u"100"_s);
    addInvalido("dos veces pesos", u"$$5"_s, u"5"_s);
    // Leer rounds a 19th decimal away: the final 785 becomes 79 at 18 decimals.
    addInvalido("19 decimales", u"0.1234567890123456785"_s, u"0.123456789012345679"_s);
    // 2^127, one past the largest mantissa, reads leniently as 0.
    addInvalido("fuera de rango", u"170141183460469231731687303715884105728"_s, u"0"_s);
}

void tst_Decimal::lecturas()
{
    QFETCH(QString, texto);
    QFETCH(QString, leido);
    QFETCH(QString, interpretado);
    const Decimal lectura = Decimal::Leer(texto);
    // Every row, the refused ones included, must give a valid value through Leer.
    QVERIFY(lectura.Valido());
    QCOMPARE(lectura.Texto(), leido);
    const std::optional<Decimal> estricta = Decimal::Interpretar(texto);
    QCOMPARE(estricta.has_value(), !interpretado.isEmpty());
    if (estricta)
        QCOMPARE(estricta->Texto(), interpretado);
}

void tst_Decimal::desdeDouble_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("escala");
    QTest::addColumn<QString>("esperado"); // empty: invalid
    // The double sum is not exactly 0.3, yet it yields 0.30 at scale 2.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 2 << u"0.30"_s;
    // The double nearest 2.675 lies below it; its shortest text does not.
    QTest::newRow("2.675") << 2.675 << 2 << u"2.68"_s;
    QTest::newRow("-2.675") << -2.675 << 2 << u"-2.68"_s;
    // Same case as 2.675: the shortest text of 1.005 rounds up to 1.01.
    QTest::newRow("1.005") << 1.005 << 2 << u"1.01"_s;
    QTest::newRow("1e-7 a 6") << 1e-7 << 6 << u"0.000000"_s;
    // 5e-7 at 6 decimals is a tie and goes away from zero to 0.000001.
    QTest::newRow("5e-7 a 6") << 5e-7 << 6 << u"0.000001"_s;
    QTest::newRow("seis decimales") << 123.456789 << 6 << u"123.456789"_s;
    // Missing decimals are padded with zeros up to the scale.
    QTest::newRow("completa la escala") << 0.075 << 6 << u"0.075000"_s;
    QTest::newRow("exponente grande") << 1e20 << 0 << u"100000000000000000000"_s;
    // Values beyond the mantissa range, NaN, infinities and scales above 18 all give an invalid
    // result.
    QTest::newRow("fuera de rango") << 1e300 << 2 << QString();
    QTest::newRow("no es un numero") << std::numeric_limits<double>::quiet_NaN() << 2 << QString();
    QTest::newRow("infinito") << -std::numeric_limits<double>::infinity() << 2 << QString();
    QTest::newRow("escala fuera de rango") << 1.5 << 19 << QString();
}

void tst_Decimal::desdeDouble()
{
    QFETCH(double, valor);
    QFETCH(int, escala);
    QFETCH(QString, esperado);
    const Decimal d = Decimal::DesdeDouble(valor, escala);
    QCOMPARE(d.Texto(), esperado);
    QCOMPARE(d.Valido(), !esperado.isEmpty());
}

// The shortest text of the double, rounded to the scale: amounts of every
// size and number of decimals, also those a double cannot hold exactly.
void tst_Decimal::desdeDoubleComoSuTexto()
{
    // A fixed seed yields the same 200 000 cases on every run, so a failure can be repeated.
    std::mt19937_64 azar(20261215);
    for (int n = 0; n < 200000; ++n) {
        const int decimales = int(azar() % 10);
        // entero is below 4 × 10^15 and divided by a random power of ten up to 10^15, so
        // magnitudes span many orders.
        const qint64 entero = qint64(azar() % 4000000000000000ULL) / qint64(std::pow(10.0, double(azar() % 16)));
        // For example, entero 123456 with decimales 3 gives 123.456.
        double valor = double(entero) / std::pow(10.0, decimales);
        if (azar() % 2)
            valor = -valor;
        // About one value in fifty moves to the next double up, away from the short decimal it was
        // computed from.
        if (azar() % 50 == 0)
            valor = std::nextafter(valor, 1e300);
        const int escala = int(azar() % 9);
        // Expected result: the shortest text read by Leer, then rounded to the scale by ConEscala.
        const Decimal esperado =
            Decimal::Leer(QString::number(valor, 'g', QLocale::FloatingPointShortest)).ConEscala(escala);
        const Decimal d = Decimal::DesdeDouble(valor, escala);
        // The message prints the double with 17 significant digits so the exact input can be
        // rebuilt.
        if (d.Texto() != esperado.Texto())
            QFAIL(qPrintable(QString::number(valor, 'g', 17) + u" a "_s + QString::number(escala) + u": "_s +
                             d.Texto() + u" en lugar de "_s + esperado.Texto()));
    }
}

void tst_Decimal::texto_data()
{
    QTest::addColumn<Decimal>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("medio centavo") << Decimal::DesdeMantisa(5, 3) << u"0.005"_s;
    QTest::newRow("medio centavo negativo") << Decimal::DesdeMantisa(-5, 3) << u"-0.005"_s;
    QTest::newRow("ceros a la derecha") << Decimal::DesdeMantisa(105330, 2) << u"1053.30"_s;
    QTest::newRow("entero") << Decimal(12) << u"12"_s;
    QTest::newRow("entero negativo") << Decimal(-120) << u"-120"_s;
    QTest::newRow("cero con decimales") << Decimal::DesdeMantisa(0, 2) << u"0.00"_s;
    QTest::newRow("18 decimales") << Decimal::DesdeMantisa(1, 18) << u"0.000000000000000001"_s;
    // The largest mantissa at 18 decimals, with 21 digits left of the point.
    QTest::newRow("el mayor") << Decimal::DesdeMantisa(Maximo, 18) << u"170141183460469231731.687303715884105727"_s;
    QTest::newRow("el menor") << Decimal::DesdeMantisa(-Maximo, 0) << u"-170141183460469231731687303715884105727"_s;
}

void tst_Decimal::texto()
{
    QFETCH(Decimal, valor);
    QFETCH(QString, esperado);
    QCOMPARE(valor.Texto(), esperado);
    // What is written is read back as the same value and scale.
    const std::optional<Decimal> leido = Decimal::Interpretar(esperado);
    QVERIFY(leido);
    // Mantissa and scale are compared directly because == ignores scale, as 1.50 == 1.5 shows in
    // comparaciones.
    QCOMPARE(leido->Mantisa() == valor.Mantisa() && leido->Escala() == valor.Escala(), true);
}

void tst_Decimal::normalizado_data()
{
    QTest::addColumn<Decimal>("valor");
    QTest::addColumn<QString>("esperado");
    // Only trailing zeros after the point go: 4000 at scale 3 becomes 4, while 120 keeps its
    // zeros.
    QTest::newRow("ceros que sobran") << Decimal::DesdeMantisa(4000, 3) << u"4"_s;
    QTest::newRow("uno de dos") << Decimal::DesdeMantisa(250, 2) << u"2.5"_s;
    QTest::newRow("negativo") << Decimal::DesdeMantisa(-100, 3) << u"-0.1"_s;
    QTest::newRow("cero con escala") << Decimal::DesdeMantisa(0, 2) << u"0"_s;
    QTest::newRow("entero con ceros propios") << Decimal(120) << u"120"_s;
    QTest::newRow("sin ceros que quitar") << Decimal::DesdeMantisa(30001, 5) << u"0.30001"_s;
}

void tst_Decimal::normalizado()
{
    QFETCH(Decimal, valor);
    QFETCH(QString, esperado);
    const Decimal normal = valor.Normalizado();
    QCOMPARE(normal.Texto(), esperado);
    // Normalising changes only the scale, never the value.
    QCOMPARE(normal, valor);
}

void tst_Decimal::conversiones_data()
{
    QTest::addColumn<Decimal>("valor");
    QTest::addColumn<double>("doble");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<qint64>("entero");
    // ADouble must equal the double literal of the same text, and Entero truncates toward zero.
    QTest::newRow("2.675") << D(u"2.675"_s) << 2.675 << true << qint64(2);
    QTest::newRow("negativo trunca hacia cero") << D(u"-12.9"_s) << -12.9 << true << qint64(-12);
    QTest::newRow("0.1 exacto") << D(u"0.1"_s) << 0.1 << true << qint64(0);
    // The .99 is dropped before the range check, so this fits; as a double, both sides round to
    // 2^63.
    QTest::newRow("el mayor qint64") << D(u"9223372036854775807.99"_s) << 9223372036854775807.99 << true
                                     << std::numeric_limits<qint64>::max();
    QTest::newRow("el menor qint64") << D(u"-9223372036854775808"_s) << -9223372036854775808.0 << true
                                     << std::numeric_limits<qint64>::min();
    // 2^63 is past qint64, so Entero returns no value.
    QTest::newRow("mas alla de qint64") << D(u"9223372036854775808"_s) << 9223372036854775808.0 << false
                                        << qint64(0);
}

void tst_Decimal::conversiones()
{
    QFETCH(Decimal, valor);
    QFETCH(double, doble);
    QFETCH(bool, cabe);
    QFETCH(qint64, entero);
    QCOMPARE(valor.ADouble(), doble);
    QCOMPARE(valor.Entero().has_value(), cabe);
    if (cabe)
        QCOMPARE(*valor.Entero(), entero);
    // An invalid value converts to NaN and to no integer.
    const Decimal invalido = Decimal::DesdeMantisa(1, 19);
    QVERIFY(std::isnan(invalido.ADouble()));
    QVERIFY(!invalido.Entero());
}

void tst_Decimal::comparaciones_data()
{
    QTest::addColumn<Decimal>("a");
    QTest::addColumn<Decimal>("b");
    QTest::addColumn<int>("orden"); // -1: a < b, 0: equal, 1: a > b
    const Decimal invalido = Decimal::DesdeMantisa(1, 19);
    // Equal values at different scales compare equal.
    QTest::newRow("1.50 y 1.5") << D(u"1.50"_s) << D(u"1.5"_s) << 0;
    QTest::newRow("-1.50 y -1.5") << D(u"-1.50"_s) << D(u"-1.5"_s) << 0;
    QTest::newRow("cero con y sin decimales") << D(u"0.000"_s) << Decimal(0) << 0;
    QTest::newRow("negativos: -2 y -1.5") << D(u"-2"_s) << D(u"-1.5"_s) << -1;
    QTest::newRow("negativos: -0.01 y 0") << D(u"-0.01"_s) << D(u"0"_s) << -1;
    QTest::newRow("negativos: -10.1 y -10.09") << D(u"-10.1"_s) << D(u"-10.09"_s) << -1;
    QTest::newRow("positivos de escala distinta") << D(u"2.675"_s) << D(u"2.68"_s) << -1;
    QTest::newRow("signos distintos") << D(u"-1000000"_s) << D(u"0.000001"_s) << -1;
    // 10^21 at 18 decimals does not fit in 128 bits.
    QTest::newRow("entero enorme y fraccion") << D(u"1000000000000000000000"_s) << D(u"0.000000000000000001"_s)
                                              << 1;
    QTest::newRow("entero enorme negativo y fraccion")
        << D(u"-1000000000000000000000"_s) << D(u"-0.500000000000000000"_s) << -1;
    // An invalid value orders before every valid one, here before -1000000.
    QTest::newRow("invalido antes que todo") << invalido << D(u"-1000000"_s) << -1;
    // Leer accepts 1e38, and times 10 it becomes 10^39, past the range; two invalid values compare
    // equal.
    QTest::newRow("invalidos iguales") << invalido << Decimal(1) * D(u"1e38"_s) * D(u"10"_s) << 0;
}

void tst_Decimal::comparaciones()
{
    QFETCH(Decimal, a);
    QFETCH(Decimal, b);
    QFETCH(int, orden);
    const auto esperado = orden < 0 ? std::strong_ordering::less
                          : orden > 0 ? std::strong_ordering::greater
                                      : std::strong_ordering::equal;
    QVERIFY((a <=> b) == esperado);
    QVERIFY((b <=> a) == (0 <=> (a <=> b))); // the same order seen from the other side
    // == and < must agree with <=> for every row.
    QCOMPARE(a == b, orden == 0);
    QCOMPARE(a < b, orden < 0);
}

KANTELO_PRUEBA(tst_Decimal)
#include "tst_Decimal.moc"
