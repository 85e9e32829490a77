#pragma once

#include "core/base/Decimal.h"

#include <QList>
#include <QString>

#include <optional>

// The decimals each amount column that the document saves write keeps once
// the schema steps have run, in one table: a value is stored with the
// decimals of its own column, never with those of another (a line's price
// with the six of the line tables, not the four of the headers' money).
// Reading and binding stay Importes.h's.
namespace ModEstandar {

struct EscalaColumna {
    QString tabla;
    QString columna;
    int escala = 0;
};

// Every column listed: the lines of invoices, notes and quotes, the
// tickets' lines, the tax rows, and the stock and its movements.
const QList<EscalaColumna> &EscalasColumnas();

// The decimals the column keeps; none for a column the table does not list.
std::optional<int> EscalaDeColumna(const QString &tabla, const QString &columna);

// The value as the column keeps it: rounded half away from zero to the
// column's scale, with exactly that many decimals. A column the table does
// not list gives an invalid value, which binds NULL.
Decimal EnColumna(const QString &tabla, const QString &columna, const Decimal &valor);

} // namespace ModEstandar
