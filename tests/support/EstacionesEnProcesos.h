#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BaseDePrueba;

// Workstations in processes of their own, for the tests of saves made at
// the same moment: each is the test's own executable started with
// KANTELO_PROCESO naming a work registered with Pruebas::RegistrarProceso,
// the test database in its environment (KANTELO_BD_SERVIDOR, _USUARIO,
// _PASSWORD, _BASE), KANTELO_EQUIPO "CAJA<n>" and what its own entry adds.
// The work opens the database (ConectarEstacion), says it is ready and
// waits for the word (EsperarSenal), so that no workstation starts before
// all are ready, then says what became of its saves on its output. A work
// of rounds waits for the word again before each: the test lets all go
// one round at a time (SoltarRonda), looks at the database while they wait
// again (Listas), and gives the last round's word with Soltar.
class EstacionesEnProcesos {
public:
    EstacionesEnProcesos(const BaseDePrueba &base, const QString &proceso,
                         const QList<QHash<QString, QString>> &entornos);
    ~EstacionesEnProcesos();
    EstacionesEnProcesos(const EstacionesEnProcesos &) = delete;
    EstacionesEnProcesos &operator=(const EstacionesEnProcesos &) = delete;

    // Whether every one has said it is ready, once more than it was given
    // the word.
    bool Listas();
    // The word to each, all at once: one whose word waited in its buffer
    // would start only once another had finished. The last word: a work that
    // waited for another would get none.
    void Soltar();
    // The word for one round, the way left open for the next.
    void SoltarRonda();

    // What one said after it was ready, once it ended.
    struct Salida {
        int codigo = -1; // the exit code; -1 when it crashed or hung
        QStringList lineas;
        QString errores;
        QString Todo() const { return lineas.join(u'\n') + u'\n' + errores; }
    };
    QList<Salida> Terminar();

private:
    // Only a hung workstation meets this.
    QDeadlineTimer m_limite{180000};
    void Enviar(bool ultima);

    std::vector<std::unique_ptr<QProcess>> m_procesos;
    QList<QByteArray> m_leido;
    qsizetype m_soltadas = 0; // words given to each
};

// In the workstation's process: the main connection opened on the test
// database its environment names.
bool ConectarEstacion();
// Says "listo" and waits for the test's word; false when none came.
bool EsperarSenal();
