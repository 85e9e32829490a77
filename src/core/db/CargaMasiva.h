#pragma once

#include "core/base/ErrorBD.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Many rows into one table in as few round trips as each engine allows,
// bound as Consulta binds them (a null text as "", NUL characters left
// out): SQLite through one statement of its own prepared once and reused
// row after row, without a QSqlQuery's lists of values; PostgreSQL a
// thousand rows a statement. The caller holds the transaction.
namespace CargaMasiva {

// The value of a row's column, both counted from 0.
using Valor = std::function<QVariant(qsizetype fila, qsizetype columna)>;

// False with the reason in 'error' at the first row refused; the rows
// before it stay in the caller's transaction.
bool Insertar(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas, qsizetype filas,
              const Valor &valor, ErrorBD &error);

} // namespace CargaMasiva
