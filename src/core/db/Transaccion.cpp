#include "Transaccion.h"

#include "Consulta.h"
#include "Dialecto.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

const QString Transaccion::TextoTerminada =
    QStringLiteral("La transacción de esta operación ya terminó; la operación no se guardó");

namespace {

struct Estado {
    int profundidad = 0;    // guards of the open transaction that have not ended
    int vivas = 0;          // guards alive on the connection
    int puntos = 0;         // savepoints open, which names the next one
    int aparte = 0;         // FueraDelGuardado scopes alive
    quint64 generacion = 0; // changes whenever the open transaction ends
    bool fallida = false;   // a statement of the open save failed
    bool terminada = false; // rolled back while guards were alive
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
    if (db.isOpen() && q.exec(sql))
        return true;
    // A connection that is not open refuses without an error of its own.
    error = db.isOpen() && q.lastError().isValid() ? ErrorBD::Desde(q.lastError(), db.driverName(), sql)
                                                   : ModEstandar::ErrorSinConexion(db, sql);
    if (anotar && db.connectionName() == ModEstandar::NombreConexionPrincipal)
        ModEstandar::ErroresConexion() = error;
    return false;
}

void Terminar(Estado &estado, bool conGuardasVivas)
{
    estado.profundidad = 0;
    estado.puntos = 0;
    estado.fallida = false;
    ++estado.generacion;
    if (conGuardasVivas && estado.vivas > 0)
        estado.terminada = true;
}

} // namespace

Transaccion::Transaccion(const QSqlDatabase &db, Anidada anidada) : m_db(db)
{
    Estado &estado = Estados()[m_db.connectionName()];
    ++estado.vivas;
    if (estado.terminada) {
        m_error = ErrorTerminada();
    } else if (estado.profundidad > 0) {
        if (anidada == Anidada::PuntoGuardado) {
            const QString punto = QStringLiteral("kantelo_%1").arg(estado.puntos + 1);
            if (!Ejecutar(m_db, QStringLiteral("SAVEPOINT ") + punto, m_error)) {
                Publicar(m_db);
                return;
            }
            ++estado.puntos;
            m_punto = punto;
            m_fallidaAntes = estado.fallida;
        }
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
    Estado &estado = Estados()[m_db.connectionName()];
    if (--estado.vivas <= 0) {
        estado.vivas = 0;
        estado.terminada = false;
    }
}

bool Transaccion::Confirmar()
{
    if (!m_valida || m_terminada)
        return false;
    m_terminada = true;
    Estado &estado = Estados()[m_db.connectionName()];
    if (estado.generacion != m_generacion)
        return false; // someone rolled the whole transaction back meanwhile
    if (!m_punto.isEmpty()) {
        // A savepoint whose own statement failed keeps nothing, and leaves
        // the save as it was before it.
        if ((estado.fallida && !m_fallidaAntes) ||
            !Ejecutar(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_punto, m_error)) {
            DeshacerPunto();
            return false;
        }
        --estado.puntos;
    }
    if (m_externa) {
        --estado.profundidad;
        Publicar(m_db);
        return true;
    }
    // A save with a failed statement is not half kept: PostgreSQL has
    // already given it up, and SQLite must not keep the rest of it.
    const bool ok = !estado.fallida && Ejecutar(m_db, QStringLiteral("COMMIT"), m_error);
    if (!ok) {
        // A COMMIT that failed (SQLite: the database is locked) leaves the
        // transaction open on the connection.
        ErrorBD ignorado;
        Ejecutar(m_db, QStringLiteral("ROLLBACK"), ignorado, false);
    }
    Terminar(estado, !ok);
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
    if (!m_punto.isEmpty()) {
        DeshacerPunto();
        return;
    }
    // An inner guard that gives up dooms the whole save.
    DeshacerAbierta(m_db);
}

bool Transaccion::DeshacerPunto()
{
    Estado &estado = Estados()[m_db.connectionName()];
    ErrorBD ignorado;
    if (Ejecutar(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_punto, ignorado, false) &&
        Ejecutar(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_punto, ignorado, false)) {
        --estado.puntos;
        --estado.profundidad;
        estado.fallida = m_fallidaAntes;
        Publicar(m_db);
        return true;
    }
    // What cannot be undone alone takes the whole save with it.
    DeshacerAbierta(m_db);
    return false;
}

void Transaccion::DeshacerAbierta(const QSqlDatabase &db)
{
    Estado &estado = Estados()[db.connectionName()];
    const bool abierta = estado.profundidad > 0;
    if (abierta) {
        ErrorBD ignorado;
        // A rollback on a link that is already broken fails; the server
        // discards the transaction itself, so the failure changes nothing
        // and the error list keeps the failure that mattered.
        Ejecutar(db, QStringLiteral("ROLLBACK"), ignorado, false);
    }
    Terminar(estado, abierta);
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

bool Transaccion::Terminada(const QSqlDatabase &db)
{
    const auto it = Estados().constFind(db.connectionName());
    return it != Estados().constEnd() && it->terminada && it->aparte == 0;
}

bool Transaccion::EnUna(const std::function<bool(ErrorBD &)> &escribir, ErrorBD &error)
{
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        error = transaccion.Error();
        return false;
    }
    if (escribir(error) && transaccion.Confirmar())
        return true;
    if (!error.hay())
        error = transaccion.Error().hay() ? transaccion.Error() : ErrorTerminada();
    return false;
}

ErrorBD Transaccion::ErrorTerminada(const QString &sentencia)
{
    return ErrorBD::Rechazo(TextoTerminada, sentencia);
}

Transaccion::FueraDelGuardado::FueraDelGuardado(const QSqlDatabase &db) : m_conexion(db.connectionName())
{
    ++Estados()[m_conexion].aparte;
}

Transaccion::FueraDelGuardado::~FueraDelGuardado()
{
    --Estados()[m_conexion].aparte;
}

bool Transaccion::BloquearTabla(const QString &tabla, ErrorBD *error, const QSqlDatabase &db)
{
    const QString bloqueo = Dialecto::De(db).SentenciaBloquearTabla(tabla);
    if (bloqueo.isEmpty())
        return true;
    Consulta q(db, bloqueo);
    return q.Ejecutar() || q.Fallo(error);
}

LecturaFija::LecturaFija(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.isOpen() || Dialecto::De(m_db).motor() != Motor::SQLite || Transaccion::Profundidad(m_db) > 0)
        return;
    // Not BEGIN IMMEDIATE: a reader must not take the write lock from a save.
    ErrorBD ignorado;
    m_abierta = Ejecutar(m_db, QStringLiteral("BEGIN"), ignorado, false);
}

LecturaFija::~LecturaFija()
{
    if (!m_abierta)
        return;
    // A read holds nothing to keep; a failed end must not leave the
    // connection inside a transaction that the next save's BEGIN would meet.
    ErrorBD ignorado;
    if (!Ejecutar(m_db, QStringLiteral("COMMIT"), ignorado, false))
        Ejecutar(m_db, QStringLiteral("ROLLBACK"), ignorado, false);
}
