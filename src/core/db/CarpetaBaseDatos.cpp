/*
 * Keeps the embedded databases in a subfolder of the data folder, and moves databases found at the
 * folder's top level into it. The move goes by renames, the companion files before each database,
 * and it skips any database whose name is already present at the new place.
 */
#include "CarpetaBaseDatos.h"

#include "Conexion.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace ModEstandar {

QString CarpetaBaseDatos()
{
    return QDir(CarpetaDatos()).filePath(u"basedatos"_s);
}

QStringList MudarBasesAnteriores()
{
    const QDir anterior(CarpetaDatos());
    const QStringList bases = anterior.entryList({u"*.sqlite"_s}, QDir::Files);
    if (bases.isEmpty())
        return {};
    const QDir nueva(CarpetaBaseDatos());
    // If the folder cannot be made, every database found is returned as not moved.
    if (!QDir().mkpath(nueva.path()))
        return bases;
    QStringList fallidas;
    for (const QString &base : bases) {
        if (QFile::exists(nueva.filePath(base)))
            continue;
        bool completa = true;
        for (const QString &sufijo : {u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
            const QString companero = base + sufijo;
            // A companion already present at the new place is left as it is and counts as moved.
            if (QFile::exists(anterior.filePath(companero)) && !QFile::exists(nueva.filePath(companero)))
                completa = QFile::rename(anterior.filePath(companero), nueva.filePath(companero)) && completa;
        }
        if (!completa || !QFile::rename(anterior.filePath(base), nueva.filePath(base)))
            fallidas << base;
    }
    return fallidas;
}

} // namespace ModEstandar
