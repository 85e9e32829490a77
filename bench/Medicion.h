#pragma once

// What the benchmarks that read a database share: an embedded database of
// their own and the program's start and end around the measurements.
#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace Medicion {

// Makes an embedded database by the first-run creation in the folder, which
// is also the data folder and holds the settings, and opens it.
inline bool AbrirBaseEmbebida(const QTemporaryDir &carpeta)
{
    if (!carpeta.isValid())
        return false;
    Ajustes::UsarArchivo(carpeta.filePath(QStringLiteral("ajustes.ini")));
    qputenv("KANTELO_DATOS", QFile::encodeName(carpeta.path()));
    const QString nombre = QStringLiteral("MEDICION");
    return Zorvat::CrearBaseSiFalta(carpeta.path(), {}, {}, nombre) == Zorvat::ResultadoCreacion::Creada &&
           Zorvat::AbrirConexionBD(carpeta.path(), {}, {}, nombre);
}

// The body of main(): the database needs an application object.
inline int Correr(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ModEstandar::TerminarAplicacion();
    return 0;
}

} // namespace Medicion
