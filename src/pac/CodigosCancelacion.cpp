/*
 * Builds the file name of a cancellation acknowledgement: series "A" and folio 7 give
 * CancelXMLAcuseA7.xml, placed inside the folder when one is given.
 */
#include "CodigosCancelacion.h"

#include <QDir>

namespace CodigosCancelacion {

QString ArchivoAcuse(const QString &carpeta, const QString &serie, qint64 folio)
{
    const QString nombre = QStringLiteral("CancelXMLAcuse") + serie + QString::number(folio) + QStringLiteral(".xml");
    if (carpeta.isEmpty())
        return nombre;
    return QDir(QDir::fromNativeSeparators(carpeta)).filePath(nombre);
}

} // namespace CodigosCancelacion
