#pragma once

#include "BaseDePrueba.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// Another workstation on the test's database, in a thread and on a
// connection of its own: it begins a transaction as a save does, does its
// work, and holds it uncommitted until this workstation is seen waiting for
// its lock (PostgreSQL tells, from its list of sessions) or, on SQLite,
// where a waiting connection cannot be seen, until the test says it is
// about to run what must wait. Then it commits.
//
//     OtraEstacion otra(m_base, [](QSqlDatabase &db) { ... });
//     QVERIFY(otra.EsperarTrabajo());
//     otra.Pedir();
//     ... what must wait for the other workstation ...
//     QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
//     QVERIFY(otra.SeVioEsperar());   // PostgreSQL
class OtraEstacion {
public:
    using Trabajo = std::function<bool(QSqlDatabase &db)>;

    OtraEstacion(const BaseDePrueba &base, Trabajo trabajo);
    ~OtraEstacion();
    OtraEstacion(const OtraEstacion &) = delete;
    OtraEstacion &operator=(const OtraEstacion &) = delete;

    // True once the work is done and held; false when it failed.
    bool EsperarTrabajo();
    // This workstation is about to ask for what the other one holds.
    void Pedir() { m_pedido = true; }
    // Once what had to wait has run: the commit, if it has not come yet,
    // comes now. False when something failed (see Falla).
    bool Terminar();
    QString Falla() const { return m_falla; }
    // PostgreSQL: another session of the database was seen waiting for a
    // lock before the commit.
    bool SeVioEsperar() const { return m_seVioEsperar; }

private:
    void Correr(Trabajo trabajo);

    QString m_driver, m_base, m_host, m_usuario, m_clave, m_opciones;
    int m_puerto = 0;
    QString m_falla; // written by the thread before m_listo or m_terminada
    std::atomic<bool> m_listo = false;
    std::atomic<bool> m_pedido = false;
    std::atomic<bool> m_soltar = false; // the test gives up: commit at once
    std::atomic<bool> m_terminada = false;
    std::atomic<bool> m_seVioEsperar = false;
    std::thread m_hilo;
};
