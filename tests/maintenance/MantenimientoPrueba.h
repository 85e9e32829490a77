#pragma once

#include <QString>
#include <QStringList>

class BaseDePrueba;

// What the maintenance tests that drop, restore or rewrite the database
// share.

// VARSIS holds one row: ANTERIOR, AAA010101AAA.
bool VarsisAnterior();

// After a test that closed or dropped the database: the main connection
// open again (on the server itself for PostgreSQL, whose database may be
// gone), so the base can clean up after it.
void ReabrirParaLimpiar(const BaseDePrueba &base);

// A parent database beside the test's own (named after it, in
// ModEmpresas::BasePadre), with its VARSIS (PRINCIPAL) and EMPRESAS:
// PRINCIPAL of the parent, EMPRESA UNO of the test's own database, EMPRESA
// DOS of OTRA (which does not exist). QuitarPadre drops it.
bool CrearPadre(const BaseDePrueba &base);
void QuitarPadre(const BaseDePrueba &base);
// What a statement on the parent gives, each row "a|b|…", in order.
QStringList EnPadre(const QString &sql);
