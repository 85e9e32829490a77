#pragma once

#include <QString>

#include <functional>

// Backup and restore of the database in service (ModEstandar::BaseDatos on
// ModEstandar::ServidorBD), each engine with its own tools: SQLite through
// its backup interface, PostgreSQL through pg_dump and pg_restore. A backup
// file is replaced only by a complete one that has been checked; the
// database in service is replaced only by a copy that has been checked.
namespace RespaldoBD {

// Where backups are kept: CarpetaDatos()/respaldos, never beside the live
// databases.
QString Carpeta();
// "<BaseDatos>.bak" in Carpeta().
QString ArchivoRespaldo();

// Removes from Carpeta() the scratch files that backups and restores cut
// short (the process killed, the machine stopped) left there; run at start
// and before every backup and restore. Those of one still running stay.
void LimpiarTemporales();

enum class Clase { Desconocida, SQLite, PostgreSQL };
// The kind of a file by its first bytes.
Clase ClaseDeArchivo(const QString &ruta);

// Writes a checked backup of the database in service at 'destino'; what
// stood there is replaced only then. False with the reason in 'error'.
bool Respaldar(const QString &destino, QString &error);

enum class Restauracion {
    Hecha,        // the database in service is the backup's now; 'anterior' names the one it replaced
    NoEsRespaldo, // not a backup of this engine, or it did not check out: nothing touched
    EnUso,        // other connections hold the database: nothing touched
    Fallo,        // 'error' says why; the database in service is unchanged
    SinBase,      // the database in service is not there (its file or the server's database): nothing touched
};
Restauracion Restaurar(const QString &origen, QString &error, QString *anterior = nullptr);

enum class Eliminacion {
    Hecha, // the database is gone and the main connection closed
    EnUso, // other connections hold it: nothing dropped, the main connection open again
    Fallo, // 'error' says why; nothing dropped
};
// Drops the database in service, and only it, when nobody else holds it.
Eliminacion EliminarBase(QString &error);

// Called as the copy takes the place of the database in service (a test
// cuts the process there).
inline std::function<void()> AlCambiar;

// Puts a finished temporary file in the place of 'destino' in one step
// (removing it on failure).
bool ReemplazarArchivo(const QString &temporal, const QString &destino, QString &error);

// The engines' own parts.
namespace Sqlite {
bool Existe(bool &existe, QString &error);
bool Respaldar(const QString &destino, QString &error);
Restauracion Restaurar(const QString &origen, QString &error, QString *anterior);
Eliminacion EliminarBase(QString &error);
} // namespace Sqlite
namespace Postgres {
bool Existe(bool &existe, QString &error);
bool Respaldar(const QString &destino, QString &error);
Restauracion Restaurar(const QString &origen, QString &error, QString *anterior);
Eliminacion EliminarBase(QString &error);
} // namespace Postgres

} // namespace RespaldoBD
