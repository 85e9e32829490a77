#pragma once

#include <QString>
#include <QStringList>

// The text of the statements that write one row by column list, with a "?"
// for each value, bound in the columns' order. Table and column names come
// from the callers' own lists, never from what a user typed.
namespace Sentencias {

// "INSERT INTO tabla (a, b) VALUES (?, ?)"
QString Insertar(const QString &tabla, const QStringList &columnas);
// "UPDATE tabla SET a = ?, b = ?"; the caller adds its WHERE.
QString Actualizar(const QString &tabla, const QStringList &columnas);

} // namespace Sentencias
