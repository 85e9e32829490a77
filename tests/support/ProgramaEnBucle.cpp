/*
 * Runs one looping workstation program as a child process and gathers its standard output into one
 * buffer. Esperar, Leer and Terminar append to that buffer, Lineas splits it, and Resultados drops
 * the protocol lines. A single 180-second deadline, started with the object, bounds every wait, so
 * a hung program is killed rather than blocking the run.
 */
#include "ProgramaEnBucle.h"

#include "BaseDePrueba.h"

using namespace Qt::StringLiterals;

ProgramaEnBucle::ProgramaEnBucle(const BaseDePrueba &base, int numero, const QString &programa,
                                 const QHash<QString, QString> &trabajo)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"KANTELO_BD_SERVIDOR"_s, base.servidor);
    entorno.insert(u"KANTELO_BD_USUARIO"_s, base.usuario);
    entorno.insert(u"KANTELO_BD_PASSWORD"_s, base.password);
    entorno.insert(u"KANTELO_BD_BASE"_s, base.baseDatos);
    entorno.insert(u"KANTELO_EQUIPO"_s, u"CAJA"_s + QString::number(numero));
    // The entries of trabajo are inserted last, so they override the database and computer
    // variables set above.
    for (auto it = trabajo.cbegin(); it != trabajo.cend(); ++it)
        entorno.insert(it.key(), it.value());
    m_proceso.setProcessEnvironment(entorno);
    m_proceso.start(programa, {});
}

ProgramaEnBucle::~ProgramaEnBucle()
{
    if (m_proceso.state() != QProcess::NotRunning) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
}

bool ProgramaEnBucle::Esperar(const QString &linea)
{
    // Each read waits at most one second, so the deadline and the process state are checked again
    // even while the program prints nothing.
    while (!Lineas().contains(linea) && m_proceso.state() != QProcess::NotRunning && !m_limite.hasExpired())
        if (m_proceso.waitForReadyRead(int(qMin<qint64>(m_limite.remainingTime(), 1000))))
            m_leido += m_proceso.readAllStandardOutput();
    // A last read picks up output that arrived after the final wait, for example just before the
    // process ended.
    m_leido += m_proceso.readAllStandardOutput();
    return Lineas().contains(linea);
}

void ProgramaEnBucle::Leer()
{
    m_leido += m_proceso.readAllStandardOutput();
}

void ProgramaEnBucle::Soltar()
{
    m_proceso.write("ya\n");
    // qMax keeps the wait at 1 ms or more once the deadline has passed.
    m_proceso.waitForBytesWritten(int(qMax<qint64>(m_limite.remainingTime(), 1)));
    m_proceso.closeWriteChannel();
}

int ProgramaEnBucle::Terminar()
{
    // A program still running at the deadline is killed, ends as a crash, and Terminar then
    // returns -1.
    if (!m_proceso.waitForFinished(int(qMax<qint64>(m_limite.remainingTime(), 1)))) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
    m_leido += m_proceso.readAllStandardOutput();
    return m_proceso.exitStatus() == QProcess::NormalExit ? m_proceso.exitCode() : -1;
}

QStringList ProgramaEnBucle::Lineas() const
{
    return QString::fromUtf8(m_leido).split(u'\n', Qt::SkipEmptyParts);
}

QStringList ProgramaEnBucle::Resultados() const
{
    QStringList r;
    for (const QString &l : Lineas())
        if (l != u"listo"_s && !l.startsWith(u"inicio "_s))
            r << l;
    return r;
}

QString ProgramaEnBucle::Todo()
{
    // Standard error is not buffered, so each call returns only what arrived since the previous
    // read of it.
    return Lineas().join(u'\n') + QString::fromUtf8(m_proceso.readAllStandardError());
}
