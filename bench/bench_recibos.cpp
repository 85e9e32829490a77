// The payment-receipt browser listing 10,000 receipts: the search read
// alone, and the whole "Buscar" of the window (read, grid filled in one
// block, rows coloured), offscreen. Half the receipts are stamped, a tenth
// of those in cancellation. The invoice browser's "Buscar" over 10,000
// invoices with electronic data in every status beside it. On the embedded
// database always, and on PostgreSQL when KANTELO_PG names a server.
#include "FabricaCfdi.h"
#include "MedicionMotores.h"

#include "core/base/CajaFecha.h"
#include "sales/browsers/FrmGridFacturas.h"
#include "sales/receipts/BusquedaRecibos.h"
#include "sales/receipts/FrmGridRPagos.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int Recibos = 10000;
constexpr int Facturas = 10000;

// How one table's documents are spread: the series of S1 (even folios) and
// of S2, and as conditions on the folio I which are cancelled, which have
// electronic data (a UUID) and which of those are in cancellation.
struct Reparto {
    const char *tabla;
    const char *serieS1;
    const char *serieS2;
    const char *cancelada;
    const char *timbrado;
    const char *enProceso;
};

bool Documentos(const Reparto &r, int cuantos)
{
    const QString numeros = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    const QString serie = u"CAST(CASE WHEN I % 2 = 0 THEN ? ELSE ? END AS VARCHAR(10))"_s;
    return Ejecutar(
               u"INSERT INTO "_s + QLatin1String(r.tabla) +
                   u" (SUCURSAL, SERIE, FOLIO, FECHA, NOMBRE, CLIENTE, CORREO, CANCELADA, SUBTOTAL, TOTAL) "_s +
                   numeros + u"SELECT CASE WHEN I % 2 = 0 THEN 'S1' ELSE 'S2' END, "_s + serie +
                   u", I, ?, 'CLIENTE ' || CAST(I % 500 AS VARCHAR(10)), CAST(I % 500 AS VARCHAR(10)), "
                   u"'cliente@example.com', CASE WHEN "_s +
                   QLatin1String(r.cancelada) + u" ELSE 0 END, 0, 0 FROM N"_s,
               {cuantos, QLatin1String(r.serieS1), QLatin1String(r.serieS2), u"2026-03-10 10:00:00"_s}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) "_s + numeros +
                        u"SELECT "_s + serie +
                        u", I, ? || CAST(100000000000 + I AS VARCHAR(20)), "
                        u"CASE WHEN "_s +
                        QLatin1String(r.enProceso) + u" THEN '211' ELSE NULL END FROM N WHERE "_s +
                        QLatin1String(r.timbrado),
                    {cuantos, QLatin1String(r.serieS1), QLatin1String(r.serieS2),
                     QString(u"AAAAAAAA-1111-2222-"_s + QLatin1String(r.serieS1) + u"-"_s)});
}

bool Llenar()
{
    FabricaCfdi::EsquemaCfdi();
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEPAGO, SERIEFACTURA) VALUES ('S1', 'P', 'A'), "
                    u"('S2', 'Q', 'B')"_s) &&
           Documentos({"PAGOS_FAC", "P", "Q", "I % 50 = 0 THEN 1", "I % 4 < 2", "I % 20 = 0"}, Recibos) &&
           // A tenth never stamped, a tenth cancelled (some with the flag
           // NULL), one in fifty in cancellation at the authority.
           Documentos({"FACTURAS", "A", "B", "I % 10 = 3 THEN 1 WHEN I % 100 = 7 THEN NULL", "I % 10 <> 5",
                       "I % 50 = 0"},
                      Facturas);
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

// The window's "Buscar" by dates over every document of its table: read,
// grid filled, rows coloured. The invoice browser's opening pass has no
// status query to run here.
template <class Ventana> void Buscar(benchmark::State &estado, const QString &motor, int documentos)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    Ventana ventana;
    ventana.show();
    ventana.TxtSerie->setCurrentText(QString());
    ventana.CHKFECHA->setChecked(true);
    ventana.dtpfecha->setDate(QDate(2026, 3, 1));
    ventana.dtpfechafin->setDate(QDate(2026, 3, 31));
    for (auto _ : estado)
        ventana.cmdbuscar->click();
    if (ventana.MSFGDocumentos->rowCount() != documentos)
        estado.SkipWithError("la rejilla no mostró los documentos");
}

void Registrar(const QString &motor)
{
    benchmark::RegisterBenchmark(("leer10000/" + motor.toStdString()).c_str(), [motor](benchmark::State &e) {
        Leer(e, motor);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("buscarYLlenar10000/" + motor.toStdString()).c_str(),
                                 [motor](benchmark::State &e) { Buscar<FrmGridRPagos>(e, motor, Recibos); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("facturasBuscarYLlenar10000/" + motor.toStdString()).c_str(),
        [motor](benchmark::State &e) { Buscar<FrmGridFacturas>(e, motor, Facturas); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
