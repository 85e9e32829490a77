#pragma once

#include "core/base/Decimal.h"
#include "doclines/LineaGuardada.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The values an invoice's save binds from what the window captured, for all
// its steps alike. Amounts are rounded to their columns' decimals before
// they are bound, so both engines store the same: the headers' totals to
// their money columns', a line's to its table's (core/db/EscalasColumnas.h).
namespace ModFacturacion {

inline constexpr int EscalaDinero = 4; // the headers' money columns

// The digits a text starts with, blanks around it ignored; none when it
// starts with no digit.
std::optional<qint32> NumeroInicial(const QString &texto);

// A grid amount: the cell trimmed, its commas removed, its leading number.
Decimal LeerCelda(const QStringList &linea, int columna);
// The grid line's quantity, price, discount and amount as the line table
// 'tabla' keeps them: the amount is made from the quantity and the price so
// kept, whatever its own cell shows.
ModMSFlexGrid::LineaGuardada LineaDeCeldas(const QStringList &linea, const QString &tabla);
// Another amount of the line (its tax percentage, its cost) as the column
// keeps it.
Decimal CeldaEnColumna(const QStringList &linea, int columna, const QString &tabla, const QString &nombre);

// An amount of the boxes, for a money column.
QVariant DineroSql(const Decimal &valor);

// A box's text as a text column takes it: never NULL.
QVariant TextoColumna(const QString &texto);
// Composed rows hold their amounts as exact Decimal values: bound, each
// amount becomes its exact text; as a row read back holds them, each loses
// its trailing zero decimals.
QVariantList Enlazables(QVariantList valores);
QVariantList Leidos(QVariantList valores);

} // namespace ModFacturacion
