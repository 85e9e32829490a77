#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates between the database and the lists, in ModEstandar like the rest of
// the connection's helpers.
namespace ModEstandar {

// A date or date-time column as either engine gives it back (PostgreSQL a
// QDateTime or QDate, SQLite the text a save stored: "2026-12-16 10:30:00",
// or with a "T"; fractions of a second ignored), as the wall clock it holds:
// the same date and time in Qt::UTC, which no zone rule moves. A stored
// time is never read through the workstation's zone, where an hour a change
// to summer time skipped does not exist. Invalid for NULL or a text that is
// no date. For printing and date arithmetic, never to be bound again.
QDateTime LeerFecha(const QVariant &valor);

// The same date as the lists show it ("16/12/2026 10:30:00"): NULL is
// empty, a text that is no date is shown as stored, trimmed. Every grid
// shows its dates through here.
QString TextoFechaLista(const QVariant &valor);

// The day alone, for the list columns that show no time ("16/12/2026"),
// with the same reading, NULL and fallback.
QString TextoDiaLista(const QVariant &valor);

} // namespace ModEstandar
