/*
 * Writes through QSaveFile: a failed open, a short write or a failed commit leaves the target
 * untouched and returns false.
 */
#include "ArchivoEntero.h"

#include <QSaveFile>

namespace ModEstandar {

bool EscribirArchivoEntero(const QString &ruta, const QByteArray &bytes, QString *error)
{
    QSaveFile archivo(ruta);
    if (archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size() && archivo.commit())
        return true;
    if (error)
        *error = archivo.errorString();
    return false;
}

} // namespace ModEstandar
