// What moving a document's goods costs inside its save: 50 lines of
// different articles through ModInventario::MoverExistencias, over a
// catalog of 100,000 articles with stock in three warehouses, on the
// embedded database and, when KANTELO_PG names one, on PostgreSQL. Each
// movement runs in a transaction of its own that is rolled back, untimed,
// so every one finds the same stock. Besides the time of each, the median
// and the 95th percentile.
//
// The kinds: an exit as the invoice and the ticket without stock managed
// make it (missing rows made, none missing); the same with five articles
// the warehouse has no row of; an exit checked against the stock, as the
// ticket with stock managed; an entry with a cost step, which locks the
// article rows first.
#include "CatalogoGrande.h"
#include "MedicionMotores.h"

#include "core/base/Decimal.h"
#include "core/db/ModInventario.h"
#include "core/db/Transaccion.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <vector>

using namespace Qt::StringLiterals;
using namespace ModInventario;

namespace {

constexpr int Articulos = 100000;
constexpr int Lineas = 50;

enum class Clase { Salida, ConFaltantes, Revisada, ConCosto };

// Articles spread over the catalog, one to three units each; with
// 'faltantes', the last five are codes without a stock row.
QList<LineaExistencia> Movimiento(bool faltantes)
{
    QList<LineaExistencia> lineas;
    for (int i = 0; i < Lineas; ++i) {
        const bool sinRenglon = faltantes && i >= Lineas - 5;
        const QString codigo = sinRenglon ? u"NUEVO"_s + QString::number(i)
                                          : u"C"_s + QString::number((i * 1999) % Articulos + 1);
        lineas.append({codigo, Decimal(i % 3 + 1), Decimal(10)});
    }
    return lineas;
}

void Mover(benchmark::State &estado, const QString &motor, Clase clase)
{
    if (!MedicionMotores::Asegurar(motor, [] { return CatalogoGrande::Llenar(Articulos); })) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    // Stock enough that no checked exit falls short.
    if (!Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 1000000 WHERE ALMACEN = '2'"_s)) {
        estado.SkipWithError("no se pudo poner la existencia");
        return;
    }
    const QList<LineaExistencia> lineas = Movimiento(clase == Clase::ConFaltantes);
    OpcionesExistencias opciones;
    opciones.crearFaltantes = clase == Clase::Salida || clase == Clase::ConFaltantes;
    if (clase == Clase::Revisada)
        opciones.revisar = Revision::Mercancia;
    if (clase == Clase::ConCosto)
        opciones.pasoCosto = [](const QString &, const Decimal &, const Decimal &, ErrorBD *) { return true; };
    const Sentido sentido = clase == Clase::ConCosto ? Sentido::Entrada : Sentido::Salida;
    std::vector<double> tiempos;
    for (auto _ : estado) {
        Transaccion guardado;
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoExistencias r = MoverExistencias(u"2"_s, lineas, sentido, opciones);
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        guardado.Deshacer();
        estado.SetIterationTime(segundos);
        tiempos.push_back(segundos * 1000);
        if (!r.Hecho()) {
            estado.SkipWithError(qPrintable(u"falló el movimiento: "_s + r.error.descripcion() +
                                            r.faltan.join(u", "_s)));
            return;
        }
    }
    estado.counters["mediana_ms"] = MedicionMotores::Percentil(tiempos, 0.5);
    estado.counters["p95_ms"] = MedicionMotores::Percentil(tiempos, 0.95);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        const std::pair<const char *, Clase> clases[] = {{"Salida", Clase::Salida},
                                                         {"ConFaltantes", Clase::ConFaltantes},
                                                         {"Revisada", Clase::Revisada},
                                                         {"ConCosto", Clase::ConCosto}};
        for (const auto &[nombre, clase] : clases)
            benchmark::RegisterBenchmark(("MoverExistencias/" + motor.toStdString() + "/" + nombre).c_str(),
                                         [motor, clase = clase](benchmark::State &e) { Mover(e, motor, clase); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    });
}
