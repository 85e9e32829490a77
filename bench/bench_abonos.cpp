// What a customer payment's charge costs: one payment spread over twenty
// open invoices of the customer (balances read under their locks, the "AC"
// folio, PAGOS, twenty DETPAGOS lines, twenty balances, commit), over a
// database that already holds 20,000 invoices of other customers, on the
// embedded database and, when KANTELO_PG names one, on PostgreSQL.
#include "DatosAbonos.h"
#include "MedicionMotores.h"

#include "core/base/Decimal.h"
#include "sales/cash/ModAbonos.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

constexpr int FacturasPrevias = 20000;
constexpr int FacturasPago = 20;

bool LlenarFacturasPrevias()
{
    return Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, TOTAL, SALDO, FECHA, CANCELADA) "
                    u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                    u"SELECT 'S2', 'Z', i + 1, '999999', 1160, 1160, ?, 0 FROM n"_s,
                    {FacturasPrevias, QDateTime(QDate(2026, 1, 15), QTime(10, 0))});
}

bool Asegurar(const QString &motor)
{
    BaseDePrueba &base = MedicionMotores::Base();
    if (base.motor == motor)
        return true;
    base.Limpiar();
    return DatosAbonos::Preparar(base, motor) && LlenarFacturasPrevias();
}

// Twenty fresh invoices of the customer, each paid 10.00 by the payment.
void Pagar(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    // The folios go on across repetitions: the database is kept.
    static int siguiente = 1;
    for (auto _ : estado) {
        estado.PauseTiming();
        for (int i = 0; i < FacturasPago; ++i)
            Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, TOTAL, SALDO, FECHA, CANCELADA) "
                     u"VALUES ('S1', 'F', ?, ?, 100, 100, ?, 0)"_s,
                     {siguiente++, QString::number(DatosAbonos::Cliente()), QDateTime(QDate(2026, 2, 1), QTime(9, 0))});
        QList<ModEstandar::FacturaAbono> facturas = DatosAbonos::Listar(DatosAbonos::Cliente());
        for (ModEstandar::FacturaAbono &f : facturas)
            f.abono = f.saldo == Decimal(100) ? Decimal(10) : Decimal();
        const ModAbonos::PagoCapturado pago = DatosAbonos::Pago(DatosAbonos::Cliente(), facturas);
        estado.ResumeTiming();
        ErrorBD error;
        if (ModAbonos::GuardarPago(pago, error) <= 0) {
            estado.SkipWithError(qPrintable(error.descripcion()));
            return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        benchmark::RegisterBenchmark((u"GuardarPago20Facturas/"_s + motor).toUtf8().constData(),
                                     [motor](benchmark::State &e) { Pagar(e, motor); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    });
}
