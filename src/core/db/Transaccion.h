#pragma once

#include "Conexion.h"
#include "core/base/ErrorBD.h"

#include <QSqlDatabase>

namespace ModEstandar {
// Not 0 while a save transaction is open on the main connection (its depth).
inline int TransaccionAbierta = 0;
} // namespace ModEstandar

// A save's transaction: rolled back unless committed. Guards nested inside
// an open one join it, and only the outermost begins and commits. On SQLite
// the begin takes the write lock at once, so the folios a save reads cannot
// be read by another workstation until it ends.
class Transaccion {
public:
    explicit Transaccion(const QSqlDatabase &db = ModEstandar::ConexionPrincipal());
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    [[nodiscard]] bool Valida() const { return m_valida; }
    [[nodiscard]] bool Confirmar();
    void Deshacer();
    const ErrorBD &Error() const { return m_error; }

    // Rolls back whatever transaction is open on the connection, ending
    // every guard on it (the error reports do this).
    static void DeshacerAbierta(const QSqlDatabase &db = ModEstandar::ConexionPrincipal());
    static int Profundidad(const QSqlDatabase &db);
    // A statement of the open save failed: the save can no longer commit.
    static void AnotarFallo(const QSqlDatabase &db);

private:
    QSqlDatabase m_db;
    ErrorBD m_error;
    quint64 m_generacion = 0;
    bool m_valida = false;
    bool m_terminada = false;
    bool m_externa = false;
};
