#pragma once

#include "core/base/ErrorBD.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A statement with its values bound, run forward-only. A failure on the main
// connection becomes that connection's error list, which the error window
// shows.
class Consulta {
public:
    explicit Consulta(const QString &sql);
    Consulta(const QSqlDatabase &db, const QString &sql);

    // Binds the next positional "?" value.
    Consulta &operator<<(const QVariant &valor);
    // Binds a named ":NOMBRE" value.
    Consulta &Enlazar(const QString &marcador, const QVariant &valor);

    // Numbers arrive exactly: PostgreSQL's numeric as its text instead of a
    // double. Money and quantity queries ask for it before Ejecutar and read
    // the columns with ModEstandar::LeerImporte (core/db/Importes.h).
    Consulta &NumerosExactos();

    [[nodiscard]] bool Ejecutar();
    // The statement once per row of positional values, prepared once (a
    // catalog's rows, a document's lines); stops at the first failure,
    // reported as Ejecutar reports it.
    [[nodiscard]] bool EjecutarFilas(const QList<QVariantList> &filas);
    bool Siguiente() { return m_q.next(); }
    QVariant Valor(int columna) const { return m_q.value(columna); }
    QVariant Valor(const QString &columna) const { return m_q.value(columna); }
    const ErrorBD &Error() const { return m_error; }
    QSqlQuery &query() { return m_q; }

private:
    bool TransaccionTerminada();
    bool Fallar();

    QSqlDatabase m_db;
    QSqlQuery m_q;
    QString m_sql;
    ErrorBD m_error;
    QVariantList m_posicionales;
    QList<QPair<QString, QVariant>> m_nombrados;
};
