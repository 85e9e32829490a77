/*
 * Spells an amount in Spanish capital words. ConvertirImporteALetra has Centavos round the
 * magnitude to whole cents and reject out-of-range amounts, then splits the integer part into nine
 * digit positions. Palabras walks those positions from hundreds of millions down, choosing words
 * from the tables by each digit and its neighbours. The cents follow as a two-digit fraction over
 * 100, and pesos get a wrapping of their own.
 */
#include "IniciaProyecto.h"

#include <QString>

#include <array>
#include <optional>

namespace IniciaProyecto {

namespace {

using Lista = std::array<const char *, 10>; // indexed by the digit; 0 unused

// Each word carries a leading blank so words join by concatenation; SinBlancoInicial drops it
// where a word follows VEINTI.
constexpr Lista Unidades = {"",       " UN",   " DOS",   " TRES", " CUATRO",
                            " CINCO", " SEIS", " SIETE", " OCHO", " NUEVE"};
constexpr Lista DiezYUnidad = {"",        " ONCE",      " DOCE",       " TRECE",     " CATORCE",
                               " QUINCE", " DIECISEIS", " DIECISIETE", " DIECIOCHO", " DIECINUEVE"};
constexpr Lista Decenas = {"",           "",         " VEINTE",  " TREINTA", " CUARENTA",
                           " CINCUENTA", " SESENTA", " SETENTA", " OCHENTA", " NOVENTA"};
constexpr Lista Centenas = {"",
                            "",
                            " DOSCIENTOS",
                            " TRESCIENTOS",
                            " CUATROCIENTOS",
                            " QUINIENTOS",
                            " SEISCIENTOS",
                            " SETECIENTOS",
                            " OCHOCIENTOS",
                            " NOVECIENTOS"};
constexpr Lista UnidadesDeMillon = {"",
                                    " UN MILLONES",
                                    " DOS MILLONES",
                                    " TRES MILLONES",
                                    " CUATRO MILLONES",
                                    " CINCO MILLONES",
                                    " SEIS MILLONES",
                                    " SIETE MILLONES",
                                    " OCHO MILLONES",
                                    " NUEVE MILLONES"};

// The limit is exclusive: 999,999,999.99 is the largest amount spelt.
constexpr long long LimiteCentavos = 100000000000LL; // 1,000,000,000.00

// The amount in whole cents, rounded half away from zero from its exact
// value (1.005 gives 101 cents); nothing when it is invalid or has more
// integer digits than the words cover.
std::optional<long long> Centavos(const Decimal &importe)
{
    // The sign is dropped: -5 spells like 5.
    const Decimal centavos = importe.Abs().ConEscala(2);
    if (!centavos.Valido() || centavos.Mantisa() >= LimiteCentavos)
        return std::nullopt;
    return static_cast<long long>(centavos.Mantisa());
}

QString SinBlancoInicial(const char *palabra)
{
    return QString::fromLatin1(palabra).mid(1);
}

// The words of the nine integer digits, d[1] the hundreds of millions and
// d[9] the units.
QString Palabras(const std::array<int, 10> &d)
{
    QString t;
    // Both following digits zero decides CIEN against CIENTO and whether the group name follows
    // the hundreds: 100,000 gives " CIEN MIL".
    const auto ambos0 = [&d](int p) { return d[p + 1] == 0 && d[p + 2] == 0; };
    for (int p = 1; p <= 9; ++p) {
        const int n = d[p];
        if (n == 0)
            continue;
        switch (p) {
        case 1: // hundreds of millions
            if (n == 1)
                t += ambos0(p) ? QStringLiteral("CIEN MILLONES") : QStringLiteral("CIENTO");
            else
                t += QLatin1String(Centenas[n]) + (ambos0(p) ? QStringLiteral(" MILLONES") : QString());
            break;
        case 2:   // tens of millions
        case 5:   // tens of thousands
        case 8: { // tens
            const QString grupo = p == 2   ? QStringLiteral(" MILLONES")
                                  : p == 5 ? QStringLiteral(" MIL")
                                           : QString();
            const int siguiente = d[p + 1];
            // 15 gives " QUINCE" and skips the units position; 10 gives " DIEZ".
            if (n == 1) {
                if (siguiente == 0) {
                    t += QStringLiteral(" DIEZ") + grupo;
                } else {
                    t += QLatin1String(DiezYUnidad[siguiente]) + grupo;
                    ++p; // the units were spelt with the tens
                }
            } else if (n == 2 && siguiente != 0) {
                t += QStringLiteral(" VEINTI");
            } else {
                // 35 gives " TREINTA" here and " Y CINCO" at the units; 30 takes the group name
                // directly.
                t += QLatin1String(Decenas[n]);
                if (siguiente == 0)
                    t += grupo;
                else if (p == 2)
                    t += QStringLiteral(" Y"); // the units of millions add no " Y" of their own
            }
            break;
        }
        case 3: // units of millions
            if (n == 1 && d[1] == 0 && d[2] == 0)
                t += QStringLiteral("UN MILLON");
            else if (d[2] == 2)
                t += SinBlancoInicial(UnidadesDeMillon[n]);
            else
                t += QLatin1String(UnidadesDeMillon[n]);
            break;
        case 4:   // hundreds of thousands
        case 7: { // hundreds
            const QString grupo = p == 4 ? QStringLiteral(" MIL") : QString();
            if (n == 1)
                t += ambos0(p) ? QString(QStringLiteral(" CIEN") + grupo) : QStringLiteral(" CIENTO");
            else
                t += QLatin1String(Centenas[n]) + (ambos0(p) ? grupo : QString());
            break;
        }
        case 6:   // units of thousands
        case 9: { // units
            const QString grupo = p == 6 ? QStringLiteral(" MIL") : QString();
            const int decena = d[p - 1];
            // A ten digit of 1 with nonzero units never reaches this point, because the tens case
            // skipped it.
            if (decena == 2)
                t += SinBlancoInicial(Unidades[n]) + grupo;
            else if (decena == 0)
                t += QLatin1String(Unidades[n]) + grupo;
            else
                t += QStringLiteral(" Y") + QLatin1String(Unidades[n]) + grupo;
            break;
        }
        }
    }
    return t;
}

} // namespace

QString ConvertirImporteALetra(const Decimal &importe, const QString &moneda)
{
    const std::optional<long long> centavos = Centavos(importe);
    if (!centavos)
        return {};
    // digitos[1] to digitos[9] hold the integer part; the limit keeps it within nine digits.
    std::array<int, 10> digitos{};
    long long enteros = *centavos / 100;
    for (int p = 9; p >= 1; --p, enteros /= 10)
        digitos[p] = int(enteros % 10);
    const QString palabras = Palabras(digitos);
    // The cents always take two digits: 5 cents give "05/100".
    const QString fraccion = QStringLiteral("%1/100").arg(*centavos % 100, 2, 10, QLatin1Char('0'));
    const QString divisa = moneda.trimmed().toUpper();
    // 1234.50 with "pesos" gives "( UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)"; an
    // amount under one spells no words.
    if (divisa == QLatin1String("PESOS"))
        return u'(' + palabras + QStringLiteral(" PESOS ") + fraccion + QStringLiteral(" M.N.)");
    // Other currencies end with their name trimmed and uppercased.
    return palabras + u' ' + fraccion + u' ' + divisa;
}

} // namespace IniciaProyecto
