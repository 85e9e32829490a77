#include "TemporalRespaldo.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString Prefijo = u".respaldo-"_s;
const QString Sufijo = u".tmp"_s;
const QString SufijoCerrojo = u".lock"_s;

// The files the engine makes beside a database, the database first.
const QStringList Acompanantes = {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s};

void BorrarArchivos(const QString &ruta)
{
    for (const QString &fin : Acompanantes)
        QFile::remove(ruta + fin);
}

// A lock judged by the process that wrote it alone: a restore may take
// longer than any age one could set.
std::unique_ptr<QLockFile> Cerrojo(const QString &ruta)
{
    auto cerrojo = std::make_unique<QLockFile>(ruta + SufijoCerrojo);
    cerrojo->setStaleLockTime(0);
    return cerrojo;
}

} // namespace

TemporalRespaldo::TemporalRespaldo(const QString &carpeta)
    : m_ruta(QDir(carpeta).filePath(Prefijo + QUuid::createUuid().toString(QUuid::Id128) + Sufijo)),
      m_cerrojo(Cerrojo(m_ruta))
{
    if (!m_cerrojo->tryLock(0))
        m_cerrojo.reset();
}

TemporalRespaldo::~TemporalRespaldo()
{
    if (!m_cerrojo)
        return;
    Borrar();
    m_cerrojo->unlock();
}

bool TemporalRespaldo::Valido() const
{
    return m_cerrojo != nullptr;
}

void TemporalRespaldo::Borrar() const
{
    if (m_cerrojo)
        BorrarArchivos(m_ruta);
}

void TemporalRespaldo::Limpiar(const QString &carpeta)
{
    // Not a static: nothing of it is left for the program's exit to undo,
    // and it is made once per start, backup or restore.
    const QRegularExpression nombre(
        u"^\\.respaldo-([0-9a-f]{32})\\.tmp(?:-journal|-wal|-shm|\\.lock)?$"_s);
    const QDir dir(carpeta);
    QSet<QString> vistos;
    for (const QString &archivo : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = nombre.match(archivo);
        if (!m.hasMatch() || vistos.contains(m.captured(1)))
            continue;
        vistos.insert(m.captured(1));
        const QString ruta = dir.filePath(Prefijo + m.captured(1) + Sufijo);
        // Taken only when nobody holds it: no lock file (an older release
        // wrote none) or one whose process is gone. Held while the files go,
        // so the name is nobody's meanwhile.
        const std::unique_ptr<QLockFile> cerrojo = Cerrojo(ruta);
        if (!cerrojo->tryLock(0))
            continue;
        BorrarArchivos(ruta);
        cerrojo->unlock();
    }
}
