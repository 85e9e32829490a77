#include "Consulta.h"

#include "Conexion.h"
#include "ObservadorSentencias.h"
#include "Transaccion.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>

#include <libpq-fe.h>

#include <algorithm>
#include <iterator>
#include <utility>

struct Consulta::Sentencia {
    QSqlQuery q;
    const QSqlDriver *driver = nullptr;
    qsizetype valores = 0; // how many values each run gives it
    bool enUso = false;
    bool vigente = true;
};

namespace {

// Enough for every statement a save runs; when full, the idle ones make room
// (those in use stay, so a moment's total can pass it).
constexpr int MaximoSentencias = 256;

struct Sentencias {
    QHash<QString, QList<std::shared_ptr<Consulta::Sentencia>>> porTexto;
    int total = 0;
};

Sentencias &Guardadas()
{
    static Sentencias s;
    return s;
}

// Only the main connection on the embedded engine: its statements live in
// this process and recompile themselves after a schema change. A server
// connection that is closed and opened again cannot be told apart from the
// old one, and its server-side statements would be gone.
//
// A kept statement compiles itself again after a schema change, but the
// driver sizes the first row by the columns it had: a "*" that now gives
// more columns would lose the new ones. A text without one (COUNT(*) aside)
// always gives the same columns.
bool SeGuarda(const QSqlDatabase &db, const QString &sql, bool reutilizable)
{
    return reutilizable && db.connectionName() == ModEstandar::NombreConexionPrincipal &&
           db.driverName() == QLatin1String("QSQLITE") && sql.count(u'*') == sql.count(QLatin1String("(*)"));
}

// Closing the connection finalizes its statements: one without a handle, or
// of another driver, is of a connection that is gone.
bool Util(const Consulta::Sentencia &s, const QSqlDatabase &db)
{
    if (!s.vigente || !db.isOpen() || s.driver != db.driver() || !s.q.result())
        return false;
    const QVariant h = s.q.result()->handle();
    return h.isValid() && h.constData() && *static_cast<void *const *>(h.constData()) != nullptr;
}

bool EsLectura(const QString &sql)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive);
}

} // namespace

Consulta::Consulta(const QString &sql) : Consulta(ModEstandar::ConexionPrincipal(), sql) {}

Consulta::Consulta(const QSqlDatabase &db, const QString &sql) : m_db(db), m_q(db), m_sql(sql)
{
    m_q.setForwardOnly(true);
    m_politica = m_q.numericalPrecisionPolicy();
}

Consulta::~Consulta()
{
    if (!m_sentencia)
        return;
    // Reset, so that a kept statement holds no read of the database open.
    m_sentencia->q.finish();
    m_sentencia->enUso = false;
}

void Consulta::OlvidarSentencias()
{
    Sentencias &s = Guardadas();
    for (const auto &lista : std::as_const(s.porTexto))
        for (const auto &sentencia : lista)
            sentencia->vigente = false;
    s.porTexto.clear();
    s.total = 0;
}

namespace {

// Room for a new kept statement: when every place is taken, the idle ones
// go, so that texts seen once early cannot keep later ones out for good.
void HacerLugar(Sentencias &s)
{
    if (s.total < MaximoSentencias)
        return;
    for (auto it = s.porTexto.begin(); it != s.porTexto.end();) {
        auto &lista = it.value();
        const auto libres = std::remove_if(lista.begin(), lista.end(), [](const auto &x) { return !x->enUso; });
        s.total -= int(lista.end() - libres);
        lista.erase(libres, lista.end());
        it = lista.isEmpty() ? s.porTexto.erase(it) : std::next(it);
    }
}

} // namespace

// A kept statement of this text that nobody is using, or a new one kept
// for the next time; the statement runs there.
bool Consulta::Preparar()
{
    if (!SeGuarda(m_db, m_sql, m_reutilizable))
        return m_q.prepare(m_sql);
    // Run again: the statement it already holds, while it serves.
    if (m_sentencia) {
        if (Util(*m_sentencia, m_db)) {
            m_sentencia->q.setNumericalPrecisionPolicy(m_politica);
            return true;
        }
        m_sentencia->enUso = false;
        m_sentencia.reset();
        m_activa = &m_q;
    }
    Sentencias &s = Guardadas();
    if (auto lista = s.porTexto.find(m_sql); lista != s.porTexto.end()) {
        for (auto it = lista->begin(); it != lista->end();) {
            if ((*it)->enUso) {
                ++it;
            } else if (!Util(**it, m_db)) {
                it = lista->erase(it);
                --s.total;
            } else {
                m_sentencia = *it;
                break;
            }
        }
        if (lista->isEmpty())
            s.porTexto.erase(lista);
    }
    // A kept statement holds the values of its last run: one given fewer
    // values would run with some of those. Prepared anew, it fails as it
    // always did.
    const qsizetype valores = m_posicionales.size() + m_nombrados.size();
    if (m_sentencia && m_sentencia->valores != valores)
        m_sentencia.reset();
    if (!m_sentencia) {
        if (!m_q.prepare(m_sql))
            return false;
        HacerLugar(s);
        m_sentencia =
            std::make_shared<Sentencia>(Sentencia{std::exchange(m_q, QSqlQuery(m_db)), m_db.driver(), valores});
        m_q.setForwardOnly(true);
        m_q.setNumericalPrecisionPolicy(m_politica);
        s.porTexto[m_sql].append(m_sentencia);
        ++s.total;
    }
    m_sentencia->enUso = true;
    m_sentencia->q.setNumericalPrecisionPolicy(m_politica);
    m_activa = &m_sentencia->q;
    return true;
}

namespace {

// Qt binds a null QString as NULL; text values of the program are never
// NULL unless a null QVariant says so. A NUL character (typed or pasted)
// is dropped: PostgreSQL's driver sends the values inside a statement text
// that it would cut, while SQLite would keep it, and both must keep the same.
QVariant Enlazable(const QVariant &valor)
{
    if (valor.typeId() != QMetaType::QString)
        return valor;
    QString texto = valor.toString();
    if (texto.isNull())
        return QVariant(QStringLiteral(""));
    if (!texto.contains(QChar::Null))
        return valor;
    return QVariant(texto.remove(QChar::Null));
}

} // namespace

Consulta &Consulta::Cambiar(const QString &sql)
{
    // A kept statement of the old text goes back for others to use.
    if (m_sentencia) {
        m_sentencia->q.finish();
        m_sentencia->enUso = false;
        m_sentencia.reset();
    }
    m_activa = &m_q;
    m_q.finish();
    m_sql = sql;
    m_posicionales.clear();
    m_nombrados.clear();
    m_error = ErrorBD();
    return *this;
}

Consulta &Consulta::operator<<(const QVariant &valor)
{
    m_posicionales.append(Enlazable(valor));
    return *this;
}

Consulta &Consulta::Enlazar(const QString &marcador, const QVariant &valor)
{
    m_nombrados.append({marcador, Enlazable(valor)});
    return *this;
}

Consulta &Consulta::Reutilizable()
{
    m_reutilizable = true;
    return *this;
}

Consulta &Consulta::NumerosExactos()
{
    m_politica = QSql::HighPrecision;
    m_q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return *this;
}

bool Consulta::Ejecutar()
{
    if (TransaccionTerminada() || SinConexion())
        return false;
    if (ObservadorSentencias::Observador)
        ObservadorSentencias::Observador(m_sql);
    // Statements without values run as they are: PostgreSQL cannot prepare
    // DDL and other utility statements. A read that is kept prepared
    // (Preparar) goes that way too.
    bool ok = false;
    if (m_posicionales.isEmpty() && m_nombrados.isEmpty() && !(SeGuarda(m_db, m_sql, m_reutilizable) && EsLectura(m_sql))) {
        ok = m_q.exec(m_sql);
    } else if (Preparar()) {
        for (const QVariant &valor : std::as_const(m_posicionales))
            m_activa->addBindValue(valor);
        for (const auto &[marcador, valor] : std::as_const(m_nombrados))
            m_activa->bindValue(marcador, valor);
        ok = m_activa->exec();
    }
    if (ok) {
        m_error = ErrorBD();
        return true;
    }
    return Fallar();
}

bool Consulta::EjecutarFilas(const QList<QVariantList> &filas)
{
    if (TransaccionTerminada() || SinConexion())
        return false;
    // A kept statement is chosen by its count of values: the first row's.
    const QVariantList antes = std::exchange(m_posicionales, filas.isEmpty() ? QVariantList() : filas.first());
    const bool preparada = filas.isEmpty() ? m_q.prepare(m_sql) : Preparar();
    m_posicionales = antes;
    if (!preparada)
        return Fallar();
    for (const QVariantList &fila : filas) {
        if (ObservadorSentencias::Observador)
            ObservadorSentencias::Observador(m_sql);
        for (const QVariant &valor : fila)
            m_activa->addBindValue(Enlazable(valor));
        if (!m_activa->exec())
            return Fallar();
    }
    m_error = ErrorBD();
    return true;
}

// The driver reads a timestamp as a local time, and an hour the workstation's
// clock skipped is none: its value is lost, though the server sent it whole.
// The text is still in the driver's result, at the row the driver reads
// (the only one it holds when reading forward in single rows).
QVariant Consulta::TextoGuardado(const QVariant &leido, int columna) const
{
    const QSqlResult *resultado = m_activa->result();
    if (columna < 0 || !resultado || m_db.driverName() != QLatin1String("QPSQL"))
        return leido;
    const QVariant h = resultado->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return leido;
    const PGresult *filas = *static_cast<PGresult *const *>(h.constData());
    const int fila = m_activa->isForwardOnly() ? 0 : m_activa->at();
    if (!filas || fila < 0 || fila >= PQntuples(filas) || columna >= PQnfields(filas) ||
        PQgetisnull(filas, fila, columna))
        return leido;
    return QString::fromUtf8(PQgetvalue(filas, fila, columna));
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

// A connection that is not open runs nothing, and its driver would say
// nothing about why.
bool Consulta::SinConexion()
{
    if (m_db.isOpen())
        return false;
    AnotarError(ModEstandar::ErrorSinConexion(m_db, m_sql));
    return true;
}

bool Consulta::Fallar()
{
    if (m_sentencia)
        m_sentencia->vigente = false;
    const QSqlError error = m_activa->lastError().isValid() ? m_activa->lastError() : m_db.lastError();
    AnotarError(error.isValid() ? ErrorBD::Desde(error, m_db.driverName(), m_sql)
                                : ModEstandar::ErrorSinConexion(m_db, m_sql));
    return false;
}

// The failure is the statement's, the main connection's last, and the
// open save's.
void Consulta::AnotarError(const ErrorBD &error)
{
    m_error = error;
    if (m_db.connectionName() == ModEstandar::NombreConexionPrincipal)
        ModEstandar::ErroresConexion() = m_error;
    Transaccion::AnotarFallo(m_db);
}
