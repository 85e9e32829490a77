#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes as a whole (a document, an export, a
// signed request) goes through here: written under a temporary name and
// renamed over the target only when complete, so a failure or a crash
// leaves any earlier file there as it was.
namespace ModEstandar {

// False with the system's reason in *error when the file could not be
// written or put in place.
bool EscribirArchivoEntero(const QString &ruta, const QByteArray &bytes, QString *error = nullptr);

} // namespace ModEstandar
