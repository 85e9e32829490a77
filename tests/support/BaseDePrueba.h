#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

// A fresh database for one test row, on SQLite or on the private PostgreSQL
// that test.sh starts (KANTELO_PG). The stored connection parameters of the
// run point at it; the main connection is left closed.
class BaseDePrueba {
public:
    BaseDePrueba() = default;
    ~BaseDePrueba();

    // The engines a database test runs on: "sqlite" always, "pg" too.
    static QStringList Motores();
    static bool HayPostgres();
    // Why a "pg" row cannot run, or empty.
    static QString MotivoSinPostgres();

    // Creates VELDRANO's equivalent for the engine ("sqlite", "pg") under a
    // name of its own. With crear=false only the location is prepared.
    bool Preparar(const QString &motor, bool crear = true);
    // Opens the main connection on it.
    bool Abrir();
    // Like Preparar and Abrir, on a database that has been through 'pasos'
    // (the schema steps a whole test class needs). The process's first call
    // for a 'clave' runs them and keeps the result as an original of its
    // own; later calls copy that original instead of running them again.
    bool PrepararConPasos(const QString &motor, const QString &clave, const std::function<bool()> &pasos);
    // Closes the main connection and removes the database.
    void Limpiar();

    QString servidor;
    QString usuario;
    QString password;
    QString baseDatos;
    QString motor;
    QString carpeta; // SQLite: the folder that holds the database

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_creadaEnPg = false;
};

// Starts every test with the settings of a temporary store, so no test
// reads or writes the user's own settings.
void UsarAjustesDePrueba();

// A "motor" column with one row per engine, for tests that need no other data.
void AgregarMotores();

// The rows of a data table are named "<engine>:<case>".
QByteArray NombreFila(const QString &motor, const char *caso);

// The originals every test process copies its databases from, made once for
// a ctest run in the folder KANTELO_PLANTILLAS names (and on the server),
// and removed after it.
bool PrepararPlantillas();
bool QuitarPlantillas();

// Drops what the process's tests left on the server and writes the settings
// out, before the process's temporary folder goes.
void TerminarPruebas();

// Statements on the main connection, with their values bound.

// Runs one statement. A failure is logged with the statement and the
// driver's text, so the check that fails can say less.
bool Ejecutar(const QString &sql, const QVariantList &valores = {});
// One INSERT of the columns listed ("A, B, C") per row, in order; false at
// the first that fails.
bool InsertarFilas(const QString &tabla, const QString &columnas, const QList<QVariantList> &filas);
// The first value of the first row; an invalid QVariant when the statement
// fails or returns no row.
QVariant Valor(const QString &sql, const QVariantList &valores = {});
// The number a query of one value returns, or -1.
qint64 ValorEntero(const QString &sql, const QVariantList &valores = {});
// The first value of every row, as text; empty when the statement fails.
QStringList Textos(const QString &sql, const QVariantList &valores = {});
// The plan the engine gives a query with those values, one line a step
// (SQLite's EXPLAIN QUERY PLAN details, PostgreSQL's EXPLAIN with the
// values written in as literals, asked with sequential scans off since a
// test's tables are small); the driver's error text when it fails.
QString PlanConsulta(const QString &sql, const QVariantList &valores);
// The rows the engine's planner counts in the table by the statistics
// gathered for it (PostgreSQL's pg_class with pg_stats rows for its
// columns, SQLite's sqlite_stat1); -1 while none were gathered.
qint64 FilasSegunEstadisticas(const QString &tabla);

// Prepares a fresh database for the row's engine, or skips the row when the
// engine is not available.
#define USAR_BASE(base, motor, crear)                                                                              \
    do {                                                                                                           \
        if ((motor) == QLatin1String("pg") && !BaseDePrueba::HayPostgres())                                        \
            QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));                                                  \
        QVERIFY2((base).Preparar((motor), (crear)), "no se pudo preparar la base de prueba");                     \
    } while (false)
