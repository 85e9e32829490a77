#pragma once

#include <QString>

class BaseDePrueba;

// What the maintenance tests that drop, restore or rewrite the database
// share.

// VARSIS holds one row: ANTERIOR, AAA010101AAA.
bool VarsisAnterior();

// After a test that closed or dropped the database: the main connection
// open again (on the server itself for PostgreSQL, whose database may be
// gone), so the base can clean up after it.
void ReabrirParaLimpiar(const BaseDePrueba &base);
