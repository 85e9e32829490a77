// Formato against Qt's own number text on the same values: what a grid of a
// million money cells pays for exact decimals and the output pattern.
#include "core/base/Formato.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <vector>

namespace {

constexpr int Cuantos = 1'000'000;

// Amounts from cents to millions, both signs, with two to six decimals.
std::vector<Decimal> Importes()
{
    std::vector<Decimal> v;
    v.reserve(Cuantos);
    quint64 semilla = 88172645463325252ULL;
    for (int i = 0; i < Cuantos; ++i) {
        semilla ^= semilla << 13;
        semilla ^= semilla >> 7;
        semilla ^= semilla << 17;
        const int escala = 2 + int(semilla % 5);
        const __int128 mantisa = __int128(semilla % 100'000'000'000ULL) * (i % 7 == 0 ? -1 : 1);
        v.push_back(Decimal::DesdeMantisa(mantisa, escala));
    }
    return v;
}

std::vector<double> Dobles(const std::vector<Decimal> &importes)
{
    std::vector<double> v;
    v.reserve(importes.size());
    for (const Decimal &d : importes)
        v.push_back(d.Texto().toDouble());
    return v;
}

void FormatoMoneda(benchmark::State &estado)
{
    const std::vector<Decimal> importes = Importes();
    const QString patron = QStringLiteral("$#,##0.00");
    for (auto _ : estado) {
        for (const Decimal &d : importes) {
            QString texto = Formato(d, patron);
            benchmark::DoNotOptimize(texto);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * Cuantos);
}
BENCHMARK(FormatoMoneda)->Unit(benchmark::kMillisecond);

void QtNumeroDosDecimales(benchmark::State &estado)
{
    const std::vector<double> dobles = Dobles(Importes());
    for (auto _ : estado) {
        for (double d : dobles) {
            QString texto = QString::number(d, 'f', 2);
            benchmark::DoNotOptimize(texto);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * Cuantos);
}
BENCHMARK(QtNumeroDosDecimales)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
