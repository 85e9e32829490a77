#pragma once

#include "core/base/ErrorBD.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <string_view>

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

// A value bound as it is, without a QVariant: a catalog import binds
// millions. Its text is UTF-8 without NUL characters and outlives the call.
struct Crudo {
    enum class Tipo : quint8 { Nulo, Entero, Texto };
    Tipo tipo = Tipo::Nulo;
    qint64 entero = 0;
    std::string_view texto;
};
using ValorCrudo = std::function<Crudo(qsizetype fila, qsizetype columna)>;

// SQLite only: each row inserted unless the table already holds one whose
// 'llave' columns (positions in columnas) equal the row's as the table's
// columns compare them, the rows this call wrote included, so of repeated
// rows the first is kept; *insertados counts the rows written. Nothing when
// the connection is no SQLite one reachable this way, when no index serves
// the key's lookup, or when a key value is NULL (a NULL equals no stored key, yet repeated rows with it are one
// row to a grouping statement): the caller then takes its own path. False
// with the reason in 'error' at the first row refused; the rows before it
// stay in the caller's transaction.
std::optional<bool> InsertarNuevos(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas,
                                   const QList<qsizetype> &llave, qsizetype filas, const ValorCrudo &valor,
                                   qint32 *insertados, ErrorBD &error);
// PostgreSQL only: the rows into the table by COPY on the driver's own
// connection, the values sent as text (a round trip for all of them).
// Nothing when the connection is no PostgreSQL one reachable this way.
// False with the server's reason in 'error'; the caller's transaction is
// then spoilt and must be undone.
std::optional<bool> Copiar(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas, qsizetype filas,
                           const ValorCrudo &valor, ErrorBD &error);

// The table's statistics gathered now, once a bulk write has filled or
// replaced it, so that the first search after it is planned for the rows it
// holds. Inside the caller's transaction: they are kept with the rows.
// False with the reason in 'error'.
bool Estadisticas(const QSqlDatabase &db, const QString &tabla, ErrorBD &error);

// The lookup InsertarNuevos runs before each row, bound with its key.
QString SentenciaBusqueda(const QString &tabla, const QStringList &columnas, const QList<qsizetype> &llave);

} // namespace CargaMasiva
