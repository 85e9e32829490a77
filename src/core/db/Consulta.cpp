#include "Consulta.h"

#include "Conexion.h"
#include "Transaccion.h"

#include <QSqlError>

Consulta::Consulta(const QString &sql) : Consulta(ModEstandar::ConexionPrincipal(), sql) {}

Consulta::Consulta(const QSqlDatabase &db, const QString &sql) : m_db(db), m_q(db), m_sql(sql)
{
    m_q.setForwardOnly(true);
}

namespace {

// Qt binds a null QString as NULL; text values of the program are never
// NULL unless a null QVariant says so.
QVariant NoNulo(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QString && valor.toString().isNull())
        return QVariant(QStringLiteral(""));
    return valor;
}

} // namespace

Consulta &Consulta::operator<<(const QVariant &valor)
{
    m_posicionales.append(NoNulo(valor));
    return *this;
}

Consulta &Consulta::Enlazar(const QString &marcador, const QVariant &valor)
{
    m_nombrados.append({marcador, NoNulo(valor)});
    return *this;
}

Consulta &Consulta::NumerosExactos()
{
    m_q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return *this;
}

bool Consulta::Ejecutar()
{
    if (TransaccionTerminada())
        return false;
    // Statements without values run as they are: PostgreSQL cannot prepare
    // DDL and other utility statements.
    bool ok = false;
    if (m_posicionales.isEmpty() && m_nombrados.isEmpty()) {
        ok = m_q.exec(m_sql);
    } else if (m_q.prepare(m_sql)) {
        for (const QVariant &valor : std::as_const(m_posicionales))
            m_q.addBindValue(valor);
        for (const auto &[marcador, valor] : std::as_const(m_nombrados))
            m_q.bindValue(marcador, valor);
        ok = m_q.exec();
    }
    if (ok) {
        m_error = ErrorBD();
        return true;
    }
    return Fallar();
}

bool Consulta::EjecutarFilas(const QList<QVariantList> &filas)
{
    if (TransaccionTerminada())
        return false;
    if (!m_q.prepare(m_sql))
        return Fallar();
    for (const QVariantList &fila : filas) {
        for (const QVariant &valor : fila)
            m_q.addBindValue(valor);
        if (!m_q.exec())
            return Fallar();
    }
    m_error = ErrorBD();
    return true;
}

// A rolled-back save refuses every further statement of its connection.
bool Consulta::TransaccionTerminada()
{
    if (!Transaccion::Terminada(m_db))
        return false;
    m_error = Transaccion::ErrorTerminada(m_sql);
    if (m_db.connectionName() == ModEstandar::NombreConexionPrincipal)
        ModEstandar::ErroresConexion() = m_error;
    return true;
}

bool Consulta::Fallar()
{
    const QSqlError error = m_q.lastError().isValid() ? m_q.lastError() : m_db.lastError();
    m_error = ErrorBD::Desde(error.isValid() ? error
                                             : QSqlError(QStringLiteral("La conexión no está abierta"), {},
                                                         QSqlError::ConnectionError),
                             m_db.driverName(), m_sql);
    if (m_db.connectionName() == ModEstandar::NombreConexionPrincipal)
        ModEstandar::ErroresConexion() = m_error;
    Transaccion::AnotarFallo(m_db);
    return false;
}
