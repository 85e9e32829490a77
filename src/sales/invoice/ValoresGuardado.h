#pragma once

#include "core/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The values an invoice's save binds from what the window captured, for all
// its steps alike. Amounts are rounded to their columns' decimals before
// they are bound, so both engines store the same.
namespace ModFacturacion {

inline constexpr int EscalaDinero = 4;   // money columns
inline constexpr int EscalaCantidad = 5; // quantities and stock, decimal(18, 5)

// The digits a text starts with, blanks around it ignored; none when it
// starts with no digit.
std::optional<qint32> NumeroInicial(const QString &texto);

// A grid amount: the cell trimmed, its commas removed, its leading number.
QVariant ImporteCelda(const QStringList &linea, int columna, int escala = EscalaDinero);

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
