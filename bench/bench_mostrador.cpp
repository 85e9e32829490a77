// What the counter sale's charge costs: a ten-line cash ticket saved whole
// (folio, ticket, lines, taxes, "VTA-" movement, stock, commit) over a
// database that already holds 100,000 tickets with their lines, taxes and
// movements, on the embedded database and, when KANTELO_PG names one, on
// PostgreSQL. Besides the time each save took, the median and the 95th
// percentile of the saves, and the share of the commit: the same save
// measured inside a transaction that is then rolled back, untimed, leaves
// the commit out.
#include "DatosMostrador.h"
#include "MedicionMotores.h"

#include "core/base/Decimal.h"
#include "core/db/Transaccion.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "sales/pos/GuardadoTicket.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int TicketsPrevios = 100000;
constexpr int LineasTicket = 10;

// The earlier tickets: each of ten lines with one tax row, and its "VTA-"
// movement of ten lines, made by the database itself.
bool LlenarTicketsPrevios()
{
    const QString serie = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "_s;
    const QDateTime fecha(QDate(2026, 1, 15), QTime(10, 0));
    const QVariantList tickets{TicketsPrevios}, lineas{TicketsPrevios * LineasTicket};
    return Ejecutar(u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, PAGO1, "
                    u"IMPORTE, CAMBIO, FOLIOREFERENCIA, SERIEREFERENCIA, QUE, QUIEN, CUANDO, SURTIDO) "_s +
                        serie +
                        u"SELECT 0, 'S1', 1, i + 1, 'A', 1, ?, 1160, 1160, 0, 0, '', 'A', 'CAJERO', ?, 0 FROM n"_s,
                    {TicketsPrevios, fecha, fecha}) &&
           Ejecutar(u"INSERT INTO DETTICKET (ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
                    u"UNIDAD, PRECIO, IMPUESTO, DESCUENTOART, IMPORTE, QUE, QUIEN, COSTO) "_s +
                        serie +
                        u"SELECT 1, i / 10 + 1, 'A', i % 10 + 1, 'A1', 'MONITOR 24', 1, 'PZA', 100, 16, 0, 100, "
                        u"'A', 'CAJERO', 55.5 FROM n"_s,
                    lineas) &&
           Ejecutar(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, "
                    u"IMPUESTO, DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "_s +
                        serie +
                        u"SELECT 'A', i / 10 + 1, i % 10 + 1, 1, 'A1', 'Traslado', 100, '002', '', 'Tasa', 0.16, 16 "
                        u"FROM n"_s,
                    lineas) &&
           Ejecutar(u"INSERT INTO MOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, FECHA, OBSERVACIONES, "
                    u"QUIEN) "_s +
                        serie + u"SELECT '1', 'VTA-', i + 1, 'A', i + 1, ?, '', 'CAJERO' FROM n"_s,
                    {TicketsPrevios, fecha}) &&
           Ejecutar(u"INSERT INTO DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO) "_s +
                        serie + u"SELECT '1', 'VTA-', i / 10 + 1, i % 10 + 1, 'A1', 1, 55.5 FROM n"_s,
                    lineas) &&
           Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = ? WHERE CONCEPTO = 'VTA-'"_s, {TicketsPrevios}) &&
           Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 1000000"_s);
}

bool Asegurar(const QString &motor)
{
    BaseDePrueba &base = MedicionMotores::Base();
    if (base.motor == motor)
        return true;
    base.Limpiar();
    if (!DatosMostrador::Preparar(base, motor) || !LlenarTicketsPrevios())
        return false;
    ModEstandar::UsuarioSesion = Login;
    return true;
}

// A cash sale of ten lines, three goods with VAT, under a capture number of
// its own, as the checkout hands it over.
ModVentaMostrador::TicketCapturado Venta()
{
    const qint32 folioTemp = ModMSFlexGrid::NuevoFolioTemporal(Origen::Mostrador);
    return folioTemp > 0 ? crearVentaMostrador(LineasVentaPrueba(LineasTicket), folioTemp, DatosMostrador::Cliente())
                         : ModVentaMostrador::TicketCapturado();
}

// Each save timed alone: the sale's capture is made, untimed, before it.
// 'confirmar' false: the save runs inside a transaction rolled back
// afterwards, so its commit is left out.
void Guardar(benchmark::State &estado, const QString &motor, bool confirmar)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    std::vector<double> tiempos;
    for (auto _ : estado) {
        const ModVentaMostrador::TicketCapturado venta = Venta();
        if (venta.lineas.isEmpty()) {
            estado.SkipWithError("no se pudo capturar la venta");
            return;
        }
        ErrorBD error;
        QElapsedTimer reloj;
        reloj.start();
        qint32 folio = 0;
        if (confirmar) {
            folio = ModVentaMostrador::GuardarTicket(venta, error);
        } else {
            Transaccion externa;
            folio = ModVentaMostrador::GuardarTicket(venta, error);
            const double segundos = double(reloj.nsecsElapsed()) / 1e9;
            externa.Deshacer();
            estado.SetIterationTime(segundos);
            tiempos.push_back(segundos * 1000);
        }
        if (confirmar) {
            const double segundos = double(reloj.nsecsElapsed()) / 1e9;
            estado.SetIterationTime(segundos);
            tiempos.push_back(segundos * 1000);
        }
        if (folio <= 0) {
            estado.SkipWithError(qPrintable(u"falló el guardado: "_s + error.descripcion()));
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
        const std::string m = motor.toStdString();
        benchmark::RegisterBenchmark(("GuardarTicket/" + m).c_str(),
                                     [motor](benchmark::State &e) { Guardar(e, motor, true); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("GuardarTicketSinConfirmar/" + m).c_str(),
                                     [motor](benchmark::State &e) { Guardar(e, motor, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    });
}
