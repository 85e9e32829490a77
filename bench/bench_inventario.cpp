// The inventory movement's hot paths, on the embedded database and, when
// KANTELO_PG names one, on PostgreSQL:
// - a 50-line entry saved whole (concept number, header, lines, average
//   costs, stock), over 100,000 articles with stock in three warehouses and
//   100,000 earlier movements; each save is committed, so the stock grows;
// - the description box of 1,000,000 articles: its list filled from the
//   database (with its completion index), and one keystroke's completion, a
//   text the list begins and one it does not (which a walk reads to the end).
#include "CatalogoGrande.h"
#include "MedicionMotores.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCatalogo.h"
#include "inventory/ModMovimientosInv.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Articulos = 100000;
constexpr int Movimientos = 100000;
constexpr int Lineas = 50;
constexpr int Descripciones = 1000000;

bool Llenar()
{
    // A recursive CTE counting 1..100000, prefixed to the INSERT below so one statement stores
    // every earlier movement.
    const QString serie = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "_s +
                          QString::number(Movimientos) + u") "_s;
    // The ENT concept's folio starts at Movimientos, so new movements are numbered after the
    // 100,000 stored ones; ANALYZE gives the planner statistics for the filled tables.
    return CatalogoGrande::Llenar(Articulos) && Ejecutar(u"UPDATE ARTICULOS SET COSTOACUMULADO = 0"_s) &&
           Ejecutar(u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) VALUES ('ENT', 'ENTRADA', ?, 'E')"_s,
                    {Movimientos}) &&
           Ejecutar(u"INSERT INTO MOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN) "_s +
                    serie + u"SELECT '2', 'ENT', I, '', I, 'ANTERIOR', 'BENCH' FROM N"_s) &&
           Ejecutar(u"ANALYZE"_s);
}

void Guardar(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    ModEstandar::UsuarioSesion = u"BENCH"_s;
    ModMovimientosInv::MovimientoCapturado m{u"2"_s, u"ENT"_s, ModMovimientosInv::TipoEntrada, u"BENCH"_s, {}};
    for (int i = 0; i < Lineas; ++i)
        m.lineas.append({u"C"_s + QString::number((i * 1999) % Articulos + 1), Decimal(i % 3 + 1), Decimal(10)});
    std::vector<double> tiempos;
    for (auto _ : estado) {
        // Only the save is timed by hand; the same movement is saved and committed each round, so
        // the stock keeps growing.
        QElapsedTimer reloj;
        reloj.start();
        const ModMovimientosInv::Resultado r = ModMovimientosInv::GuardarMovimiento(m);
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        estado.SetIterationTime(segundos);
        // Kept in milliseconds for the median and 95th percentile counters.
        tiempos.push_back(segundos * 1000);
        if (!r.Hecho()) {
            estado.SkipWithError(qPrintable(u"falló el guardado: "_s + r.error.descripcion() + r.rechazo));
            return;
        }
    }
    estado.counters["mediana_ms"] = MedicionMotores::Percentil(tiempos, 0.5);
    estado.counters["p95_ms"] = MedicionMotores::Percentil(tiempos, 0.95);
}

// The box of the million descriptions, filled once for the keystrokes.
CajaCatalogo *Caja()
{
    // Static because the box keeps its address for its whole life.
    static bool borrando = false;
    static std::unique_ptr<CajaCatalogo> caja;
    // Created once, so a list filled by LlenarLista remains for the keystroke benchmarks.
    if (!caja)
        caja = std::make_unique<CajaCatalogo>(nullptr, "txtNombreDescripcion",
                                              CajaCatalogo::Definicion{u"ARTICULOS"_s, u"ID"_s, u"ARTICULO"_s,
                                                                       QString(), false, u"DESCRIPCION"_s},
                                              &borrando);
    return caja.get();
}

bool LlenarMillon()
{
    return CatalogoGrande::Llenar(Descripciones);
}

void LlenarLista(benchmark::State &estado)
{
    if (!MedicionMotores::Asegurar(u"sqlite"_s, LlenarMillon)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    for (auto _ : estado) {
        if (!Caja()->LlenarLista()) {
            estado.SkipWithError("no se llenó la lista");
            return;
        }
    }
    estado.counters["entradas"] = Caja()->count();
}

void Tecla(benchmark::State &estado, const QString &texto)
{
    // Fills the list only when no earlier benchmark has left it filled.
    if (!MedicionMotores::Asegurar(u"sqlite"_s, LlenarMillon) || (Caja()->count() == 0 && !Caja()->LlenarLista())) {
        estado.SkipWithError("no se pudo preparar la lista");
        return;
    }
    CajaCatalogo *caja = Caja();
    std::vector<double> tiempos;
    for (auto _ : estado) {
        // Setting the text stays outside the timed span; only the completion is measured.
        caja->lineEdit()->setText(texto);
        QElapsedTimer reloj;
        reloj.start();
        caja->AutoCompletar();
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        estado.SetIterationTime(segundos);
        tiempos.push_back(segundos * 1000);
    }
    estado.counters["mediana_ms"] = MedicionMotores::Percentil(tiempos, 0.5);
    // The label shows what the completion left selected.
    estado.SetLabel(caja->currentText().toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        benchmark::RegisterBenchmark(("GuardarMovimiento/" + motor.toStdString()).c_str(),
                                     [motor](benchmark::State &e) { Guardar(e, motor); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        // The list and keystroke benchmarks run on the embedded database only.
        if (motor != u"sqlite"_s)
            return;
        benchmark::RegisterBenchmark("LlenarLista/1000000", LlenarLista)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark("Tecla/1000000/TORNILLO 99",
                                     [](benchmark::State &e) { Tecla(e, u"TORNILLO 99"_s); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Tecla/1000000/sin entrada", [](benchmark::State &e) { Tecla(e, u"ZZ"_s); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    });
}
