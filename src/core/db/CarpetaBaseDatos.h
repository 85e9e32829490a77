#pragma once

#include <QString>
#include <QStringList>

// The embedded databases live in a folder of their own inside the data
// folder. SQLite's locks are POSIX locks, which the process loses on every
// file of the database the moment any other code of it closes a descriptor
// of that file: a file dialog that reads a file to show its type does. No
// dialog is ever pointed at this folder, so nothing but SQLite opens its
// files.
namespace ModEstandar {

// CarpetaDatos() followed by "basedatos".
QString CarpetaBaseDatos();

// Moves the databases an earlier release kept at the top of the data folder
// ("*.sqlite", with their "-wal", "-shm" and "-journal" companions) into
// CarpetaBaseDatos(), before anything opens them. The companions go first
// and the database last, so that a move cut short is finished by the next
// start; a database already present at the new place is left where both
// are. Returns the databases that could not be moved (empty: all done).
QStringList MudarBasesAnteriores();

} // namespace ModEstandar
