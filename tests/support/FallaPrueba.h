#pragma once

#include <QString>

// A table that refuses its rows, for the tests of what a save leaves when
// one of its statements fails: every statement of that kind ("INSERT",
// "UPDATE", "DELETE") on the table fails with "falla de prueba" until the
// failure is removed. One failing table at a time.
bool FallarEnTabla(const QString &tabla, const QString &evento);
// Only the rows that meet 'cuando' (a condition on NEW, the same text on
// both engines) fail.
bool FallarEnTabla(const QString &tabla, const QString &evento, const QString &cuando);
bool QuitarFallaEnTabla(const QString &tabla);
