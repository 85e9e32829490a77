/*
 * Runs several copies of the test executable as stations against one database and steps them in
 * rounds over their standard input and output. The parent starts one process per environment,
 * passing the connection and a station name. Each child connects with ConectarEstacion and calls
 * EsperarSenal, which prints "listo" and blocks until a line arrives. Listas waits until each
 * child has printed one more "listo" than the rounds released so far. Soltar and SoltarRonda write
 * "ya" to every child, and Terminar gathers exit codes and output; m_limite bounds all these waits
 * together.
 */
#include "EstacionesEnProcesos.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>

using namespace Qt::StringLiterals;

EstacionesEnProcesos::EstacionesEnProcesos(const BaseDePrueba &base, const QString &proceso,
                                           const QList<QHash<QString, QString>> &entornos)
    : m_leido(entornos.size())
{
    for (qsizetype i = 0; i < entornos.size(); ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(u"KANTELO_PROCESO"_s, proceso);
        entorno.insert(u"KANTELO_BD_SERVIDOR"_s, base.servidor);
        entorno.insert(u"KANTELO_BD_USUARIO"_s, base.usuario);
        entorno.insert(u"KANTELO_BD_PASSWORD"_s, base.password);
        entorno.insert(u"KANTELO_BD_BASE"_s, base.baseDatos);
        // Stations are named CAJA1, CAJA2 and so on; each process's own entries are inserted
        // afterwards, so they override these.
        entorno.insert(u"KANTELO_EQUIPO"_s, u"CAJA"_s + QString::number(i + 1));
        for (auto it = entornos.at(i).cbegin(); it != entornos.at(i).cend(); ++it)
            entorno.insert(it.key(), it.value());
        auto &p = m_procesos.emplace_back(std::make_unique<QProcess>());
        p->setProcessEnvironment(entorno);
        p->start(QCoreApplication::applicationFilePath(), {});
    }
}

EstacionesEnProcesos::~EstacionesEnProcesos()
{
    for (const auto &p : m_procesos)
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
}

bool EstacionesEnProcesos::Listas()
{
    bool todas = true;
    for (size_t i = 0; i < m_procesos.size(); ++i) {
        QProcess &p = *m_procesos[i];
        // Counts every "listo\n" read so far: after n releases, a station is ready once it has
        // printed n + 1 of them.
        const auto lista = [&] { return m_leido[i].count("listo\n") > m_soltadas; };
        while (!lista() && p.state() != QProcess::NotRunning && !m_limite.hasExpired())
            if (p.waitForReadyRead(int(qMin<qint64>(m_limite.remainingTime(), 1000))))
                m_leido[i] += p.readAllStandardOutput();
        todas = todas && lista();
    }
    return todas;
}

void EstacionesEnProcesos::Soltar()
{
    Enviar(true);
}

void EstacionesEnProcesos::SoltarRonda()
{
    Enviar(false);
}

void EstacionesEnProcesos::Enviar(bool ultima)
{
    for (const auto &p : m_procesos) {
        p->write("ya\n");
        p->waitForBytesWritten(int(qMax<qint64>(m_limite.remainingTime(), 1)));
        // After the last round stdin is closed, so the child's next fgets gets end of input and
        // EsperarSenal returns false.
        if (ultima)
            p->closeWriteChannel();
    }
    ++m_soltadas;
}

QList<EstacionesEnProcesos::Salida> EstacionesEnProcesos::Terminar()
{
    QList<Salida> salidas;
    for (size_t i = 0; i < m_procesos.size(); ++i) {
        QProcess &p = *m_procesos[i];
        if (!p.waitForFinished(int(qMax<qint64>(m_limite.remainingTime(), 1)))) {
            p.kill();
            p.waitForFinished();
        }
        m_leido[i] += p.readAllStandardOutput();
        Salida s;
        // A crashed or killed process reports -1 in place of its exit code.
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.lineas = QString::fromUtf8(m_leido[i]).split(u'\n', Qt::SkipEmptyParts);
        // The "listo" lines are removed, so the lines hold only what the station itself printed.
        s.lineas.removeAll(u"listo"_s);
        s.errores = QString::fromUtf8(p.readAllStandardError());
        salidas.append(s);
    }
    return salidas;
}

bool ConectarEstacion()
{
    return Zorvat::AbrirConexionBD(qEnvironmentVariable("KANTELO_BD_SERVIDOR"),
                                   qEnvironmentVariable("KANTELO_BD_USUARIO"),
                                   qEnvironmentVariable("KANTELO_BD_PASSWORD"), qEnvironmentVariable("KANTELO_BD_BASE"));
}

bool EsperarSenal()
{
    std::printf("listo\n");
    std::fflush(stdout);
    // fgets reads at most 7 characters, which "ya\n" fits in; only whether a line arrived matters.
    char senal[8];
    return std::fgets(senal, sizeof senal, stdin) != nullptr;
}
