#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates between the database and the lists, in ModEstandar like the rest of
// the connection's helpers.
namespace ModEstandar {

// A date or date-time column as either engine gives it back: PostgreSQL a
// QDateTime or QDate, SQLite the text a save stored ("2026-12-16 10:30:00",
// or with a "T"; fractions of a second ignored). Invalid for NULL or a text
// that is no date.
QDateTime LeerFecha(const QVariant &valor);

// The same date as the lists show it ("16/12/2026 10:30:00"): NULL is
// empty, a text that is no date is shown as stored, trimmed.
QString TextoFechaLista(const QVariant &valor);

} // namespace ModEstandar
