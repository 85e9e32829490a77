#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

// The reinitialisation of the installation and the rewrite of the
// principal taxpayer, apart from their window.
namespace ModReinicializar {

enum class Fin {
    Hecha,       // the database in service and the program's settings are gone
    SinRespaldo, // the backup before it failed: nothing dropped
    EnUso,       // other connections hold the database: nothing dropped
    Fallo,       // the drop failed: nothing dropped
};
struct Resultado {
    Fin fin = Fin::Fallo;
    QString respaldo; // the backup made first
    QString error;
};

// Backs the database in service up as "<BaseDatos>-reinicio-<stamp>.bak",
// then drops it, and only it, when nobody else holds it, then removes the
// program's own settings section ("Kantelo"). Other companies' databases,
// the backups, the seal files and the issued documents stay.
Resultado Reinicializar();

// Writes the principal taxpayer's name and RFC (normalised and trimmed)
// into VARSIS in one transaction; only after the commit the RFC and the
// name the start-up reconciles VARSIS with go into the settings. False, with
// the reason, when the row could not be written (the settings are then
// untouched).
bool ActualizarContribuyente(const QString &nombre, const QString &rfc, ErrorBD *error);

} // namespace ModReinicializar
