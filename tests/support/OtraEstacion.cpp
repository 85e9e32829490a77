/*
 * Runs a second database session in a thread of its own so a test can make the program wait on its
 * lock. Correr connects, begins a transaction, runs the work and sets m_listo. It then holds the
 * transaction until PostgreSQL shows a session waiting on a lock, Pedir is called on other
 * drivers, or the test releases it. After that it runs the optional second work and commits.
 * Atomic flags carry the handoff between the threads.
 */
#include "OtraEstacion.h"

#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/TextoUnicode.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

namespace {

// Long enough for any machine; a check that fails ends it sooner.
constexpr int LimiteMs = 30000;

QSqlDatabase Conectar(const QString &nombre, const QString &driver, const QString &base, const QString &host,
                      int puerto, const QString &usuario, const QString &clave, const QString &opciones)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, nombre);
    db.setHostName(host);
    db.setPort(puerto);
    db.setDatabaseName(base);
    db.setUserName(usuario);
    db.setPassword(clave);
    db.setConnectOptions(opciones);
    // Its writes keep the NOCASE indexes in the order the program's own
    // connections build them.
    if (db.open() && !Zorvat::PrepararConexion(db))
        db.close();
    return db;
}

} // namespace

OtraEstacion::OtraEstacion(const BaseDePrueba &base, Trabajo trabajo, Trabajo despues)
{
    // Only the settings are copied here: the thread opens its own connection, because a Qt
    // connection may be used only by the thread that created it. The user and password come from
    // the test's base.
    const QSqlDatabase principal = ModEstandar::ConexionPrincipal();
    m_driver = principal.driverName();
    m_base = principal.databaseName();
    m_host = principal.hostName();
    m_puerto = principal.port();
    m_usuario = base.usuario;
    m_clave = base.password;
    m_opciones = principal.connectOptions();
    m_hilo = std::thread(
        [this, trabajo = std::move(trabajo), despues = std::move(despues)] { Correr(trabajo, despues); });
}

OtraEstacion::Trabajo OtraEstacion::Sentencias(const QList<Sentencia> &sentencias, QString *falla)
{
    return [sentencias, falla](QSqlDatabase &db) {
        for (const Sentencia &s : sentencias) {
            if (s.sql.isEmpty())
                continue;
            // PostgreSQL prepares no utility statement (LOCK TABLE): one
            // without values runs as it is.
            QSqlQuery q(db);
            bool hecho = s.valores.isEmpty() || q.prepare(s.sql);
            for (const QVariant &valor : s.valores)
                q.addBindValue(valor);
            hecho = hecho && (s.valores.isEmpty() ? q.exec(s.sql) : q.exec());
            if (!hecho) {
                *falla = s.sql + QStringLiteral(": ") + q.lastError().text();
                return false;
            }
        }
        return true;
    };
}

OtraEstacion::~OtraEstacion()
{
    // Releases a thread still holding its transaction, so the join does not wait out the full
    // limit.
    m_soltar = true;
    if (m_hilo.joinable())
        m_hilo.join();
}

bool OtraEstacion::EsperarTrabajo()
{
    const QDeadlineTimer limite(LimiteMs);
    // qWait keeps this thread's events running between polls, and a thread that has finished also
    // ends the wait.
    while (!m_listo && !m_terminada && !limite.hasExpired())
        QTest::qWait(5);
    return m_listo && m_falla.isEmpty();
}

bool OtraEstacion::Terminar()
{
    // What had to wait has run: nothing waits any more.
    m_soltar = true;
    if (m_hilo.joinable())
        m_hilo.join();
    return m_falla.isEmpty();
}

void OtraEstacion::Correr(Trabajo trabajo, Trabajo despues)
{
    // A unique connection name, so several instances never share one.
    const QString nombre = QStringLiteral("otra-estacion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString observador = nombre + QStringLiteral("-observa");
    const bool pg = m_driver == QLatin1String("QPSQL");
    {
        QSqlDatabase db = Conectar(nombre, m_driver, m_base, m_host, m_puerto, m_usuario, m_clave, m_opciones);
        QSqlDatabase mira;
        if (pg)
            mira = Conectar(observador, m_driver, m_base, m_host, m_puerto, m_usuario, m_clave, m_opciones);
        QSqlQuery q(db);
        if (!db.isOpen() || (pg && !mira.isOpen()))
            m_falla = QStringLiteral("la otra estación no se conectó: ") + db.lastError().text() +
                      mira.lastError().text();
        else if (!q.exec(Dialecto::De(db).SentenciaIniciarTransaccion()))
            m_falla = QStringLiteral("la otra estación no empezó: ") + q.lastError().text();
        else if (!trabajo(db))
            m_falla = QStringLiteral("el trabajo de la otra estación falló: ") + db.lastError().text();
        // Set even after a failure, so EsperarTrabajo returns at once, with false.
        m_listo = true;

        if (m_falla.isEmpty()) {
            const QDeadlineTimer limite(LimiteMs);
            while (!m_soltar && !limite.hasExpired()) {
                if (pg) {
                    // A statement of its own each time, so that every read
                    // sees the sessions as they are now.
                    QSqlQuery espera(mira);
                    // Any session of this database that waits on a lock counts.
                    if (espera.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                   "current_database() AND wait_event_type = 'Lock'")) &&
                        espera.next() && espera.value(0).toInt() > 0) {
                        m_seVioEsperar = true;
                        break;
                    }
                } else if (m_pedido) {
                    // On other drivers, released as soon as the test calls Pedir.
                    break;
                }
                QThread::msleep(2);
            }
            // Also reached when the limit expires or the test gives up: the second work still runs
            // and the transaction commits.
            if (despues && !despues(db))
                m_falla = QStringLiteral("el trabajo de la otra estación tras la espera falló: ") +
                          db.lastError().text();
            else if (!q.exec(QStringLiteral("COMMIT")))
                m_falla = QStringLiteral("la otra estación no confirmó: ") + q.lastError().text();
        }
        q = QSqlQuery();
        db.close();
        mira.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    if (pg)
        QSqlDatabase::removeDatabase(observador);
    m_terminada = true;
}

OtraEstacionAntes::OtraEstacionAntes(const BaseDePrueba &base, const QString &inicio,
                                     OtraEstacion::Trabajo trabajo)
    : m_falla(QStringLiteral("no llegó la sentencia ") + inicio)
{
    // Installs a hook on every statement the program runs. It captures base by reference, so base
    // must outlive this object.
    ObservadorSentencias::Observador = [this, &base, inicio,
                                        trabajo = std::move(trabajo)](const QString &sql) {
        // Only the first statement starting with 'inicio' starts the other workstation.
        if (m_otra || !sql.startsWith(inicio))
            return;
        // Built and waited for inside the hook, before the program's statement runs, so that
        // statement meets the other workstation's held write.
        m_otra.emplace(base, trabajo);
        if (m_otra->EsperarTrabajo())
            m_otra->Pedir();
    };
}

OtraEstacionAntes::~OtraEstacionAntes()
{
    // Cleared so the hook cannot reach this object once it is gone; m_otra is destroyed
    // afterwards, joining its thread.
    ObservadorSentencias::Observador = nullptr;
}

bool OtraEstacionAntes::Terminar()
{
    ObservadorSentencias::Observador = nullptr;
    // False when the statement never came, since then no OtraEstacion was built.
    return m_otra && m_otra->Terminar();
}

QString OtraEstacionAntes::Falla() const
{
    return m_otra ? m_otra->Falla() : m_falla;
}
