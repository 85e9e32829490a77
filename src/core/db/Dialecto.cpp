/*
 * Turns one vocabulary of declared column types (varchar(40), money, decimal(18, 5), int
 * IDENTITY…) into the SQL of the two engines the program runs on, SQLite and PostgreSQL, and turns
 * a server text into where a database lives. UbicacionBD::Resolver picks the engine from the
 * server text. TipoDeclarado::Leer parses a declaration into name, arguments, length and flags,
 * which the size checks (Digitos, Caracteres, Intervalo) and each dialect's TipoColumna then read.
 * Dialecto::De hands out one static instance per engine, chosen by the connection's driver, and
 * the base methods (SentenciasCrearTabla, CambiarTipo, NecesitaAmpliar) call that instance's
 * overrides. Probes keep their failure in the result, so a query that did not run is never read as
 * a missing table or column.
 */
#include "Dialecto.h"

#include "CarpetaBaseDatos.h"
#include "Conexion.h"
#include "Transaccion.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QVariant>
#include <limits>

namespace {

QString ComoTexto(const QStringList &partes)
{
    return partes.join(QStringLiteral(", "));
}

// The declared type as written in SQL text. Only fixed lists of the code
// reach here; anything else is refused so no stray text becomes SQL.
bool TipoSeguro(const QString &declarado)
{
    // Letters, digits, parentheses, comma, space and hyphen only: a quote or semicolon does not
    // pass, so the declaration cannot end the statement or the quoted comment it is put into.
    static const QRegularExpression seguro(QStringLiteral("^[A-Za-z0-9(), -]+$"));
    return seguro.match(declarado).hasMatch();
}

// The length a decimal of that precision is reported with, by steps of precision: up to 9 gives 5,
// up to 19 gives 9, up to 28 gives 13, beyond gives 17; decimal(18, 5) gives 9.
int LongitudDecimal(int precision)
{
    if (precision <= 9)
        return 5;
    if (precision <= 19)
        return 9;
    if (precision <= 28)
        return 13;
    return 17;
}

} // namespace

// ---------------------------------------------------------------------------
// Where a database lives

bool Dialecto::EsIdentificadorSimple(const QString &nombre)
{
    // A letter or underscore, then at most 62 letters, digits or underscores: 63 characters in
    // all, the longest name PostgreSQL keeps without cutting it.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return simple.match(nombre).hasMatch();
}

bool UbicacionBD::Resolver(const QString &servidor, const QString &baseDatos, UbicacionBD &ubicacion)
{
    // A refused name returns before ubicacion is touched; a bad port, further on, returns with
    // ubicacion already reset and partly filled.
    if (!Dialecto::EsIdentificadorSimple(baseDatos))
        return false;
    const QString texto = servidor.trimmed();
    const bool servidorMaestro = baseDatos.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    // Reset first so that no field of an earlier resolution survives into this one.
    ubicacion = UbicacionBD();
    if (texto.isEmpty() || texto.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 ||
        texto.contains(QLatin1Char('/')) || texto.contains(QLatin1Char('\\'))) {
        // Only an empty text or "(local)" uses the program's own folder; a text with a slash is
        // the folder itself, so "D:\datos" gives "D:/datos" and the file
        // "D:/datos/VELDRANO.sqlite" for "veldrano". "master" gets no file at all.
        const bool local = texto.isEmpty() || texto.startsWith(QLatin1Char('('));
        const QString carpeta = local ? ModEstandar::CarpetaBaseDatos() : QDir::fromNativeSeparators(texto);
        ubicacion.motor = Motor::SQLite;
        ubicacion.archivo = servidorMaestro ? QString()
                                            : QDir(carpeta).filePath(baseDatos.toUpper() + QStringLiteral(".sqlite"));
        ubicacion.host = carpeta;
        return true;
    }
    ubicacion.motor = Motor::PostgreSQL;
    ubicacion.host = texto;
    const int dosPuntos = texto.lastIndexOf(QLatin1Char(':'));
    // "srv:5433" splits into host "srv" and port 5433; a text with more than one colon stays whole
    // as the host, and "srv:abc" or "srv:70000" is refused.
    if (dosPuntos > 0 && texto.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int puerto = texto.mid(dosPuntos + 1).toInt(&ok);
        if (!ok || puerto <= 0 || puerto > 65535)
            return false;
        ubicacion.host = texto.left(dosPuntos);
        ubicacion.puerto = puerto;
    }
    // Lower case, as PostgreSQL folds unquoted names; "master" means the server's own "postgres"
    // database.
    ubicacion.nombreBase = servidorMaestro ? QStringLiteral("postgres") : baseDatos.toLower();
    return true;
}

// ---------------------------------------------------------------------------
// Declared types

TipoDeclarado TipoDeclarado::Leer(const QString &declarado)
{
    // Name in letters, an optional parenthesised argument list, then the rest: "int IDENTITY(1,1)
    // NOT NULL" gives name "int", no arguments and the rest "IDENTITY(1,1) NOT NULL", since the
    // parenthesis after IDENTITY is not right after the name.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\(([^)]*)\\))?\\s*(.*)$"));
    TipoDeclarado tipo;
    const auto m = forma.match(declarado);
    // Text that does not have that form (empty, or beginning with a digit) comes back with an
    // empty name and the struct's defaults.
    if (!m.hasMatch())
        return tipo;
    tipo.nombre = m.captured(1).toLower();
    tipo.argumentos = m.captured(2).trimmed();
    const QString resto = m.captured(3).toUpper();
    tipo.identidad = resto.contains(QLatin1String("IDENTITY"));
    // An identity column is always not null, whether or not the declaration says so.
    tipo.noNulo = tipo.identidad || resto.contains(QLatin1String("NOT NULL"));
    // "integer" folds to "int" so that every size table below has one name to match.
    if (tipo.nombre == QLatin1String("integer"))
        tipo.nombre = QStringLiteral("int");

    const QStringList args = tipo.argumentos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool maximo = tipo.argumentos.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0;
    // "max" reads as 0 through toInt, which is why 'maximo' is tested on its own.
    const int n = args.isEmpty() ? 0 : args.first().trimmed().toInt();
    const QString &t = tipo.nombre;
    // Byte lengths: varchar(40) gives 40, varchar with no argument 1, varchar(max) -1 for
    // unbounded; the n-types count two per character, so nvarchar(40) gives 80. Names not listed
    // keep the struct's default length.
    if (t == QLatin1String("varchar") || t == QLatin1String("char") || t == QLatin1String("varbinary") ||
        t == QLatin1String("binary"))
        tipo.longitud = maximo || n < 0 ? -1 : (args.isEmpty() ? 1 : n);
    else if (t == QLatin1String("nvarchar") || t == QLatin1String("nchar"))
        tipo.longitud = maximo || n < 0 ? -1 : 2 * (args.isEmpty() ? 1 : n);
    else if (t == QLatin1String("text") || t == QLatin1String("ntext") || t == QLatin1String("image") ||
             t == QLatin1String("uniqueidentifier"))
        tipo.longitud = 16;
    else if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
        tipo.longitud = LongitudDecimal(args.isEmpty() ? 18 : n);
    else if (t == QLatin1String("int") || t == QLatin1String("real") || t == QLatin1String("smallmoney") ||
             t == QLatin1String("smalldatetime"))
        tipo.longitud = 4;
    else if (t == QLatin1String("bigint") || t == QLatin1String("money") || t == QLatin1String("datetime") ||
             t == QLatin1String("float"))
        tipo.longitud = 8;
    else if (t == QLatin1String("smallint"))
        tipo.longitud = 2;
    else if (t == QLatin1String("tinyint") || t == QLatin1String("bit"))
        tipo.longitud = 1;
    else if (t == QLatin1String("date"))
        tipo.longitud = 3;
    return tipo;
}

// uniqueidentifier counts as text: it is compared and collated like the character types.
bool TipoDeclarado::esTexto() const
{
    static const QStringList textos = {QStringLiteral("varchar"), QStringLiteral("char"),
                                       QStringLiteral("nvarchar"), QStringLiteral("nchar"),
                                       QStringLiteral("text"), QStringLiteral("ntext"),
                                       QStringLiteral("uniqueidentifier")};
    return textos.contains(nombre);
}

// ---------------------------------------------------------------------------

QString Dialecto::OrdenTexto(const QString &expresion) const
{
    // Both engines sort the upper-cased value by character code rather than by locale; the cast
    // lets the expression be citext or any other type.
    if (motor() == Motor::PostgreSQL)
        return QStringLiteral("UPPER(CAST(") + expresion + QStringLiteral(" AS TEXT)) COLLATE \"C\"");
    return QStringLiteral("UPPER(") + expresion + QLatin1Char(')');
}

// One CREATE TABLE with every column and an optional composite key, then each column's
// SentenciasDeclararTipo after it, since those refer to a table that must already exist. On
// SQLite, columns A int and B varchar(10) keyed on A give CREATE TABLE "T" ("A" int, "B"
// varchar(10) COLLATE NOCASE, PRIMARY KEY ("A")).
QStringList Dialecto::SentenciasCrearTabla(const DefTabla &tabla) const
{
    QStringList columnas;
    for (const DefColumna &c : tabla.columnas) {
        Q_ASSERT(TipoSeguro(c.tipo));
        columnas << NombreSql(c.nombre) + QLatin1Char(' ') + TipoColumna(c.tipo);
    }
    if (!tabla.clavePrimaria.isEmpty()) {
        QStringList clave;
        for (const QString &c : tabla.clavePrimaria)
            clave << NombreSql(c);
        columnas << QStringLiteral("PRIMARY KEY (") + ComoTexto(clave) + QLatin1Char(')');
    }
    QStringList sentencias{QStringLiteral("CREATE TABLE ") + NombreSql(tabla.nombre) + QStringLiteral(" (") +
                           ComoTexto(columnas) + QLatin1Char(')')};
    for (const DefColumna &c : tabla.columnas)
        sentencias << SentenciasDeclararTipo(tabla.nombre, c);
    return sentencias;
}

// The new column's declaration statements follow the ALTER, as they do in table creation.
QStringList Dialecto::SentenciasAgregarColumna(const QString &tabla, const DefColumna &columna) const
{
    Q_ASSERT(TipoSeguro(columna.tipo));
    return QStringList{QStringLiteral("ALTER TABLE ") + NombreSql(tabla) + QStringLiteral(" ADD COLUMN ") +
                       NombreSql(columna.nombre) + QLatin1Char(' ') + TipoColumna(columna.tipo)} +
           SentenciasDeclararTipo(tabla, columna);
}

namespace {

// Runs the text unbound; on failure the error carries the SQL, so the report shows which statement
// failed.
bool EjecutarSql(const QSqlDatabase &db, const QString &sql, ErrorBD *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    Anotar(error, ErrorBD::Desde(q.lastError(), db.driverName(), sql));
    return false;
}

// Integer digits and decimals a numeric type holds; -1 when it is no exact number.
QPair<int, int> Digitos(const TipoDeclarado &t)
{
    const QString &n = t.nombre;
    if (n == QLatin1String("bit"))
        return {1, 0};
    if (n == QLatin1String("tinyint"))
        return {3, 0};
    if (n == QLatin1String("smallint"))
        return {5, 0};
    if (n == QLatin1String("int"))
        return {10, 0};
    if (n == QLatin1String("bigint"))
        return {19, 0};
    if (n == QLatin1String("money"))
        return {15, 4};
    if (n == QLatin1String("smallmoney"))
        return {6, 4};
    if (n == QLatin1String("decimal") || n == QLatin1String("numeric")) {
        const QStringList args = t.argumentos.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const int precision = args.isEmpty() ? 18 : args.at(0).trimmed().toInt();
        const int escala = args.size() < 2 ? 0 : args.at(1).trimmed().toInt();
        return {precision - escala, escala};
    }
    return {-1, -1};
}

// Characters a text type holds; max for the unbounded ones.
int Caracteres(const TipoDeclarado &t)
{
    // Halves the byte length of the n-types back into characters: nvarchar(40), stored as 80,
    // holds 40.
    if (t.longitud < 0 || t.nombre == QLatin1String("text") || t.nombre == QLatin1String("ntext"))
        return std::numeric_limits<int>::max();
    return t.nombre.startsWith(QLatin1Char('n')) ? t.longitud / 2 : t.longitud;
}

} // namespace

// Nothing for a type that is no exact number, such as float or varchar.
std::optional<int> TipoDeclarado::Decimales() const
{
    const int escala = Digitos(*this).second;
    return escala < 0 ? std::nullopt : std::optional<int>(escala);
}

std::optional<int> TipoDeclarado::Enteros() const
{
    const auto [enteros, escala] = Digitos(*this);
    return escala < 0 ? std::nullopt : std::optional<int>(enteros);
}

// Only the integer types have a range; tinyint runs 0 to 255, bit 0 to 1.
std::optional<std::pair<qint64, qint64>> TipoDeclarado::Intervalo() const
{
    using Par = std::pair<qint64, qint64>;
    if (nombre == QLatin1String("bit"))
        return Par{0, 1};
    if (nombre == QLatin1String("tinyint"))
        return Par{0, std::numeric_limits<quint8>::max()};
    if (nombre == QLatin1String("smallint"))
        return Par{std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    if (nombre == QLatin1String("int"))
        return Par{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    if (nombre == QLatin1String("bigint"))
        return Par{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    return std::nullopt;
}

// Texts compare characters, so varchar(20) to nvarchar(20) needs no change (20 against 20) and
// varchar(20) to varchar(40) does. Exact numbers widen when either side grows: int {10, 0} to
// decimal(18, 5) {13, 5} widens, and decimal(18, 5) to money {15, 4} widens on the integer digits
// even though the scale shrinks.
bool Dialecto::NecesitaAmpliar(const TipoDeclarado &actual, const TipoDeclarado &final)
{
    if (actual.esTexto() && final.esTexto())
        return Caracteres(actual) < Caracteres(final);
    const auto a = Digitos(actual);
    const auto f = Digitos(final);
    if (a.first >= 0 && f.first >= 0)
        return a.first < f.first || a.second < f.second;
    // Types of different kinds: change only to what is declared, never guess.
    return actual.nombre != final.nombre;
}

bool Dialecto::CambiarTipo(const QSqlDatabase &db, const QString &tabla, const DefColumna &columna,
                           ErrorBD *error) const
{
    Q_ASSERT(TipoSeguro(columna.tipo));
    const QStringList sentencias = SentenciasCambiarTipo(db, tabla, columna, error);
    // An empty list is a failure SentenciasCambiarTipo has already put in 'error'.
    if (sentencias.isEmpty())
        return false;
    // Inside a save it nests as a savepoint; alone it is its own transaction.
    Transaccion cambio(db, Transaccion::Anidada::PuntoGuardado);
    if (!cambio.Valida()) {
        Anotar(error, cambio.Error());
        return false;
    }
    for (const QString &sql : sentencias)
        if (!EjecutarSql(db, sql, error))
            return false; // the guard undoes the rebuild
    if (cambio.Confirmar())
        return true;
    Anotar(error, cambio.Error());
    return false;
}

QDateTime Dialecto::HoraServidorMenosCuatroMinutos(const QSqlDatabase &db) const
{
    return HoraServidor(db).addSecs(-4 * 60);
}

namespace {

// Runs a probe's query with the names bound in order. A failure is kept in
// the probe's result, so that a probe that could not run is never taken for
// a missing table or column.
bool Sondear(QSqlQuery &q, const QSqlDatabase &db, const QString &sql, const QStringList &nombres,
             ErrorBD &error)
{
    // Forward only: a probe reads at most its first row.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QString &nombre : nombres)
        q.addBindValue(nombre);
    if (q.exec())
        return true;
    error = ErrorBD::Desde(q.lastError(), db.driverName(), q.lastQuery());
    return false;
}

// 'ok' is set only after the query ran; 'existe' is true when it returned a row.
SondaTabla ProbarTablaCon(const QSqlDatabase &db, const QString &sql, const QString &tabla)
{
    SondaTabla sonda;
    QSqlQuery q(db);
    if (!Sondear(q, db, sql, {tabla}, sonda.error))
        return sonda;
    sonda.ok = true;
    sonda.existe = q.next();
    return sonda;
}

// The whole declaration is kept, and type and length come from Leer, so on PostgreSQL the probe
// gives the declared length rather than the engine's.
void DescribirColumna(SondaColumna &sonda, const QString &declarado)
{
    const TipoDeclarado tipo = TipoDeclarado::Leer(declarado);
    sonda.existe = true;
    sonda.declarado = declarado;
    sonda.tipo = tipo.nombre;
    sonda.longitud = tipo.longitud;
}

// SQLite keeps the declared names in the table definition, so columns are made with the
// declaration nearly as written.
class DialectoSqlite final : public Dialecto {
public:
    Motor motor() const override { return Motor::SQLite; }

    // "nvarchar(40) NOT NULL" becomes "nvarchar(40) COLLATE NOCASE NOT NULL", and "varchar(max)"
    // becomes "varchar(-1) COLLATE NOCASE".
    QString TipoColumna(const QString &declarado) const override
    {
        const TipoDeclarado tipo = TipoDeclarado::Leer(declarado);
        // The identity column becomes the table's key inline, so it must not also appear in a
        // PRIMARY KEY clause (see the key built in SentenciasCambiarTipo).
        if (tipo.identidad)
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        QString sql = tipo.nombre;
        // SQLite takes only numbers between the parentheses: an unbounded
        // length is kept as -1, which is how the probes report it anyway.
        if (tipo.longitud == -1)
            sql += QStringLiteral("(-1)");
        else if (!tipo.argumentos.isEmpty())
            sql += QLatin1Char('(') + tipo.argumentos + QLatin1Char(')');
        // Text compares without regard to letter case, as every query expects.
        if (tipo.esTexto())
            sql += QStringLiteral(" COLLATE NOCASE");
        if (tipo.noNulo)
            sql += QStringLiteral(" NOT NULL");
        return sql;
    }

    // NOCASE finds "CLIENTES" when asked for "clientes".
    SondaTabla ProbarTabla(const QSqlDatabase &db, const QString &tabla) const override
    {
        const QString sql =
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        return ProbarTablaCon(db, sql, tabla);
    }

    SondaColumna ProbarColumna(const QSqlDatabase &db, const QString &tabla,
                               const QString &columna) const override
    {
        const QString sql =
            QStringLiteral("SELECT name, type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
        SondaColumna sonda;
        QSqlQuery q(db);
        if (!Sondear(q, db, sql, {tabla, columna}, sonda.error))
            return sonda;
        sonda.ok = true;
        if (q.next())
            DescribirColumna(sonda, q.value(1).toString());
        return sonda;
    }

    // The embedded database keeps dates as the text bound: no zone of its own.
    bool PrepararSesion(const QSqlDatabase &, ErrorBD *) const override { return true; }

    QDateTime HoraServidor(const QSqlDatabase &) const override
    {
        // The embedded database runs on this workstation: its clock is the server's.
        return QDateTime::currentDateTime();
    }

    // IMMEDIATE takes SQLite's write lock when the transaction begins, so two writers meet at the
    // start instead of at their first write.
    QString SentenciaIniciarTransaccion() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // No row clause is needed: the write lock taken at the start holds the whole database until
    // the transaction ends.
    QString ClausulaBloqueo() const override { return {}; }
    QString SentenciaBloquearTabla(const QString &) const override { return {}; }
    // Its planner walks the article index for a search the same with or
    // without gathered statistics, and nothing else gathers them: a bulk
    // write adds none either.
    QString SentenciaEstadisticas(const QString &) const override { return {}; }

protected:
    // SQLite keeps the declared type in the table's definition: the table is
    // made again under the new declaration and its rows copied over.
    QStringList SentenciasCambiarTipo(const QSqlDatabase &db, const QString &tabla, const DefColumna &columna,
                                      ErrorBD *error) const override
    {
        QSqlQuery definicion(db);
        definicion.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                          "AND name = ? COLLATE NOCASE"));
        definicion.addBindValue(tabla);
        // Either the query failed or the table is missing; in the second case a statement error
        // naming the table is made up, since the driver reported none.
        if (!definicion.exec() || !definicion.next()) {
            Anotar(error, ErrorBD::Desde(definicion.lastError().isValid()
                                            ? definicion.lastError()
                                            : QSqlError(QStringLiteral("No existe la tabla ") + tabla, {},
                                                        QSqlError::StatementError),
                                        db.driverName()));
            return {};
        }
        // The stored name with its own letter case, used for every later statement.
        const QString nombre = definicion.value(0).toString();
        // AUTOINCREMENT in the stored definition marks a table whose key was an identity column.
        const bool autoincremento = definicion.value(1).toString().contains(QLatin1String("AUTOINCREMENT"),
                                                                             Qt::CaseInsensitive);
        QSqlQuery columnas(db);
        // 'pk' is the column's 1-based position in the primary key, 0 for a column outside it;
        // ORDER BY cid keeps the table's column order.
        columnas.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"));
        columnas.addBindValue(nombre);
        if (!columnas.exec()) {
            Anotar(error, ErrorBD::Desde(columnas.lastError(), db.driverName()));
            return {};
        }
        DefTabla nueva{nombre + QStringLiteral("__nueva"), {}, {}};
        QMap<int, QString> clave;
        QStringList lista;
        bool hallada = false;
        while (columnas.next()) {
            const QString col = columnas.value(0).toString();
            QString tipo = columnas.value(1).toString();
            const int enClave = columnas.value(3).toInt();
            // The changed column takes the new declaration whole, its NOT NULL included; its old
            // not-null flag is not added.
            if (col.compare(columna.nombre, Qt::CaseInsensitive) == 0) {
                tipo = columna.tipo;
                hallada = true;
            } else if (autoincremento && enClave == 1 && tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                tipo = QStringLiteral("int IDENTITY(1,1) NOT NULL");
            } else if (columnas.value(2).toInt() == 1) {
                tipo += QStringLiteral(" NOT NULL");
            }
            // The map orders the key by position: B at 2 and A at 1 give PRIMARY KEY (A, B). An
            // identity column stays out of it, being the key inline already.
            if (enClave > 0 && !TipoDeclarado::Leer(tipo).identidad)
                clave.insert(enClave, col);
            nueva.columnas.append({col, tipo});
            lista << NombreSql(col);
        }
        if (!hallada) {
            Anotar(error, ErrorBD::Desde(QSqlError(QStringLiteral("No existe la columna ") + columna.nombre, {},
                                                  QSqlError::StatementError),
                                        db.driverName()));
            return {};
        }
        nueva.clavePrimaria = clave.values();
        const QString columnasSql = lista.join(QStringLiteral(", "));
        // Create "<table>__nueva", copy the rows column by column in one order, drop the old
        // table, then rename the new one to the old name; CambiarTipo runs these in one
        // transaction, so a failure leaves the old table.
        return SentenciasCrearTabla(nueva) +
               QStringList{QStringLiteral("INSERT INTO ") + NombreSql(nueva.nombre) + QStringLiteral(" (") +
                               columnasSql + QStringLiteral(") SELECT ") + columnasSql + QStringLiteral(" FROM ") +
                               NombreSql(nombre),
                           QStringLiteral("DROP TABLE ") + NombreSql(nombre),
                           QStringLiteral("ALTER TABLE ") + NombreSql(nueva.nombre) + QStringLiteral(" RENAME TO ") +
                               NombreSql(nombre)};
    }

    // Quoted with its case kept, as SQLite matches names without regard to case anyway.
    QString NombreSql(const QString &n) const override { return QLatin1Char('"') + n + QLatin1Char('"'); }
};

class DialectoPostgres final : public Dialecto {
public:
    Motor motor() const override { return Motor::PostgreSQL; }

    // Every text type becomes citext, so "nvarchar(40) NOT NULL" becomes "citext NOT NULL"; the
    // length lives in the column's comment. BY DEFAULT still accepts an explicit value for the
    // identity column.
    QString TipoColumna(const QString &declarado) const override
    {
        const TipoDeclarado tipo = TipoDeclarado::Leer(declarado);
        if (tipo.identidad)
            return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY NOT NULL");
        QString sql = TipoBase(tipo);
        if (tipo.noNulo)
            sql += QStringLiteral(" NOT NULL");
        return sql;
    }

    SondaTabla ProbarTabla(const QSqlDatabase &db, const QString &tabla) const override
    {
        // relkind 'r' and 'p' are plain and partitioned tables; lower(?) matches the lower-case
        // names NombreSql creates, in the session's current schema only.
        const QString sql =
            QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema() "
                           "AND c.relname = lower(?)");
        return ProbarTablaCon(db, sql, tabla);
    }

    SondaColumna ProbarColumna(const QSqlDatabase &db, const QString &tabla,
                               const QString &columna) const override
    {
        // format_type gives the engine's text, such as "character varying(40)"; col_description
        // reads the declaration SentenciasDeclararTipo stored. attnum > 0 leaves out system
        // columns, and attisdropped leaves out dropped ones.
        const QString sql = QStringLiteral(
            "SELECT format_type(a.atttypid, a.atttypmod), col_description(c.oid, a.attnum) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema() AND c.relname = lower(?) "
            "AND a.attname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped");
        SondaColumna sonda;
        QSqlQuery q(db);
        if (!Sondear(q, db, sql, {tabla, columna}, sonda.error))
            return sonda;
        sonda.ok = true;
        if (q.next()) {
            // The declared type travels in the column's comment; a column
            // made by other means is described from its engine type.
            const QString comentario = q.value(1).toString();
            DescribirColumna(sonda,
                             comentario.isEmpty() ? DeclaradoDesdeMotor(q.value(0).toString()) : comentario);
        }
        return sonda;
    }

    // The zone by its name follows the workstation's changes to summer time;
    // a server whose zone list lacks the name gets the offset in effect now,
    // in hours east of UTC.
    bool PrepararSesion(const QSqlDatabase &db, ErrorBD *error) const override
    {
        // A workstation at UTC−6 gives "-6" and one at UTC+5:30 gives "5.5", from seconds east of
        // UTC divided by 3600.
        const QString nombre = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        const QString desfase = QString::number(QDateTime::currentDateTime().offsetFromUtc() / 3600.0);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"));
        // The zone name first, the offset only if the name fails; an empty one is skipped. The
        // 'false' keeps the setting for the whole session, not just the current transaction.
        for (const QString &zona : {nombre, desfase}) {
            if (zona.isEmpty())
                continue;
            q.bindValue(0, zona);
            if (q.exec())
                return true;
        }
        // When both fail, the error is that of the last attempt.
        Anotar(error, ErrorBD::Desde(q.lastError(), db.driverName(), q.lastQuery()));
        return false;
    }

    // The session's zone is the workstation's (PrepararSesion): its local
    // time is the workstation's clock as the server keeps it.
    QDateTime HoraServidor(const QSqlDatabase &db) const override
    {
        QSqlQuery q(db);
        // A time without zone, in the session's zone; when the query fails, the workstation's
        // clock is returned with no error.
        if (q.exec(QStringLiteral("SELECT LOCALTIMESTAMP")) && q.next())
            return q.value(0).toDateTime();
        return QDateTime::currentDateTime();
    }

    // A plain BEGIN takes no lock: locks come from the FOR UPDATE clause and from
    // SentenciaBloquearTabla.
    QString SentenciaIniciarTransaccion() const override { return QStringLiteral("BEGIN"); }
    QString ClausulaBloqueo() const override { return QStringLiteral(" FOR UPDATE"); }
    // A row lock cannot hold back the insert of a first row: the table's lock
    // can, and this mode lets readers through.
    QString SentenciaBloquearTabla(const QString &tabla) const override
    {
        // This mode conflicts with itself and with the row writes of other transactions, but not
        // with plain reads.
        return QStringLiteral("LOCK TABLE ") + NombreSql(tabla) + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE");
    }
    // Until the server's own collector gets to a table it has just been
    // given thousands of rows, the planner plans for the table as it was:
    // a search over all of them instead of a walk of the index.
    QString SentenciaEstadisticas(const QString &tabla) const override
    {
        return QStringLiteral("ANALYZE ") + NombreSql(tabla);
    }

protected:
    QStringList SentenciasCambiarTipo(const QSqlDatabase &, const QString &tabla, const DefColumna &columna,
                                      ErrorBD *) const override
    {
        // USING casts the stored values to the new type, for example "PRECIO"::numeric(18,6). The
        // comment is then rewritten to the new declaration. NOT NULL is not part of TipoBase, so
        // the column keeps the nullability it had.
        const QString tipo = TipoBase(TipoDeclarado::Leer(columna.tipo));
        return QStringList{QStringLiteral("ALTER TABLE ") + NombreSql(tabla) + QStringLiteral(" ALTER COLUMN ") +
                           NombreSql(columna.nombre) + QStringLiteral(" TYPE ") + tipo + QStringLiteral(" USING ") +
                           NombreSql(columna.nombre) + QStringLiteral("::") + tipo} +
               SentenciasDeclararTipo(tabla, columna);
    }

    // Quoted in lower case: the same name unquoted SQL folds to, and safe
    // for names that are also key words.
    QString NombreSql(const QString &n) const override { return QLatin1Char('"') + n.toLower() + QLatin1Char('"'); }

    // The engine's types keep no declared length: the column's comment does.
    QStringList SentenciasDeclararTipo(const QString &tabla, const DefColumna &c) const override
    {
        // The declaration goes in unchanged between single quotes; TipoSeguro's pattern lets no
        // quote into it.
        return {QStringLiteral("COMMENT ON COLUMN ") + NombreSql(tabla) + QLatin1Char('.') + NombreSql(c.nombre) +
                QStringLiteral(" IS '") + c.tipo + QLatin1Char('\'')};
    }

private:
    // bit maps to integer rather than boolean, and money to numeric(19,4), which holds Digitos'
    // {15, 4}; datetime keeps milliseconds. A name not listed passes through as it is.
    static QString TipoBase(const TipoDeclarado &tipo)
    {
        const QString &t = tipo.nombre;
        if (tipo.esTexto())
            return QStringLiteral("citext");
        if (t == QLatin1String("int"))
            return QStringLiteral("integer");
        if (t == QLatin1String("bit"))
            return QStringLiteral("integer");
        if (t == QLatin1String("tinyint") || t == QLatin1String("smallint"))
            return QStringLiteral("smallint");
        if (t == QLatin1String("bigint"))
            return QStringLiteral("bigint");
        if (t == QLatin1String("money"))
            return QStringLiteral("numeric(19,4)");
        if (t == QLatin1String("smallmoney"))
            return QStringLiteral("numeric(10,4)");
        if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
            return tipo.argumentos.isEmpty() ? QStringLiteral("numeric(18,0)")
                                             : QStringLiteral("numeric(") + tipo.argumentos + QLatin1Char(')');
        if (t == QLatin1String("float"))
            return QStringLiteral("double precision");
        if (t == QLatin1String("real"))
            return QStringLiteral("real");
        if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime"))
            return QStringLiteral("timestamp(3)");
        if (t == QLatin1String("date"))
            return QStringLiteral("date");
        if (t == QLatin1String("image") || t == QLatin1String("varbinary") || t == QLatin1String("binary"))
            return QStringLiteral("bytea");
        return t;
    }

    // The reverse, for a column without a comment: "character varying(40)" gives "varchar(40)",
    // "numeric(18,5)" gives "decimal(18,5)", and citext or an unbounded character varying gives
    // "varchar(max)".
    static QString DeclaradoDesdeMotor(const QString &tipo)
    {
        static const QRegularExpression conLongitud(QStringLiteral("^(character varying|character)\\((\\d+)\\)$"));
        const auto m = conLongitud.match(tipo);
        if (m.hasMatch())
            return (m.captured(1) == QLatin1String("character") ? QStringLiteral("char(")
                                                                : QStringLiteral("varchar(")) +
                   m.captured(2) + QLatin1Char(')');
        if (tipo == QLatin1String("citext") || tipo == QLatin1String("character varying"))
            return QStringLiteral("varchar(max)");
        if (tipo.startsWith(QLatin1String("numeric")))
            return QStringLiteral("decimal") + tipo.mid(7);
        if (tipo == QLatin1String("double precision"))
            return QStringLiteral("float");
        if (tipo.startsWith(QLatin1String("timestamp")))
            return QStringLiteral("datetime");
        if (tipo == QLatin1String("bytea"))
            return QStringLiteral("image");
        if (tipo == QLatin1String("boolean"))
            return QStringLiteral("bit");
        return tipo; // integer, smallint, bigint, real, text, date
    }
};

} // namespace

// One instance per engine, built on first use and kept until the program ends; any engine other
// than PostgreSQL gets SQLite's.
const Dialecto &Dialecto::De(Motor motor)
{
    static const DialectoSqlite sqlite;
    static const DialectoPostgres postgres;
    if (motor == Motor::PostgreSQL)
        return postgres;
    return sqlite;
}

const Dialecto &Dialecto::De(const QSqlDatabase &db)
{
    // "QPSQL" is Qt's PostgreSQL driver; a connection with any other driver is treated as SQLite.
    return De(db.driverName() == QLatin1String("QPSQL") ? Motor::PostgreSQL : Motor::SQLite);
}
