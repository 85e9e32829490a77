#pragma once

#include "Decimal.h"

#include <QString>

namespace IniciaProyecto {

// An amount in Spanish words, in capitals, as invoices print it: the whole
// units in words, then the cents over 100. With the currency "PESOS" (any
// case, blanks around it ignored) the text reads "( UN MIL QUINIENTOS PESOS
// 00/100 M.N.)"; with any other currency " VEINTE 00/100 USD". The sign is
// dropped and the exact amount is rounded to the cent, a half cent upwards.
// Amounts from 1,000,000,000 up (past the nine digits the words cover) and
// an invalid amount give an empty text.
QString ConvertirImporteALetra(const Decimal &importe, const QString &moneda);

} // namespace IniciaProyecto
