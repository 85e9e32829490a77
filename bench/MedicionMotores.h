#pragma once

// What the benchmarks on the test fixtures' databases share: one database at
// a time, kept while the benchmarks of its engine run, and the program's
// start offscreen with settings of its own; on the embedded database always,
// and on PostgreSQL when KANTELO_PG names a server.
#include "BaseDePrueba.h"

#include "core/base/Ajustes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace MedicionMotores {

// Never destroyed: main() drops its database while Qt SQL is still there.
inline BaseDePrueba &Base()
{
    static BaseDePrueba *base = new BaseDePrueba;
    return *base;
}

// The engine's database, made and filled by 'llenar' when another one (or
// none) was open.
inline bool Asegurar(const QString &motor, const std::function<bool()> &llenar)
{
    BaseDePrueba &base = Base();
    if (base.motor == motor)
        return true;
    base.Limpiar();
    return base.Preparar(motor) && base.Abrir() && llenar();
}

// The p-th share (0 to 1) of the times taken, for the median and the 95th
// percentile of the measurements that time each iteration.
inline double Percentil(std::vector<double> tiempos, double p)
{
    if (tiempos.empty())
        return 0;
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[std::min(tiempos.size() - 1, size_t(p * double(tiempos.size() - 1) + 0.5))];
}

// The body of main(): 'registrar' adds the benchmarks of each engine.
inline int Correr(int argc, char *argv[], const std::function<void(const QString &motor)> &registrar)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir ajustes;
    Ajustes::UsarArchivo(ajustes.filePath(QStringLiteral("ajustes.ini")));
    qputenv("KANTELO_DATOS", QFile::encodeName(ajustes.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registrar(QStringLiteral("sqlite"));
    if (BaseDePrueba::HayPostgres())
        registrar(QStringLiteral("pg"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Base().Limpiar();
    return 0;
}

} // namespace MedicionMotores
