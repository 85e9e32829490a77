// What billing a day of counter sales costs: 1,000 stored tickets of three
// lines each, every line with its VAT row, marked in the ticket list and
// copied into an empty global invoice (lines, tax rows in TEMP_IMPUESTOS,
// totals, one transaction), on the embedded database and, when KANTELO_PG
// names one, on PostgreSQL. The list is filled and marked, and the invoice
// emptied, untimed before each run.
#include "AnfitrionPrueba.h"
#include "DatosImpuestos.h"
#include "DatosMostrador.h"
#include "MedicionMotores.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/TicketsFactura.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableWidget>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

constexpr int Tickets = 1000;
constexpr int LineasTicket = 3;

// The tickets, their lines and their tax rows (CONTROL the line's PARTIDA),
// made by the database itself.
bool LlenarTickets()
{
    const QString serie = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "_s;
    const QDateTime fecha(QDate(2026, 3, 2), QTime(10, 0));
    const QVariantList lineas{Tickets * LineasTicket};
    return Ejecutar(u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, PAGO1, "
                    u"IMPORTE, CAMBIO, FOLIOREFERENCIA, SERIEREFERENCIA, QUE, QUIEN, CUANDO, SURTIDO) "_s +
                        serie +
                        u"SELECT 0, 'S1', 1, i + 1, 'A', 1, ?, 696, 696, 0, 0, '', 'A', 'CAJERO', ?, 0 FROM n"_s,
                    {Tickets, fecha, fecha}) &&
           Ejecutar(u"INSERT INTO DETTICKET (ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
                    u"UNIDAD, PRECIO, IMPUESTO, DESCUENTOART, IMPORTE, QUE, QUIEN, COSTO) "_s +
                        serie +
                        u"SELECT 1, i / 3 + 1, 'A', i % 3 + 1, 'A1', 'MONITOR 24', i % 3 + 1, 'PZA', 100, 16, 0, "
                        u"100 * (i % 3 + 1), 'A', 'CAJERO', 55.5 FROM n"_s,
                    lineas) &&
           Ejecutar(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, "
                    u"IMPUESTO, DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "_s +
                        serie +
                        u"SELECT 'A', i / 3 + 1, i % 3 + 1, 1, 'A1', 'Traslado', 100 * (i % 3 + 1), '002', '', "
                        u"'Tasa', 0.16, 16 * (i % 3 + 1) FROM n"_s,
                    lineas);
}

bool Asegurar(const QString &motor)
{
    BaseDePrueba &base = MedicionMotores::Base();
    if (base.motor == motor)
        return true;
    base.Limpiar();
    if (!DatosMostrador::Preparar(base, motor) || !Ejecutar(u"DELETE FROM TICKET"_s) ||
        !Ejecutar(u"DELETE FROM DETTICKET"_s) || !Ejecutar(u"DELETE FROM IMPUESTOS"_s) || !LlenarTickets())
        return false;
    ModEstandar::UsuarioSesion = Login;
    ModVentanas::Registrar(
        u"frmFacturacion"_s, [] { return new AnfitrionPrueba(Origen::Factura); }, false);
    return true;
}

// The whole list, every ticket marked.
bool LlenarLista(QTableWidget *lista)
{
    lista->setColumnCount(10);
    lista->setRowCount(1);
    Consulta consulta(SentenciaListaTickets(u"T.ALMACEN = 1"_s));
    ErrorBD error;
    if (!LlenaListaTickets(lista, consulta, QPixmap(), &error))
        return false;
    for (int r = 1; r <= Renglones(lista); ++r)
        PonerCelda(lista, r, ColTicket::Marca, MarcaPuesta);
    return Renglones(lista) == Tickets;
}

// An empty global invoice: a new window, counters at 0, no tax rows.
AnfitrionDocumento *FacturaVacia()
{
    if (QWidget *abierta = ModVentanas::Abierta(u"frmFacturacion"_s)) {
        abierta->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ReiniciarContadores();
    ModEstandar::FacturaGlobal = 1;
    ModMSFlexGrid::DocumentoDeTickets = false;
    if (!Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s) || !ModVentanas::Mostrar(u"frmFacturacion"_s))
        return nullptr;
    return AnfitrionDe(Origen::Factura);
}

void Pasar(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    auto lista = std::make_unique<QTableWidget>();
    for (auto _ : estado) {
        AnfitrionDocumento *factura = FacturaVacia();
        if (!factura || !LlenarLista(lista.get())) {
            estado.SkipWithError("no se pudo preparar la factura o la lista");
            return;
        }
        QElapsedTimer reloj;
        reloj.start();
        const bool hecho = Pasar_MSFGTicket_A_MSFGFactura(lista.get());
        estado.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        if (!hecho || ModEstandar::PartidasFactura != Tickets * LineasTicket) {
            estado.SkipWithError("el traspaso no dejó las líneas de todos los tickets");
            return;
        }
    }
    estado.counters["lineas"] = Tickets * LineasTicket;
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        benchmark::RegisterBenchmark(("TicketsAFacturaGlobal/" + motor.toStdString()).c_str(),
                                     [motor](benchmark::State &e) { Pasar(e, motor); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    });
}
