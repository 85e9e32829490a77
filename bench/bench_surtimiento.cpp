// The delivery window's search over 200,000 tickets and 50,000 invoices: by
// folio and by one day (about 500 tickets or 125 invoices), the statement
// and the grid filled and coloured offscreen, as its "Buscar" runs them
// ("Buscar/…"), and the statement alone ("Leer/…"). On
// the embedded database always, and on PostgreSQL when KANTELO_PG names a
// server.
#include "FabricaCfdi.h"
#include "MedicionMotores.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"
#include "inventory/frmSurtimientoDeMercancia.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int Tickets = 200000;
constexpr int Facturas = 50000;
// The documents' days: 400 from the first of January 2026.
constexpr int Dias = 400;

// The date of document I of n, as each engine writes it (the saves bind a
// QDateTime, which SQLite keeps as ISO text with a "T"): folios grow with
// the days, as a store issues them, n / Dias documents a day.
QString Fecha(int n)
{
    const QString dia = u"((I - 1) * "_s + QString::number(Dias) + u" / "_s + QString::number(n) + u")"_s;
    return Dialecto::De(ModEstandar::ConexionPrincipal()).motor() == Motor::SQLite
               ? u"strftime('%Y-%m-%dT%H:%M:%S.000', '2026-01-01', '+' || "_s + dia +
                     u" || ' days', '+' || ((I % 500) * 100) || ' seconds')"_s
               : u"TIMESTAMP '2026-01-01' + "_s + dia + u" * INTERVAL '1 day' + (I % 500) * 100 * INTERVAL '1 second'"_s;
}

bool Llenar()
{
    FabricaCfdi::EsquemaCfdi();
    ModEstandar::CrearIndicesArticulos();
    ModEstandar::CrearIndicesDocumentos();
    const auto numeros = [](int n) -> QString {
        return u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "_s + QString::number(n) +
               u") "_s;
    };
    return Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, CIUDAD) VALUES ('PUBLICO', 'MONTERREY')"_s) &&
           Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA) VALUES ('S1', 'F')"_s) &&
           Ejecutar(u"INSERT INTO TICKET (SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, CANCELADA, SURTIDO) "_s +
                    numeros(Tickets) + u"SELECT 'S1', 1 + I % 3, I, 'A', 1, "_s + Fecha(Tickets) +
                    u", CASE WHEN I % 50 = 0 THEN 1 ELSE 0 END, I % 2 FROM N"_s) &&
           Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, ALMACEN, FECHA, CANCELADA, SURTIDO) "_s +
                    numeros(Facturas) + u"SELECT 'S1', 'F', I, '1', 1, "_s + Fecha(Facturas) +
                    u", CASE WHEN I % 50 = 0 THEN 1 ELSE 0 END, I % 2 FROM N"_s) &&
           Ejecutar(u"ANALYZE"_s);
}

void Buscar(benchmark::State &estado, const QString &motor, bool ticket, bool porFecha)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    MensajesGrabadora mensajes;
    frmSurtimientoDeMercancia ventana;
    ventana.show();
    ventana.cmbConcepto->setCurrentIndex(ticket ? 0 : 1);
    ventana.cmbSerie->setEditText(u"F"_s);
    ventana.CHKFECHA->setChecked(porFecha);
    ventana.dtpfecha->setDate(QDate(2026, 6, 15));
    ventana.dtpfechafin->setDate(QDate(2026, 6, 15));
    ventana.tdbFolio->setValor(Decimal(ticket ? Tickets / 2 + 1 : Facturas / 2 + 1));
    for (auto _ : estado) {
        ventana.cmdBuscar->click();
        QApplication::processEvents();
    }
    estado.counters["filas"] = ventana.MSFGDocumento->rowCount();
    if (!mensajes.textos().isEmpty())
        estado.SkipWithError(qPrintable(mensajes.textos().join(u'\n')));
}

// The statement alone, read to its end.
void Leer(benchmark::State &estado, const QString &motor, bool ticket, bool porFecha)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    ModSurtimiento::Criterios c;
    c.ticket = ticket;
    c.porFecha = porFecha;
    c.desde = c.hasta = QDate(2026, 6, 15);
    c.folio = ticket ? Tickets / 2 + 1 : Facturas / 2 + 1;
    c.serie = u"F"_s;
    QList<ModSurtimiento::Encontrado> encontrados;
    ErrorBD error;
    for (auto _ : estado)
        if (!ModSurtimiento::Buscar(c, encontrados, error)) {
            estado.SkipWithError(qPrintable(error.descripcion()));
            break;
        }
    estado.counters["filas"] = double(encontrados.size());
}

void Registrar(const QString &motor)
{
    for (const bool ticket : {true, false})
        for (const bool porFecha : {false, true}) {
            const std::string nombre = "Buscar/" + motor.toStdString() + (ticket ? "/ticket" : "/factura") +
                                       (porFecha ? "/dia" : "/folio");
            benchmark::RegisterBenchmark(nombre.c_str(),
                                         [=](benchmark::State &s) { Buscar(s, motor, ticket, porFecha); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
            benchmark::RegisterBenchmark(("Leer" + nombre.substr(6)).c_str(),
                                         [=](benchmark::State &s) { Leer(s, motor, ticket, porFecha); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
