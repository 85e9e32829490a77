#pragma once

#include "core/base/ErrorBD.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

// A statement with its values bound, run forward-only. A failure on the main
// connection becomes that connection's error list, which the error window
// shows.
class Consulta {
public:
    explicit Consulta(const QString &sql);
    Consulta(const QSqlDatabase &db, const QString &sql);
    ~Consulta();
    Consulta(const Consulta &) = delete;
    Consulta &operator=(const Consulta &) = delete;

    // Another statement in place of this one, with no value bound yet: for
    // a routine that writes the statement a caller's Consulta then runs.
    Consulta &Cambiar(const QString &sql);

    // Binds the next positional "?" value.
    Consulta &operator<<(const QVariant &valor);
    // Binds a named ":NOMBRE" value.
    Consulta &Enlazar(const QString &marcador, const QVariant &valor);

    // Numbers arrive exactly: PostgreSQL's numeric as its text instead of a
    // double. Money and quantity queries ask for it before Ejecutar and read
    // the columns with ModEstandar::LeerImporte (core/db/Importes.h).
    Consulta &NumerosExactos();

    // The statement stays prepared for its next run on the embedded engine's
    // main connection: a save runs the same statements for every document.
    // Only for statements whose values and rows hold no secret, since a kept
    // statement holds its last values until it runs again.
    Consulta &Reutilizable();

    [[nodiscard]] bool Ejecutar();
    // The statement once per row of positional values, prepared once (a
    // catalog's rows, a document's lines); stops at the first failure,
    // reported as Ejecutar reports it.
    [[nodiscard]] bool EjecutarFilas(const QList<QVariantList> &filas);
    bool Siguiente() { return m_activa->next(); }
    // A column of the current row. A date and time that PostgreSQL's driver
    // could not place on the workstation's clock (an hour a change to summer
    // time skipped there) comes back as the text stored, as SQLite gives
    // every date, for ModEstandar::LeerFecha (core/db/Fechas.h) to read.
    QVariant Valor(int columna) const
    {
        const QVariant v = m_activa->value(columna);
        return FechaPerdida(v) ? TextoGuardado(v, columna) : v;
    }
    QVariant Valor(const QString &columna) const
    {
        const QVariant v = m_activa->value(columna);
        return FechaPerdida(v) ? TextoGuardado(v, m_activa->record().indexOf(columna)) : v;
    }
    const ErrorBD &Error() const { return m_error; }
    // The statement's failure into a caller's out-parameter (none when
    // nullptr); false, for the caller to return.
    bool Fallo(ErrorBD *destino) const
    {
        Anotar(destino, m_error);
        return false;
    }
    QSqlQuery &query() { return *m_activa; }

    // Drops the kept statements, as a connection about to go away needs.
    static void OlvidarSentencias();

    struct Sentencia;

private:
    static bool FechaPerdida(const QVariant &v)
    {
        return v.typeId() == QMetaType::QDateTime && !v.isNull() && !v.toDateTime().isValid();
    }
    QVariant TextoGuardado(const QVariant &leido, int columna) const;
    bool TransaccionTerminada();
    bool SinConexion();
    bool Fallar();
    void AnotarError(const ErrorBD &error);
    bool Preparar();

    QSqlDatabase m_db;
    QSqlQuery m_q;
    QString m_sql;
    ErrorBD m_error;
    QVariantList m_posicionales;
    QList<QPair<QString, QVariant>> m_nombrados;
    bool m_reutilizable = false;
    QSql::NumericalPrecisionPolicy m_politica;
    std::shared_ptr<Sentencia> m_sentencia; // the kept statement in use, if any
    QSqlQuery *m_activa = &m_q;             // m_q, or the kept statement's
};
