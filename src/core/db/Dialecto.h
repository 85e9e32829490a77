#pragma once

#include "EsquemaInicial.h"
#include "core/base/ErrorBD.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What differs between the two engines, and nothing else: where a database
// lives, column types, the probes of the schema, server time and the write
// lock of a save. All other SQL is written once for both.

enum class Motor { SQLite, PostgreSQL };

// Where a connection's parameters point to.
struct UbicacionBD {
    Motor motor = Motor::SQLite;
    QString archivo; // SQLite: the database file
    QString host;    // PostgreSQL
    int puerto = 5432;
    QString nombreBase; // PostgreSQL: the database name as the server keeps it

    // Reads the server text: empty or "(local)" is the embedded database in
    // the data folder, a path is a folder holding SQLite databases, anything
    // else a PostgreSQL server as host or host:port. False when the
    // database name is not a plain identifier.
    static bool Resolver(const QString &servidor, const QString &baseDatos, UbicacionBD &ubicacion);
};

// A declared column type read the way the schema steps compare them: the
// base type name in lower case and the stored length in bytes (the declared
// length of a varchar, 9 for decimal(19,6), 8 for money, 4 for int, -1 for
// the MAX types).
struct TipoDeclarado {
    QString nombre;
    int longitud = 0;
    bool identidad = false;
    bool noNulo = false;
    QString argumentos; // what stood between the parentheses, "150", "18, 5", "max"

    static TipoDeclarado Leer(const QString &declarado);
    bool esTexto() const;
    // The decimals an exact number of this type keeps (money 4, decimal(19,6)
    // 6, int 0); none for a type that is no exact number.
    std::optional<int> Decimales() const;
    // The whole digits an exact number of this type keeps (money 15,
    // decimal(19,6) 13); none for a type that is no exact number.
    std::optional<int> Enteros() const;
    // The least and the greatest value of a whole-number type (tinyint 0 and
    // 255); none for any other type.
    std::optional<std::pair<qint64, qint64>> Intervalo() const;
};

// What a column probe reports.
struct SondaColumna {
    bool ok = false;     // the probe ran
    bool existe = false; // the column is there
    QString tipo;        // as TipoDeclarado::nombre
    int longitud = 0;    // as TipoDeclarado::longitud
    QString declarado;   // the declared type as the engine keeps it ("decimal(18, 5)")
    ErrorBD error;
};

struct SondaTabla {
    bool ok = false;
    bool existe = false;
    ErrorBD error;
};

class Dialecto {
public:
    virtual ~Dialecto() = default;

    static const Dialecto &De(Motor motor);
    static const Dialecto &De(const QSqlDatabase &db);

    virtual Motor motor() const = 0;

    // An ORDER BY key that sorts a text the same on both engines: upper
    // case, then by code point (PostgreSQL's locale collation would pass
    // over blanks and signs).
    QString OrdenTexto(const QString &expresion) const;

    // The engine's type for a declared column type ("varchar(20) NOT NULL").
    virtual QString TipoColumna(const QString &declarado) const = 0;

    // The statements that create the table (and record its declared types).
    QStringList SentenciasCrearTabla(const DefTabla &tabla) const;
    // The statements that add one column to an existing table.
    QStringList SentenciasAgregarColumna(const QString &tabla, const DefColumna &columna) const;

    virtual SondaTabla ProbarTabla(const QSqlDatabase &db, const QString &tabla) const = 0;
    virtual SondaColumna ProbarColumna(const QSqlDatabase &db, const QString &tabla,
                                       const QString &columna) const = 0;

    // What a connection needs before its first statement, run again at
    // every reopening. PostgreSQL's session takes the workstation's own
    // time zone: the driver sends every date as UTC and reads a stored one
    // as the workstation's clock, and the server's own zone (a shared or
    // rented server may keep UTC) would move both by its difference. False,
    // with the error, when the session cannot be set.
    [[nodiscard]] virtual bool PrepararSesion(const QSqlDatabase &db, ErrorBD *error = nullptr) const = 0;

    // Server time, and the time documents are dated with (four minutes
    // earlier, so a clock slightly ahead of the tax authority's is tolerated).
    virtual QDateTime HoraServidor(const QSqlDatabase &db) const = 0;
    QDateTime HoraServidorMenosCuatroMinutos(const QSqlDatabase &db) const;

    // How a save begins: on SQLite it takes the write lock at once, so two
    // workstations never read the same folio.
    virtual QString SentenciaIniciarTransaccion() const = 0;
    // Appended to a SELECT that reads a folio inside a save.
    virtual QString ClausulaBloqueo() const = 0;
    // Run first in a save that decides from the rows a table holds (none yet,
    // or some): other saves of the table wait, readers do not. Empty when the
    // begin of the save already locks (SQLite). Table names come from the code.
    virtual QString SentenciaBloquearTabla(const QString &tabla) const = 0;
    // Gathers the table's statistics for the planner, run right after a
    // bulk write filled or replaced it; empty where the planner needs none.
    // Table names come from the code.
    virtual QString SentenciaEstadisticas(const QString &tabla) const = 0;

    // Gives an existing column a new declared type, keeping every row; all
    // or nothing. SQLite has no ALTER COLUMN: the table is rebuilt.
    [[nodiscard]] bool CambiarTipo(const QSqlDatabase &db, const QString &tabla, const DefColumna &columna,
                                   ErrorBD *error = nullptr) const;

    // Whether a column of type 'actual' must change to reach 'final': false
    // when it already holds everything the final type holds (the same type
    // or a wider one), so that a widening never narrows a column.
    static bool NecesitaAmpliar(const TipoDeclarado &actual, const TipoDeclarado &final);

    // Identifier check for names that must reach SQL text (database names).
    static bool EsIdentificadorSimple(const QString &nombre);

protected:
    // A table or column name as SQL text (names come from the code only).
    virtual QString NombreSql(const QString &nombre) const = 0;
    // What records a column's declared type where the engine's type cannot.
    virtual QStringList SentenciasDeclararTipo(const QString &, const DefColumna &) const { return {}; }
    // The statements that change the column's type (run in one transaction).
    virtual QStringList SentenciasCambiarTipo(const QSqlDatabase &db, const QString &tabla,
                                              const DefColumna &columna, ErrorBD *error) const = 0;
};
