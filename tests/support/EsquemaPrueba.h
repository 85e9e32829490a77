#pragma once

#include "BaseDePrueba.h"

#include "core/db/EsquemaInicial.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What the schema tests share: the main connection (the statements on it
// are in BaseDePrueba.h), and the tables and columns read back in forms that
// compare alike on both engines, so one expected list serves SQLite and
// PostgreSQL.

QSqlDatabase Principal();

// Creates the table with the statements the schema steps send for it, so it
// is declared as a step would have declared it.
bool CrearTablaDePrueba(const DefTabla &tabla);

bool HayTabla(const QString &tabla);
bool HayColumna(const QString &tabla, const QString &columna);

// Columns as the column probe reads them: "NAME type", the type lower case
// with its arguments and without blanks ("VALOR decimal(18,6)"); an
// unbounded length reads "(max)" however the engine keeps it.

// One column in that form; empty when the column is missing.
QString ColumnaDe(const QString &tabla, const QString &columna);
// The columns of a table in their order; empty when the table is missing or
// cannot be read (the reason is logged).
QStringList ColumnasDe(const QString &tabla);
// "Name type; Name type; ..." as the schema lists a table, in the same form.
QStringList Esperadas(const QString &lista);

// The same two with " NOT NULL" after each column the engine keeps as not
// null, and after each expected column declared so: for tables whose keys
// must keep their nullability.
QStringList ColumnasConNotNullDe(const QString &tabla);
QStringList EsperadasConNotNull(const QString &lista);

// The declared type as the engine stores it and not as the probe reads it:
// "name type" in lower case without blanks, the type from the table's
// definition on SQLite and from the column's comment on PostgreSQL. A table
// made by other means than the schema's statements shows there.
QStringList ColumnasDeclaradasDe(const QString &tabla);
QStringList EsperadasDeclaradas(const QString &lista);

// The probe's type of one column in lower case without blanks
// ("decimal(19,6)", "varchar(max)"); empty when the column is missing.
QString TipoDe(const QString &tabla, const QString &columna);
// For each "TABLA.COLUMNA", or "TABLA.COLUMNA=expected type", the
// "TABLA.COLUMNA=type" TipoDe reads: a list of expectations compares whole.
QStringList Tipos(const QStringList &columnas);

// Columns that share one expected type in every table of a group.
struct TipoEsperado {
    QStringList tablas;
    QStringList columnas;
    QString tipo;
};
// "TABLA.COLUMNA=type" for each table and column of each group, in order,
// ready for QCOMPARE(Tipos(lista), lista).
QStringList TiposEsperados(const QList<TipoEsperado> &grupos);
