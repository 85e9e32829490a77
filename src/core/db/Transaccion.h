#pragma once

#include "Conexion.h"
#include "core/base/ErrorBD.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace ModEstandar {
// Not 0 while a save transaction is open on the main connection (its depth).
inline int TransaccionAbierta = 0;
} // namespace ModEstandar

// A save's transaction: rolled back unless committed. Guards nested inside
// an open one join it, and only the outermost begins and commits. On SQLite
// the begin takes the write lock at once, so the folios a save reads cannot
// be read by another workstation until it ends.
//
// Once the transaction of a live guard has been rolled back (an inner guard
// gave up, an error report undid the save, the commit failed), every
// statement on that connection is refused until the outermost guard is
// gone: the rest of the save would otherwise run in autocommit and be kept
// while the save reports failure.
class Transaccion {
public:
    // How a guard opened inside a save behaves.
    enum class Anidada {
        Unirse,       // part of the save: giving up dooms the whole save
        PuntoGuardado // a savepoint: giving up undoes only its own work
    };

    explicit Transaccion(const QSqlDatabase &db = ModEstandar::ConexionPrincipal(),
                         Anidada anidada = Anidada::Unirse);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    [[nodiscard]] bool Valida() const { return m_valida; }
    [[nodiscard]] bool Confirmar();
    void Deshacer();
    const ErrorBD &Error() const { return m_error; }

    // Runs 'escribir' inside one transaction on the main connection and
    // commits it: false, with the writer's reason (else the transaction's)
    // in 'error', when anything failed and nothing was kept.
    static bool EnUna(const std::function<bool(ErrorBD &)> &escribir, ErrorBD &error);

    // Rolls back whatever transaction is open on the connection, ending
    // every guard on it (the error reports do this).
    static void DeshacerAbierta(const QSqlDatabase &db = ModEstandar::ConexionPrincipal());
    static int Profundidad(const QSqlDatabase &db);
    // A statement of the open save failed: the save can no longer commit.
    static void AnotarFallo(const QSqlDatabase &db);

    // The connection refuses statements: a save that is still running has
    // lost its transaction. The error it answers with is ErrorTerminada().
    static bool Terminada(const QSqlDatabase &db);
    static ErrorBD ErrorTerminada(const QString &sentencia = {});
    static const QString TextoTerminada;

    // Run first in a save that decides from the rows a table holds (the
    // largest folio, a row still missing): the other saves of that table
    // wait until this one ends, readers do not. SQLite's save already holds
    // the write lock, and sends nothing. False, with the failure in *error.
    static bool BloquearTabla(const QString &tabla, ErrorBD *error,
                              const QSqlDatabase &db = ModEstandar::ConexionPrincipal());

    // While alive, statements run although a save on the connection has
    // lost its transaction: for the error reports' own work (reconnecting),
    // which belongs to no save.
    class FueraDelGuardado {
    public:
        explicit FueraDelGuardado(const QSqlDatabase &db = ModEstandar::ConexionPrincipal());
        ~FueraDelGuardado();
        FueraDelGuardado(const FueraDelGuardado &) = delete;
        FueraDelGuardado &operator=(const FueraDelGuardado &) = delete;

    private:
        QString m_conexion;
    };

private:
    bool DeshacerPunto();

    QSqlDatabase m_db;
    ErrorBD m_error;
    QString m_punto; // the savepoint of a guard nested as one
    quint64 m_generacion = 0;
    bool m_valida = false;
    bool m_terminada = false;
    bool m_externa = false;
    bool m_fallidaAntes = false; // the save had a failed statement before the savepoint
};

// Reads that belong together see one state of the database. On SQLite each
// statement otherwise begins and ends a read of its own (its locks taken and
// dropped every time), and a save another workstation commits between two of
// them would be seen half. Only for reads: on SQLite a save cannot begin on
// the connection while it is alive. Inside a save, which already reads one
// state, and on PostgreSQL it sends nothing.
class LecturaFija {
public:
    explicit LecturaFija(const QSqlDatabase &db = ModEstandar::ConexionPrincipal());
    ~LecturaFija();
    LecturaFija(const LecturaFija &) = delete;
    LecturaFija &operator=(const LecturaFija &) = delete;

    // Whether it began a read of its own.
    [[nodiscard]] bool Abierta() const { return m_abierta; }

private:
    QSqlDatabase m_db;
    bool m_abierta = false;
};
