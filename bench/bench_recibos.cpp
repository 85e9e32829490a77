// The payment-receipt browser listing 10,000 receipts: the search read
// alone, and the whole "Buscar" of the window (read, grid filled in one
// block, rows coloured), offscreen. Half the receipts are stamped, a tenth
// of those in cancellation. On the embedded database always, and on
// PostgreSQL when KANTELO_PG names a server.
#include "FabricaCfdi.h"
#include "MedicionMotores.h"

#include "sales/receipts/BusquedaRecibos.h"
#include "sales/receipts/FrmGridRPagos.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int Recibos = 10000;

bool Llenar()
{
    FabricaCfdi::EsquemaCfdi();
    const QString numeros = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEPAGO) VALUES ('S1', 'P'), ('S2', 'Q')"_s) &&
           Ejecutar(
               u"INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, FECHA, NOMBRE, CLIENTE, CORREO, CANCELADA, "
               u"SUBTOTAL, TOTAL) "_s +
                   numeros +
                   u"SELECT CASE WHEN I % 2 = 0 THEN 'S1' ELSE 'S2' END, CASE WHEN I % 2 = 0 THEN 'P' ELSE "
                   u"'Q' "
                   u"END, I, ?, 'CLIENTE ' || CAST(I % 500 AS VARCHAR(10)), CAST(I % 500 AS VARCHAR(10)), "
                   u"'cliente@example.com', CASE WHEN I % 50 = 0 THEN 1 ELSE 0 END, 0, 0 FROM N"_s,
               {Recibos, u"2026-03-10 10:00:00"_s}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) "_s + numeros +
                        u"SELECT CASE WHEN I % 2 = 0 THEN 'P' ELSE 'Q' END, I, "
                        u"'AAAAAAAA-1111-2222-3333-' || CAST(100000000000 + I AS VARCHAR(20)), "
                        u"CASE WHEN I % 20 = 0 THEN '211' ELSE NULL END FROM N WHERE I % 4 < 2"_s,
                    {Recibos});
}

BusquedaRecibos::Criterios Marzo()
{
    BusquedaRecibos::Criterios c;
    c.porFecha = true;
    c.desde = QDate(2026, 3, 1);
    c.hasta = QDate(2026, 3, 31);
    c.folio = Decimal(0);
    return c;
}

void Leer(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    const BusquedaRecibos::Busqueda busqueda = BusquedaRecibos::BuscarDocumentos(Marzo());
    QList<BusquedaRecibos::Renglon> renglones;
    for (auto _ : estado) {
        ErrorBD error;
        if (!BusquedaRecibos::LeerDocumentos(busqueda, renglones, error) || renglones.size() != Recibos) {
            estado.SkipWithError("la búsqueda no leyó los recibos");
            return;
        }
    }
}

void Buscar(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    FrmGridRPagos ventana;
    ventana.show();
    ventana.TxtSerie->setCurrentText(QString());
    ventana.CHKFECHA->setChecked(true);
    ventana.dtpfecha->setDate(QDate(2026, 3, 1));
    ventana.dtpfechafin->setDate(QDate(2026, 3, 31));
    for (auto _ : estado)
        ventana.cmdbuscar->click();
    if (ventana.MSFGDocumentos->rowCount() != Recibos)
        estado.SkipWithError("la rejilla no mostró los recibos");
}

void Registrar(const QString &motor)
{
    benchmark::RegisterBenchmark(("leer10000/" + motor.toStdString()).c_str(), [motor](benchmark::State &e) {
        Leer(e, motor);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("buscarYLlenar10000/" + motor.toStdString()).c_str(),
                                 [motor](benchmark::State &e) { Buscar(e, motor); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
