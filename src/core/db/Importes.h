#pragma once

#include "core/base/Decimal.h"

#include <QVariant>

// Money and quantities between the database and Decimal, in ModEstandar like
// the rest of the connection's helpers. The one place that reads them from a
// query; sums are then made over Decimal (never SQL SUM over SQLite's REAL),
// Decimal::Redondear rounds and Formato (core/base) shows.
namespace ModEstandar {

// A money or quantity column as read, rounded half away from zero to the
// column's scale 'escala' (exactly that many decimals):
// - text, which PostgreSQL's numeric is when the query ran with
//   Consulta::NumerosExactos(): read exactly;
// - a double (SQLite keeps decimal columns as REAL, and numeric without
//   NumerosExactos): through its shortest round-trip text, so 2.675 stays
//   2.675;
// - an integer (SQLite stores a whole value as one): exactly.
// NULL, as an absent amount the old screens showed as 0, gives 0 at the
// scale. A value that is no number (a text such as "abc") or does not fit
// gives an invalid Decimal.
Decimal LeerImporte(const QVariant &valor, int escala);

// What to bind for an amount: its plain text ("1053.30"), which PostgreSQL's
// numeric takes exactly and SQLite converts to a number in a decimal
// column. An invalid value binds NULL: check Valido() before saving.
QVariant ValorSql(const Decimal &valor);

} // namespace ModEstandar
