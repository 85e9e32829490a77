// The purchase register over a large catalog (100,000 articles with stock in
// three warehouses, 5,000 suppliers), on the embedded database and, when
// KANTELO_PG names one, on PostgreSQL: a register of 50 and of 200 lines
// saved (register, lines, movement, stock and average cost of each line,
// the supplier's balance), each in a transaction rolled back untimed so
// every save finds the same tables; the window opened offscreen in add
// mode (its lists read whole); one keystroke of the description box's
// completion over every article, sent to the box as the keyboard sends it
// and timed until its drop-down list has repainted, one that finds an
// entry at once and one that finds none. Besides the time of each, the median and the 95th
// percentile. Beside the purchase, a supplier return of 100 lines of a
// purchase of 100, a payment of 300 open invoices, and the listing of a
// supplier's 5,000 open invoices.
#include "CatalogoGrande.h"
#include "MedicionMotores.h"

#include "FabricaArticulos.h"

#include "core/base/Decimal.h"
#include "core/db/PasosEsquema.h"
#include "core/db/Transaccion.h"
#include "core/ui/CajaCatalogo.h"
#include "purchases/ModCompras.h"
#include "purchases/ModDevoluciones.h"
#include "purchases/ModPagosProveedor.h"
#include "purchases/frmRegistroCompra.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Articulos = 100000;
constexpr int Proveedores = 5000;

bool Llenar()
{
    Mod_Tablas_Catalogos_33::ActualizarCamposRegistros();
    // Only the WITH clause, without its SELECT. It is prepended to the INSERT below, whose SELECT
    // turns each N into 'PROVEEDOR <n>'.
    const QString proveedores = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "_s +
                                QString::number(Proveedores) + u") "_s;
    return PrepararArticulos() && CatalogoGrande::Llenar(Articulos) &&
           Ejecutar(u"UPDATE ARTICULOS SET COSTOACUMULADO = 0, COSTOULTIMO = 10"_s) &&
           Ejecutar(u"INSERT INTO PROVEEDORES (NOMBRE, SALDO) "_s + proveedores +
                    u"SELECT 'PROVEEDOR ' || CAST(I AS TEXT), 0 FROM N"_s) &&
           Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES ('MATRIZ', '2', 'BODEGA')"_s) &&
           Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 1000 WHERE ALMACEN = '2'"_s) &&
           // Purchase 1 of supplier 1: 100 lines, returned by the return bench.
           Ejecutar(u"INSERT INTO REGISTROS (STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, SALDO) "
                    u"VALUES ('A', 1, '1', '2', 'D-1', 0)"_s) &&
           Ejecutar(u"INSERT INTO DETREGISTROS (FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, COSTO) "
                    u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100) "
                    u"SELECT 1, I, 'C' || CAST(I * 7 AS TEXT), 'ARTICULO', 5, 10 FROM N"_s) &&
           // Supplier 2: 300 open invoices; supplier 3: 5,000.
           Ejecutar(u"INSERT INTO REGISTROS (STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, FECHAFACTURA, SALDO) "
                    u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 5300) "
                    u"SELECT 'A', I + 1, CASE WHEN I <= 300 THEN '2' ELSE '3' END, '2', 'P-' || CAST(I AS TEXT), "
                    u"CURRENT_TIMESTAMP, 100 FROM N"_s) &&
           Ejecutar(u"ANALYZE"_s);
}

// Hands Llenar to MedicionMotores::Asegurar for this engine. On failure it marks the benchmark
// skipped, so callers return before their timing loop.
bool Asegurar(benchmark::State &estado, const QString &motor)
{
    if (MedicionMotores::Asegurar(motor, Llenar))
        return true;
    estado.SkipWithError("no se pudo preparar la base");
    return false;
}

ModCompras::Compra Registro(int lineas)
{
    ModCompras::Compra c;
    c.almacen = u"2"_s;
    c.proveedor = 1;
    c.nombreProveedor = u"PROVEEDOR 1"_s;
    c.folioFactura = u"F-1"_s;
    c.fechaFactura = QDate(2026, 3, 15);
    for (int i = 0; i < lineas; ++i) {
        const QString codigo = u"C"_s + QString::number((i * 1999) % Articulos + 1);
        ModCompras::LineaCompra l{codigo, codigo, Decimal(i % 3 + 1), Decimal(12), {}, {Decimal(16), {}, {}}};
        l.importe = l.cantidad * l.costo;
        c.lineas.append(l);
    }
    return c;
}

// Each vector holds one elapsed time per iteration in milliseconds. These counters add its median
// and 95th percentile beside the mean the library reports.
void Contar(benchmark::State &estado, const std::vector<double> &tiempos)
{
    estado.counters["mediana_ms"] = MedicionMotores::Percentil(tiempos, 0.5);
    estado.counters["p95_ms"] = MedicionMotores::Percentil(tiempos, 0.95);
}

// A fresh window is built and opened in every iteration. The clock is read before the delete, so
// destruction stays outside the manual time given to the library.
void Abrir(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(estado, motor))
        return;
    std::vector<double> tiempos;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        auto *ventana = new frmRegistroCompra;
        ventana->Abrir(1, 0);
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        delete ventana;
        estado.SetIterationTime(segundos);
        tiempos.push_back(segundos * 1000);
    }
    Contar(estado, tiempos);
}

void Teclear(benchmark::State &estado, const QString &motor, QChar tecla)
{
    if (!Asegurar(estado, motor))
        return;
    // A single window, opened and shown once before the loop, serves every keystroke, so only the
    // keystroke itself is measured.
    frmRegistroCompra ventana;
    ventana.Abrir(1, 0);
    ventana.show();
    CajaCatalogo *caja = ventana.txtNombreDescripcion;
    caja->show();
    std::vector<double> tiempos;
    for (auto _ : estado) {
        // The box is emptied before the clock starts, so each keystroke begins from an empty box
        // rather than extending the previous text.
        caja->setEditText(QString());
        QElapsedTimer reloj;
        reloj.start();
        QTest::keyClick(caja, tecla.toLatin1());
        // Runs the events the key click queued before the clock is read, so their handling falls
        // inside the measured time.
        QCoreApplication::processEvents();
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        estado.SetIterationTime(segundos);
        tiempos.push_back(segundos * 1000);
    }
    Contar(estado, tiempos);
}

// One save timed, then undone untimed so every save finds the same tables.
template <typename Hacer>
void Medir(benchmark::State &estado, const QString &motor, Hacer hacer)
{
    // The transaction is opened before the clock starts and rolled back after the clock is read,
    // so the rollback is never counted.
    if (!Asegurar(estado, motor))
        return;
    std::vector<double> tiempos;
    for (auto _ : estado) {
        Transaccion deshecha;
        QElapsedTimer reloj;
        reloj.start();
        const ModCompras::Resultado r = hacer();
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        // The rollback comes before the result check, so a failed save is also undone. The failing
        // iteration's time is recorded before the skip.
        deshecha.Deshacer();
        estado.SetIterationTime(segundos);
        tiempos.push_back(segundos * 1000);
        if (!r.Hecho()) {
            estado.SkipWithError(qPrintable(u"falló: "_s + r.error.descripcion() + r.rechazo));
            return;
        }
    }
    Contar(estado, tiempos);
}

// Return lines use articles C7, C14 … C700, the same codes Llenar gives the 100 lines of register
// folio 1. Each returns 1 of the 5 units that register holds.
ModDevoluciones::Devolucion Devolucion()
{
    ModDevoluciones::Devolucion d{1, u"BANCO"_s, true, {}};
    for (int i = 1; i <= 100; ++i)
        d.lineas.append({u"C"_s + QString::number(i * 7), {}, Decimal(1), Decimal(10), Decimal(10), Decimal(16)});
    return d;
}

// Pays 40 on each of the invoice numbers P-1 to P-300. Llenar gives those numbers to supplier '2',
// each with a balance of 100.
ModPagosProveedor::Pago Pago()
{
    ModPagosProveedor::Pago p{2, u"Cheque"_s, {}, {}};
    for (int i = 1; i <= 300; ++i)
        p.abonos.append({i, u"P-"_s + QString::number(i), Decimal(40)});
    return p;
}

void Listar(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(estado, motor))
        return;
    std::vector<double> tiempos;
    for (auto _ : estado) {
        QList<ModPagosProveedor::Factura> facturas;
        QElapsedTimer reloj;
        reloj.start();
        const bool bien = ModPagosProveedor::FacturasAbiertas(3, &facturas);
        const double segundos = double(reloj.nsecsElapsed()) / 1e9;
        estado.SetIterationTime(segundos);
        tiempos.push_back(segundos * 1000);
        if (!bien || facturas.size() != 5000) {
            estado.SkipWithError("no se listaron las 5,000 facturas");
            return;
        }
    }
    Contar(estado, tiempos);
}

} // namespace

// Correr calls the lambda with each engine's name. The benchmarks registered there are named
// "Compras/<engine>/<case>". All of them use manual time, so each reports only the spans the loops
// measure.
int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        const std::string m = motor.toStdString();
        // The purchase is built once per benchmark run, outside Medir's loop. Every timed save
        // then sends the same lines, and building them is never measured.
        for (int lineas : {50, 200})
            benchmark::RegisterBenchmark(("Compras/" + m + "/Guardar" + std::to_string(lineas)).c_str(),
                                         [motor, lineas](benchmark::State &e) {
                                             const auto compra = Registro(lineas);
                                             Medir(e, motor, [&compra] { return ModCompras::Guardar(compra); });
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Compras/" + m + "/Devolucion100").c_str(),
                                     [motor](benchmark::State &e) {
                                         const auto d = Devolucion();
                                         Medir(e, motor, [&d] { return ModDevoluciones::Guardar(d); });
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Compras/" + m + "/Pago300").c_str(),
                                     [motor](benchmark::State &e) {
                                         const auto p = Pago();
                                         Medir(e, motor, [&p] { return ModPagosProveedor::Guardar(p); });
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Compras/" + m + "/Facturas5000").c_str(),
                                     [motor](benchmark::State &e) { Listar(e, motor); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        // Fixed at 5 iterations, since every iteration builds a whole window.
        benchmark::RegisterBenchmark(("Compras/" + m + "/AbrirVentana").c_str(),
                                     [motor](benchmark::State &e) { Abrir(e, motor); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        // Each key gets its own benchmark, with the lambda holding its own copy of the character.
        for (const auto &[nombre, tecla] : {std::pair{"TeclaConEntrada", QChar(u'T')}, std::pair{"TeclaSinEntrada", QChar(u'Z')}})
            benchmark::RegisterBenchmark(("Compras/" + m + "/" + nombre).c_str(),
                                         [motor, tecla = tecla](benchmark::State &e) { Teclear(e, motor, tecla); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    });
}
