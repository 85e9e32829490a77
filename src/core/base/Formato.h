#pragma once

#include "Decimal.h"

#include <QDateTime>
#include <QString>

// The one formatter of numbers, dates and times for grids, boxes, printouts,
// original strings and XML. Locale-free: the same text on every machine.
// Add a missing pattern here; never format money a second way.
// This is the one place money is shown: reading it from a column is
// core/db's money reading, adding and rounding it is Decimal's.
//
// Numbers: digit placeholders 0 and #, grouping ",", the point ".", literal
// text and symbols ("$", "€", blanks, quoted text), sections
// "positive;negative;zero", optional trailing digits ("0.00##"); the value
// is rounded half away from zero from its exact decimal. An empty pattern
// gives Decimal::Texto(). An invalid value gives an empty text.
QString Formato(const Decimal &valor, const QString &patron);

// A number turned into text without a pattern, the way the old programs'
// default conversion wrote it: at most 15 significant digits, no grouping,
// no trailing zeros, and exponent form for very small and very large
// values ("1E-06", "1.5E+15"). An invalid value gives an empty text.
QString TextoNumero(const Decimal &valor);

// Dates and times: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss,
// AM/PM and am/pm (12-hour clock), "mm" read as minutes right after an hour
// part or right before a seconds part; Spanish month and day names from a
// fixed table; other characters as they are ("T", "/", "-", ":", blanks).
// Letter case of the codes does not matter ("yyyy-MM-ddTHH:mm:ss" works
// too), except that "MMM"/"mmm" is the month name either way.
QString Formato(const QDateTime &valor, const QString &patron);
QString Formato(const QDate &valor, const QString &patron);
