#pragma once

#include "BaseDePrueba.h"

#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <optional>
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
//
// With a second work ('despues'), it goes on once this workstation waits
// for it, as a save goes on with its next statements, and commits after:
// a save of this workstation that holds a lock the second work needs
// meets it in a circle, which PostgreSQL ends by failing one of the two.
class OtraEstacion {
public:
    using Trabajo = std::function<bool(QSqlDatabase &db)>;

    OtraEstacion(const BaseDePrueba &base, Trabajo trabajo, Trabajo despues = {});

    // A work of statements run one after the other, each with its values
    // bound (an empty text is skipped); the first failure's statement and
    // text in *falla, which outlives the work.
    struct Sentencia {
        QString sql;
        QVariantList valores = {};
    };
    static Trabajo Sentencias(const QList<Sentencia> &sentencias, QString *falla);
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
    void Correr(Trabajo trabajo, Trabajo despues);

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

// Another workstation that does its work the moment this one is about to
// run a statement beginning with 'inicio' (the first such one), and commits
// it as that statement runs: on PostgreSQL once this one is seen waiting
// for it, on SQLite at once, so that the statement meets the other's write
// held or just committed, after this workstation's earlier reads.
//
//     OtraEstacionAntes otra(m_base, u"UPDATE X SET"_s, OtraEstacion::Sentencias({...}, &falla));
//     ... what runs that statement ...
//     QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
class OtraEstacionAntes {
public:
    OtraEstacionAntes(const BaseDePrueba &base, const QString &inicio, OtraEstacion::Trabajo trabajo);
    ~OtraEstacionAntes();
    OtraEstacionAntes(const OtraEstacionAntes &) = delete;
    OtraEstacionAntes &operator=(const OtraEstacionAntes &) = delete;

    // Once the statement has run: false when it never came or the other's
    // work failed (see Falla).
    bool Terminar();
    QString Falla() const;

private:
    std::optional<OtraEstacion> m_otra;
    QString m_falla;
};
