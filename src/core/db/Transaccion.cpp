#include "Transaccion.h"

#include "Dialecto.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct Estado {
    int profundidad = 0;
    quint64 generacion = 0; // changes whenever the open transaction ends
    bool fallida = false;   // a statement of the open save failed
};

QHash<QString, Estado> &Estados()
{
    static QHash<QString, Estado> estados;
    return estados;
}

void Publicar(const QSqlDatabase &db)
{
    if (db.connectionName() == ModEstandar::NombreConexionPrincipal)
        ModEstandar::TransaccionAbierta = Estados().value(db.connectionName()).profundidad;
}

bool Ejecutar(const QSqlDatabase &db, const QString &sql, ErrorBD &error, bool anotar = true)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    error = ErrorBD::Desde(q.lastError(), db.driverName(), sql);
    if (anotar && db.connectionName() == ModEstandar::NombreConexionPrincipal)
        ModEstandar::ErroresConexion() = error;
    return false;
}

} // namespace

Transaccion::Transaccion(const QSqlDatabase &db) : m_db(db)
{
    Estado &estado = Estados()[m_db.connectionName()];
    if (estado.profundidad > 0) {
        m_externa = true;
        ++estado.profundidad;
        m_generacion = estado.generacion;
        m_valida = true;
    } else if (Ejecutar(m_db, Dialecto::De(m_db).SentenciaIniciarTransaccion(), m_error)) {
        estado.profundidad = 1;
        estado.fallida = false;
        m_generacion = estado.generacion;
        m_valida = true;
    }
    Publicar(m_db);
}

Transaccion::~Transaccion()
{
    if (m_valida && !m_terminada)
        Deshacer();
}

bool Transaccion::Confirmar()
{
    if (!m_valida || m_terminada)
        return false;
    m_terminada = true;
    Estado &estado = Estados()[m_db.connectionName()];
    if (estado.generacion != m_generacion)
        return false; // someone rolled the whole transaction back meanwhile
    if (m_externa) {
        --estado.profundidad;
        Publicar(m_db);
        return true;
    }
    // A save with a failed statement is not half kept: PostgreSQL has
    // already given it up, and SQLite must not keep the rest of it.
    const bool ok = !estado.fallida && Ejecutar(m_db, QStringLiteral("COMMIT"), m_error);
    if (!ok) {
        ErrorBD ignorado;
        Ejecutar(m_db, QStringLiteral("ROLLBACK"), ignorado, false);
    }
    estado.profundidad = 0;
    ++estado.generacion;
    Publicar(m_db);
    return ok;
}

void Transaccion::Deshacer()
{
    if (!m_valida || m_terminada)
        return;
    m_terminada = true;
    Estado &estado = Estados()[m_db.connectionName()];
    if (estado.generacion != m_generacion)
        return;
    // An inner guard that gives up dooms the whole save.
    DeshacerAbierta(m_db);
}

void Transaccion::DeshacerAbierta(const QSqlDatabase &db)
{
    Estado &estado = Estados()[db.connectionName()];
    if (estado.profundidad > 0) {
        ErrorBD ignorado;
        // A rollback on a link that is already broken fails; the server
        // discards the transaction itself, so the failure changes nothing
        // and the error list keeps the failure that mattered.
        Ejecutar(db, QStringLiteral("ROLLBACK"), ignorado, false);
    }
    estado.profundidad = 0;
    estado.fallida = false;
    ++estado.generacion;
    Publicar(db);
}

void Transaccion::AnotarFallo(const QSqlDatabase &db)
{
    auto it = Estados().find(db.connectionName());
    if (it != Estados().end() && it->profundidad > 0)
        it->fallida = true;
}

int Transaccion::Profundidad(const QSqlDatabase &db)
{
    return Estados().value(db.connectionName()).profundidad;
}
