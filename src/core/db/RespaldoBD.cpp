/*
 * Sends backup, restore and drop of the database in service to the SQLite or the PostgreSQL code,
 * after checks both engines share. Each entry point first resolves the engine from
 * ModEstandar::ServidorBD and ModEstandar::BaseDatos, and fails when that name does not resolve.
 * Backup and restore then make sure their folder exists and clear leftover scratch files before
 * the engine code runs. Restore also checks that the live database still exists and that the
 * source file is a backup of the same engine lying outside the live databases' folder.
 */
#include "RespaldoBD.h"

#include "CarpetaBaseDatos.h"
#include "Conexion.h"
#include "Dialecto.h"
#include "TemporalRespaldo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace RespaldoBD {

QString Carpeta()
{
    return QDir(ModEstandar::CarpetaDatos()).filePath(u"respaldos"_s);
}

QString ArchivoRespaldo()
{
    return QDir(Carpeta()).filePath(ModEstandar::BaseDatos + u".bak"_s);
}

void LimpiarTemporales()
{
    TemporalRespaldo::Limpiar(Carpeta());
}

Clase ClaseDeArchivo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return Clase::Desconocida;
    const QByteArray inicio = archivo.read(16);
    // The SQLite header is 16 bytes including its trailing NUL, and custom-format PostgreSQL dumps
    // start with PGDMP; an unreadable or shorter file is Desconocida.
    if (inicio == QByteArrayLiteral("SQLite format 3\0"))
        return Clase::SQLite;
    if (inicio.startsWith("PGDMP"))
        return Clase::PostgreSQL;
    return Clase::Desconocida;
}

bool ReemplazarArchivo(const QString &temporal, const QString &destino, QString &error)
{
    std::error_code fallo;
    // rename replaces an existing destination in one step, but only within one file system, which
    // is why Postgres::Respaldar creates its temporary file in the destination's folder.
    std::filesystem::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData(), fallo);
    if (fallo) {
        error = QString::fromStdString(fallo.message());
        QFile::remove(temporal);
        return false;
    }
    return true;
}

namespace {

// Canonical paths keep links and ".." from hiding a file inside the folder. canonicalFilePath is
// empty for a missing path, so a missing folder contains nothing. The added '/' stops "bases2"
// from matching "bases".
bool EnCarpetaDeBases(const QString &ruta)
{
    const QString bases = QFileInfo(ModEstandar::CarpetaBaseDatos()).canonicalFilePath();
    const QString archivo = QFileInfo(ruta).canonicalFilePath();
    return !bases.isEmpty() && (archivo.startsWith(bases + u'/') || archivo == bases);
}

bool MotorEnServicio(::Motor &motor)
{
    UbicacionBD ubicacion;
    if (!UbicacionBD::Resolver(ModEstandar::ServidorBD, ModEstandar::BaseDatos, ubicacion))
        return false;
    motor = ubicacion.motor;
    return true;
}

} // namespace

bool Respaldar(const QString &destino, QString &error)
{
    ::Motor motor;
    if (!MotorEnServicio(motor)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return false;
    }
    if (!QDir().mkpath(QFileInfo(destino).absolutePath())) {
        error = u"No se pudo crear la carpeta "_s + QDir::toNativeSeparators(QFileInfo(destino).absolutePath());
        return false;
    }
    LimpiarTemporales();
    // Every engine other than SQLite goes to the PostgreSQL code.
    return motor == ::Motor::SQLite ? Sqlite::Respaldar(destino, error) : Postgres::Respaldar(destino, error);
}

Restauracion Restaurar(const QString &origen, QString &error, QString *anterior)
{
    ::Motor motor;
    if (!MotorEnServicio(motor)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return Restauracion::Fallo;
    }
    // Removed from under the program (another workstation's reinitialisation,
    // a file deleted by hand): a copy written into it would be lost, and one
    // put in its place would bring back what someone meant to remove.
    bool existe = false;
    // A failed existence check is Fallo and an absent database is SinBase, so a restore never
    // recreates a database that was removed.
    if (!(motor == ::Motor::SQLite ? Sqlite::Existe(existe, error) : Postgres::Existe(existe, error)))
        return Restauracion::Fallo;
    if (!existe)
        return Restauracion::SinBase;
    // A live database is never a backup to restore from: reading it by hand
    // would miss its journal and drop the locks that guard it.
    const Clase clase = ClaseDeArchivo(origen);
    if (EnCarpetaDeBases(origen) || clase != (motor == ::Motor::SQLite ? Clase::SQLite : Clase::PostgreSQL))
        return Restauracion::NoEsRespaldo;
    if (!QDir().mkpath(Carpeta())) {
        error = u"No se pudo crear la carpeta "_s + QDir::toNativeSeparators(Carpeta());
        return Restauracion::Fallo;
    }
    // Leftover scratch files are cleared only after every check has passed.
    LimpiarTemporales();
    return motor == ::Motor::SQLite ? Sqlite::Restaurar(origen, error, anterior)
                                    : Postgres::Restaurar(origen, error, anterior);
}

Eliminacion EliminarBase(QString &error)
{
    ::Motor motor;
    if (!MotorEnServicio(motor)) {
        error = u"El nombre de la base de datos no es válido"_s;
        return Eliminacion::Fallo;
    }
    return motor == ::Motor::SQLite ? Sqlite::EliminarBase(error) : Postgres::EliminarBase(error);
}

} // namespace RespaldoBD
