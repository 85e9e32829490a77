/*
 * Writes batches of rows into one table by the cheapest route each engine offers. Insertar either
 * reuses one SQLite statement prepared on the raw handle, binding each row in turn, or sends
 * multi-row INSERTs of up to RenglonesPorSentencia rows through Consulta. InsertarNuevos, on
 * SQLite only, first checks with EXPLAIN QUERY PLAN that the key lookup is served by an index. It
 * then runs that lookup before each row and inserts only when the lookup finds nothing. Copiar
 * streams the rows as COPY text over the libpq connection taken from the driver. Each path stops
 * at its first failure and reports it in an ErrorBD.
 */
#include "CargaMasiva.h"

#include "Consulta.h"
#include "Dialecto.h"
#include "TextoUnicode.h"

#include <QSqlDriver>
#include <QSqlError>

#include <charconv>
#include <string>

#include <libpq-fe.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace CargaMasiva {

namespace {

// Rows a statement carries on PostgreSQL: one statement a row would cost a
// round trip each; this many stay well below its 65,535 values.
constexpr qsizetype RenglonesPorSentencia = 1000;

// Builds one INSERT with a group of "?" marks per row: columns A, B and 2 rows give "INSERT INTO t
// (A, B) VALUES (?, ?), (?, ?)". The marks are then bound row after row, column after column.
QString Sentencia(const QString &tabla, const QStringList &columnas, qsizetype renglones)
{
    const QString marcas = u'(' + QStringList(columnas.size(), u"?"_s).join(u", "_s) + u')';
    return u"INSERT INTO "_s + tabla + u" ("_s + columnas.join(u", "_s) + u") VALUES "_s +
           QStringList(renglones, marcas).join(u", "_s);
}

// The statement prepared once, finalised when it goes.
class SentenciaSqlite {
public:
    // On a failed prepare the handle is set to null so that get() shows the failure;
    // sqlite3_finalize accepts a null statement, so the destructor needs no check.
    SentenciaSqlite(sqlite3 *db, const QString &sql)
    {
        const QByteArray texto = sql.toUtf8();
        if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &m_sentencia, nullptr) != SQLITE_OK)
            m_sentencia = nullptr;
    }
    ~SentenciaSqlite() { sqlite3_finalize(m_sentencia); }
    SentenciaSqlite(const SentenciaSqlite &) = delete;
    SentenciaSqlite &operator=(const SentenciaSqlite &) = delete;

    sqlite3_stmt *get() const { return m_sentencia; }

    // Binds one QVariant at a 1-based position, chosen by its type. An invalid variant binds NULL;
    // whole numbers and booleans bind as 64-bit integers, or NULL when the variant is null;
    // doubles bind as reals. Returns false when SQLite refuses the bind.
    bool Enlazar(int posicion, const QVariant &valor)
    {
        switch (valor.typeId()) {
        case QMetaType::UnknownType:
            return sqlite3_bind_null(m_sentencia, posicion) == SQLITE_OK;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            return valor.isNull() ? sqlite3_bind_null(m_sentencia, posicion) == SQLITE_OK
                                  : sqlite3_bind_int64(m_sentencia, posicion, valor.toLongLong()) == SQLITE_OK;
        // A null QByteArray still yields a non-null pointer, so it binds an empty blob rather than
        // NULL.
        case QMetaType::QByteArray: {
            const QByteArray bytes = valor.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since 'bytes' is destroyed at the end
            // of this case.
            return sqlite3_bind_blob(m_sentencia, posicion, bytes.constData(), int(bytes.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case QMetaType::Double:
            return valor.isNull() ? sqlite3_bind_null(m_sentencia, posicion) == SQLITE_OK
                                  : sqlite3_bind_double(m_sentencia, posicion, valor.toDouble()) == SQLITE_OK;
        // Any other type binds its toString() text with NUL characters removed. A null text still
        // has a non-null utf16(), so it binds "" rather than NULL. The length is in bytes, two per
        // UTF-16 unit: "año" is 3 units, 6 bytes.
        default: {
            QString texto = valor.toString();
            texto.remove(QChar::Null);
            return sqlite3_bind_text16(m_sentencia, posicion, texto.utf16(), int(texto.size() * 2),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        }
        }
    }

private:
    sqlite3_stmt *m_sentencia = nullptr;
};

// Wraps the handle's latest message and extended result code, together with the failing SQL, in
// the program's error type. Call it before any other call on the handle replaces that error.
ErrorBD ErrorSqlite(sqlite3 *db, const QSqlDatabase &conexion, const QString &sql)
{
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(db)));
    return ErrorBD::Desde(error, conexion.driverName(), sql);
}

// One prepared statement is rebound and reset for each row, so each row costs a bind and a step
// instead of a prepare. Every column is bound anew each time, so no value carries over from the
// row before.
bool InsertarSqlite(sqlite3 *manejador, const QSqlDatabase &db, const QString &sql, qsizetype columnas,
                    qsizetype filas, const Valor &valor, ErrorBD &error)
{
    SentenciaSqlite sentencia(manejador, sql);
    if (!sentencia.get()) {
        error = ErrorSqlite(manejador, db, sql);
        return false;
    }
    for (qsizetype f = 0; f < filas; ++f) {
        for (qsizetype c = 0; c < columnas; ++c)
            if (!sentencia.Enlazar(int(c + 1), valor(f, c))) {
                error = ErrorSqlite(manejador, db, sql);
                return false;
            }
        const int paso = sqlite3_step(sentencia.get());
        sqlite3_reset(sentencia.get());
        // Any step result but SQLITE_DONE, a constraint failure for one, ends the load at this
        // row; the rows already stepped stay written.
        if (paso != SQLITE_DONE) {
            error = ErrorSqlite(manejador, db, sql);
            return false;
        }
    }
    return true;
}

// Whether SQLite answers the lookup from an index: without one, each row
// would read the whole table.
bool PorIndice(sqlite3 *manejador, const QString &busqueda)
{
    // EXPLAIN QUERY PLAN answers one row per plan step, with its text in column 3, such as "SEARCH
    // t USING INDEX i (a=?)" or "SCAN t". The lookup counts as indexed only when some step names
    // an index or the integer primary key and no step begins with SCAN. A statement that fails to
    // prepare counts as not indexed.
    SentenciaSqlite plan(manejador, u"EXPLAIN QUERY PLAN "_s + busqueda);
    if (!plan.get())
        return false;
    bool indice = false;
    bool recorrido = false;
    while (sqlite3_step(plan.get()) == SQLITE_ROW) {
        const auto *detalle = reinterpret_cast<const char *>(sqlite3_column_text(plan.get(), 3));
        const QByteArrayView texto(detalle ? detalle : "");
        indice = indice || texto.contains("USING INDEX") || texto.contains("USING COVERING INDEX") ||
                 texto.contains("USING INTEGER PRIMARY KEY");
        recorrido = recorrido || texto.startsWith("SCAN");
    }
    return indice && !recorrido;
}

// Binds a raw value at a 1-based position without a QVariant; Nulo falls out of the switch and
// binds NULL.
bool EnlazarCrudo(sqlite3_stmt *sentencia, int posicion, const Crudo &valor)
{
    switch (valor.tipo) {
    case Crudo::Tipo::Entero:
        return sqlite3_bind_int64(sentencia, posicion, valor.entero) == SQLITE_OK;
    case Crudo::Tipo::Texto:
        // The text outlives the step: no copy.
        return sqlite3_bind_text(sentencia, posicion, valor.texto.data(), int(valor.texto.size()), SQLITE_STATIC) ==
               SQLITE_OK;
    case Crudo::Tipo::Nulo:
        break;
    }
    return sqlite3_bind_null(sentencia, posicion) == SQLITE_OK;
}

} // namespace

// An empty statement from the dialect means this engine has nothing to run, and that counts as
// success. Otherwise a failed run has Fallo fill 'error', and Fallo's result is returned.
bool Estadisticas(const QSqlDatabase &db, const QString &tabla, ErrorBD &error)
{
    const QString sentencia = Dialecto::De(db).SentenciaEstadisticas(tabla);
    if (sentencia.isEmpty())
        return true;
    Consulta q(db, sentencia);
    return q.Ejecutar() || q.Fallo(&error);
}

// One equality per key column, in the key's order: columns (A, B, C) with key {0, 2} give "SELECT
// 1 FROM t WHERE A = ? AND C = ? LIMIT 1". LIMIT 1 stops at the first match, since only whether a
// match exists counts.
QString SentenciaBusqueda(const QString &tabla, const QStringList &columnas, const QList<qsizetype> &llave)
{
    QStringList igualdad;
    for (const qsizetype c : llave)
        igualdad << columnas[c] + u" = ?"_s;
    return u"SELECT 1 FROM "_s + tabla + u" WHERE "_s + igualdad.join(u" AND "_s) + u" LIMIT 1"_s;
}

std::optional<bool> InsertarNuevos(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas,
                                   const QList<qsizetype> &llave, qsizetype filas, const ValorCrudo &valor,
                                   qint32 *insertados, ErrorBD &error)
{
    *insertados = 0;
    sqlite3 *manejador = Dialecto::De(db).motor() == Motor::SQLite ? Zorvat::ManejadorSqlite(db) : nullptr;
    // An empty key would leave the WHERE with nothing after it, so it also hands the work back to
    // the caller.
    if (!manejador || llave.isEmpty())
        return std::nullopt;
    // The whole input is checked for a NULL key before anything is written, so a nullopt never
    // follows rows already inserted.
    for (qsizetype f = 0; f < filas; ++f)
        for (const qsizetype c : llave)
            if (valor(f, c).tipo == Crudo::Tipo::Nulo)
                return std::nullopt;
    // A lookup, then a plain insert: one INSERT … SELECT … WHERE NOT EXISTS
    // over its own table makes SQLite stage every row in a table of its own.
    const QString busqueda = SentenciaBusqueda(tabla, columnas, llave);
    // Checked once, before the loop: every row runs the same lookup text, so every row gets the
    // same plan.
    if (!PorIndice(manejador, busqueda))
        return std::nullopt;
    const QString insercion = Sentencia(tabla, columnas, 1);
    SentenciaSqlite buscar(manejador, busqueda);
    SentenciaSqlite insertar(manejador, insercion);
    if (!buscar.get() || !insertar.get()) {
        // The error names whichever statement failed to prepare; if both failed, it names the
        // lookup.
        error = ErrorSqlite(manejador, db, buscar.get() ? insercion : busqueda);
        return false;
    }
    const auto fallo = [&](const QString &sql) {
        error = ErrorSqlite(manejador, db, sql);
        return false;
    };
    for (qsizetype f = 0; f < filas; ++f) {
        for (qsizetype k = 0; k < llave.size(); ++k)
            if (!EnlazarCrudo(buscar.get(), int(k + 1), valor(f, llave[k])))
                return fallo(busqueda);
        // A row found means the key is already stored, rows this call inserted included, since
        // they are visible to later lookups on the same connection. With rows (1,x) then (1,y) and
        // key column 0, the first is inserted and the second is skipped.
        const int hallado = sqlite3_step(buscar.get());
        sqlite3_reset(buscar.get());
        if (hallado == SQLITE_ROW)
            continue;
        if (hallado != SQLITE_DONE)
            return fallo(busqueda);
        for (qsizetype c = 0; c < columnas.size(); ++c)
            if (!EnlazarCrudo(insertar.get(), int(c + 1), valor(f, c)))
                return fallo(insercion);
        const int paso = sqlite3_step(insertar.get());
        sqlite3_reset(insertar.get());
        if (paso != SQLITE_DONE)
            return fallo(insercion);
        ++*insertados;
    }
    return true;
}

namespace {

// Reaches the libpq connection under the QPSQL driver: the handle is a QVariant holding a PGconn
// pointer. Its type name is checked under both spellings before the data is cast. Another engine,
// a missing driver or an unknown type gives null, and Copiar then hands the work back.
PGconn *ConexionPostgres(const QSqlDatabase &db)
{
    if (Dialecto::De(db).motor() != Motor::PostgreSQL || !db.driver())
        return nullptr;
    const QVariant manejador = db.driver()->handle();
    // The driver names the type by the structure's own tag.
    if (!manejador.isValid() ||
        (qstrcmp(manejador.typeName(), "pg_conn*") != 0 && qstrcmp(manejador.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(manejador.data());
}

// A value in COPY's text form: NULL as \N, a text with its backslashes,
// tabs and line ends escaped.
void AgregarCopia(std::string &destino, const Crudo &valor)
{
    switch (valor.tipo) {
    case Crudo::Tipo::Nulo:
        destino += "\\N";
        return;
    case Crudo::Tipo::Entero: {
        char cifras[24];
        // 24 characters hold any qint64: its longest form, a sign and 19 digits, needs 20.
        const auto [fin, _] = std::to_chars(cifras, cifras + sizeof(cifras), valor.entero);
        destino.append(cifras, fin);
        return;
    }
    case Crudo::Tipo::Texto:
        break;
    }
    // Bytes are copied as they are, so UTF-8 passes through unchanged. Only the characters COPY's
    // text form treats specially are escaped: the tab in "a<tab>b" becomes backslash-t and does
    // not split the column.
    for (const char c : valor.texto) {
        switch (c) {
        case '\\':
            destino += "\\\\";
            break;
        case '\t':
            destino += "\\t";
            break;
        case '\n':
            destino += "\\n";
            break;
        case '\r':
            destino += "\\r";
            break;
        default:
            destino += c;
        }
    }
}

// With a result, its SQLSTATE and message are used. Without one, for a failure before any result
// exists, the connection's message is used with no code. The message is trimmed because libpq ends
// it with a line break.
ErrorBD ErrorPostgres(PGconn *conexion, PGresult *resultado, const QSqlDatabase &db, const QString &sql)
{
    const char *estado = resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr;
    const QString mensaje = QString::fromUtf8(resultado ? PQresultErrorMessage(resultado) : PQerrorMessage(conexion));
    const QSqlError error(QString(), mensaje.trimmed(), QSqlError::StatementError,
                          estado ? QString::fromLatin1(estado) : QString());
    return ErrorBD::Desde(error, db.driverName(), sql);
}

} // namespace

// COPY FROM STDIN puts the connection into copy mode; only PGRES_COPY_IN lets the data follow. The
// start result is cleared on both paths.
std::optional<bool> Copiar(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas, qsizetype filas,
                           const ValorCrudo &valor, ErrorBD &error)
{
    PGconn *conexion = ConexionPostgres(db);
    if (!conexion)
        return std::nullopt;
    const QString sql = u"COPY "_s + tabla + u" ("_s + columnas.join(u", "_s) + u") FROM STDIN"_s;
    PGresult *inicio = PQexec(conexion, sql.toUtf8().constData());
    const bool listo = PQresultStatus(inicio) == PGRES_COPY_IN;
    if (!listo)
        error = ErrorPostgres(conexion, inicio, db, sql);
    PQclear(inicio);
    if (!listo)
        return false;
    // Sent a few hundred kilobytes at a time.
    constexpr size_t Envio = 256 * 1024;
    std::string bloque;
    // Reserved a little past the threshold, because the row that crosses it is appended whole
    // before the block is sent.
    bloque.reserve(Envio + 4096);
    bool enviado = true;
    for (qsizetype f = 0; f < filas && enviado; ++f) {
        for (qsizetype c = 0; c < columnas.size(); ++c) {
            if (c > 0)
                bloque += '\t';
            AgregarCopia(bloque, valor(f, c));
        }
        bloque += '\n';
        // A block goes once it reaches 256 KiB or holds the last row, so 10 rows of 100 bytes go
        // as one 1,000-byte send. A failed send stops the loop through 'enviado'. With no rows,
        // nothing is sent and the copy simply ends.
        if (bloque.size() >= Envio || f + 1 == filas) {
            enviado = PQputCopyData(conexion, bloque.data(), int(bloque.size())) == 1;
            bloque.clear();
        }
    }
    // A failed send ends the copy with a reason, which the server turns
    // into the error read below.
    if (PQputCopyEnd(conexion, enviado ? nullptr : "envío interrumpido") != 1) {
        error = ErrorPostgres(conexion, nullptr, db, sql);
        return false;
    }
    bool ok = true;
    // libpq hands out results until it returns null, and each must be read and cleared before the
    // connection takes another command. Only the first failure is kept in 'error'.
    while (PGresult *resultado = PQgetResult(conexion)) {
        const ExecStatusType estado = PQresultStatus(resultado);
        if (ok && estado != PGRES_COMMAND_OK) {
            error = ErrorPostgres(conexion, resultado, db, sql);
            ok = false;
        }
        PQclear(resultado);
        // Still copying would give the same result for ever.
        if (estado == PGRES_COPY_IN)
            break;
    }
    return ok;
}

// On SQLite with a raw handle, one single-row statement is reused for every row. Otherwise, SQLite
// without a handle included, statements of up to 1,000 rows are prepared each time, since the last
// one may be shorter: 2,500 rows run as 1,000, 1,000 and 500.
bool Insertar(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas, qsizetype filas,
              const Valor &valor, ErrorBD &error)
{
    if (Dialecto::De(db).motor() == Motor::SQLite) {
        if (sqlite3 *manejador = Zorvat::ManejadorSqlite(db))
            return InsertarSqlite(manejador, db, Sentencia(tabla, columnas, 1), columnas.size(), filas, valor, error);
    }
    for (qsizetype desde = 0; desde < filas; desde += RenglonesPorSentencia) {
        const qsizetype cuantos = qMin(RenglonesPorSentencia, filas - desde);
        Consulta q(db, Sentencia(tabla, columnas, cuantos));
        // Values are appended row by row, column by column, matching the order of the marks
        // Sentencia lays out.
        for (qsizetype f = desde; f < desde + cuantos; ++f)
            for (qsizetype c = 0; c < columnas.size(); ++c)
                q << valor(f, c);
        if (!q.Ejecutar())
            return q.Fallo(&error);
    }
    return true;
}

} // namespace CargaMasiva
