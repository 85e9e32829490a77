// Adding amounts over Decimal against plain doubles, in the same run: what
// exact money costs a report or a document that sums many lines. (Formatting
// the amounts is measured by Formato's own benchmark.)
#include "core/base/Decimal.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int Cantidad = 1'000'000;

// Amounts of up to 99,999.99 in cents, the same values for every run.
std::vector<qint64> Centavos()
{
    std::mt19937_64 azar(20261214);
    std::uniform_int_distribution<qint64> centavos(-9'999'999, 9'999'999);
    std::vector<qint64> v(Cantidad);
    for (qint64 &c : v)
        c = centavos(azar);
    return v;
}

// Adds the amounts as many times as the benchmark asks.
void Sumar(benchmark::State &estado, const std::vector<Decimal> &importes)
{
    for (auto _ : estado) {
        Decimal total;
        for (const Decimal &d : importes)
            total += d;
        benchmark::DoNotOptimize(total);
    }
    estado.SetItemsProcessed(estado.iterations() * Cantidad);
}

void SumaDecimal(benchmark::State &estado)
{
    std::vector<Decimal> importes;
    importes.reserve(Cantidad);
    for (const qint64 c : Centavos())
        importes.push_back(Decimal::DesdeMantisa(c, 2));
    Sumar(estado, importes);
}
BENCHMARK(SumaDecimal)->Unit(benchmark::kMillisecond);

// Lines at two scales (prices at 2, quantities at 6): every addition aligns.
void SumaDecimalEscalasMezcladas(benchmark::State &estado)
{
    std::vector<Decimal> importes;
    importes.reserve(Cantidad);
    int i = 0;
    for (const qint64 c : Centavos())
        importes.push_back(Decimal::DesdeMantisa(c, i++ % 2 ? 2 : 6));
    Sumar(estado, importes);
}
BENCHMARK(SumaDecimalEscalasMezcladas)->Unit(benchmark::kMillisecond);

void SumaDouble(benchmark::State &estado)
{
    std::vector<double> importes;
    importes.reserve(Cantidad);
    for (const qint64 c : Centavos())
        importes.push_back(double(c) / 100.0);
    for (auto _ : estado) {
        double total = 0;
        for (const double d : importes)
            total += d;
        benchmark::DoNotOptimize(total);
    }
    estado.SetItemsProcessed(estado.iterations() * Cantidad);
}
BENCHMARK(SumaDouble)->Unit(benchmark::kMillisecond);

// A line's amount: price times quantity, rounded to the cent.
void ImporteDeLinea(benchmark::State &estado)
{
    std::vector<Decimal> precios;
    precios.reserve(Cantidad);
    for (const qint64 c : Centavos())
        precios.push_back(Decimal::DesdeMantisa(c, 2));
    const Decimal cantidad = Decimal::DesdeMantisa(3'500'000, 6);
    for (auto _ : estado) {
        Decimal total;
        for (const Decimal &p : precios)
            total += (p * cantidad).Redondear(2);
        benchmark::DoNotOptimize(total);
    }
    estado.SetItemsProcessed(estado.iterations() * Cantidad);
}
BENCHMARK(ImporteDeLinea)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
