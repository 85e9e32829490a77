// What the management reports cost over a year of sales: 20,000 invoices
// with 100,000 lines, 2,000 credit notes and 10,000 counter tickets with
// their lines and taxes. The sales report with tickets timed apart: its rows
// read, its layout run to pages, and the pages written as PDF; and the whole
// chain, as "Visualizar" goes before the preview opens. On the embedded
// database and, when KANTELO_PG names one, on PostgreSQL, right after the
// load (before PostgreSQL has statistics of the tables).
//
// The kardex over 100,000 movement lines of 2,000 articles in three
// warehouses across 2024 and 2025, on 2025: half the lines are listed and
// half feed the opening stocks. The same four measurements.
#include "FabricaCfdi.h"
#include "MedicionMotores.h"

#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"
#include "output/Exportar.h"
#include "reports/ARREPDOC.h"
#include "reports/Inventario.h"
#include "reports/ModReportes.h"
#include "reports/arRepInventario.h"

#include "core/db/PasosEsquema.h"
#include "reports/Kardex.h"
#include "reports/arRepKardex.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// These counts give 20,000 × 5 = 100,000 invoice lines and 10,000 × 3 = 30,000 ticket lines; the
// 2,000 credit notes add two lines each.
constexpr int Clientes = 200;
constexpr int Facturas = 20000;
constexpr int LineasPorFactura = 5;
constexpr int Notas = 2000;
constexpr int Tickets = 10000;
constexpr int LineasPorTicket = 3;

// Minute by minute across 2026, so every document falls in the year.
QDateTime Fecha(int i, int total)
{
    // The product is taken in 64 bits because it does not fit in an int: at i = 20,000 it is
    // 20,000 × 31,449,600 before the division. i = 1..total is spread over 364 days from 1 January
    // 08:00, so i = total lands on 31 December 08:00 and i = total / 2 on 2 July 08:00.
    return QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(qint64(i) * (364LL * 24 * 3600) / total);
}

// Hands the statement and every row of filas to EjecutarFilas. On failure it prints the database's
// description and returns false, so the && chains below stop at the first table that fails.
bool Insertar(const QString &sql, const QList<QVariantList> &filas)
{
    Consulta q(sql);
    if (!q.EjecutarFilas(filas)) {
        qWarning() << q.Error().descripcion();
        return false;
    }
    return true;
}

bool Llenar()
{
    // The schema is built before the transaction opens. Every insert after it shares one
    // Transaccion, and Confirmar is reached only when all of them succeeded.
    FabricaCfdi::EsquemaCfdi();
    Transaccion t;
    QList<QVariantList> clientes;
    for (int c = 1; c <= Clientes; ++c)
        clientes.append({u"CLIENTE %1 SA DE CV"_s.arg(c), u"XAXX010101000"_s});
    if (!Insertar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC) VALUES (?, ?)"_s, clientes))
        return false;
    // Customer ids are read back, not assumed. cliente(i) adds i % 200 to the smallest id, so i =
    // 1 gets the smallest plus 1 and i = 200 the smallest itself.
    const QVariant primero = Valor(u"SELECT MIN(ID) FROM CLIENTES"_s);
    const auto cliente = [&](int i) { return primero.toInt() + i % Clientes; };

    // For n documents of one kind it builds a header, one electronic-data row and porDocumento
    // lines each. It inserts them in that order. Every 50th header is cancelled: 400 of the
    // invoices and 40 of the notes. All headers carry 1000.00 plus 160.00 tax for 1160.00.
    const auto documentos = [&](const QString &tabla, const QString &lineas, const QString &serie, int n,
                                int porDocumento) {
        QList<QVariantList> encabezados, detalle, electronicos;
        for (int i = 1; i <= n; ++i) {
            const int c = cliente(i);
            encabezados.append({serie, i, Fecha(i, n), QString::number(c), u"CLIENTE %1 SA DE CV"_s.arg(c),
                                i % 50 == 0 ? 1 : 0, u"1000.00"_s, u"0"_s, u"160.00"_s, u"1160.00"_s});
            // Each document gets a fresh random UUID, upper case and without braces.
            electronicos.append({serie, i, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()});
            for (int p = 1; p <= porDocumento; ++p)
                detalle.append({serie, i, p, u"2"_s, u"100"_s, u"200"_s, u"55.5"_s});
        }
        return Insertar(u"INSERT INTO "_s + tabla +
                            u" (SUCURSAL, SERIE, FOLIO, FECHA, CLIENTE, NOMBRE, CANCELADA, SUBTOTAL, DESCUENTO, "
                            u"TOTALIMPUESTOSTRASLADADOS, TOTAL) VALUES ('S1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        encabezados) &&
               Insertar(u"INSERT INTO "_s + lineas +
                            u" (SERIE, FOLIO, PARTIDA, CANTIDAD, PRECIO, IMPORTE, COSTO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                        detalle) &&
               Insertar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES (?, ?, ?)"_s, electronicos);
    };
    // Invoices go under series F with five lines each, then credit notes under NC with two, adding
    // 4,000 lines. A failure in the first call skips the second.
    if (!documentos(u"FACTURAS"_s, u"DETFAC"_s, u"F"_s, Facturas, LineasPorFactura) ||
        !documentos(u"NOTASCRED"_s, u"DETNCRED"_s, u"NC"_s, Notas, 2))
        return false;

    QList<QVariantList> tickets, lineas, impuestos;
    for (int i = 1; i <= Tickets; ++i) {
        // Every 40th ticket is cancelled, 250 of 10,000. Values follow the placeholders' order:
        // CANCELADA, FOLIO, IDCLIENTE, FECHA, IMPORTE. 348.00 is the three lines of 100 below plus
        // their three taxes of 16.
        tickets.append({i % 40 == 0 ? 1 : 0, i, cliente(i), Fecha(i, Tickets), u"348.00"_s});
        for (int p = 1; p <= LineasPorTicket; ++p) {
            lineas.append({i, p, u"1"_s, u"100"_s, u"100"_s, u"0"_s, u"60"_s});
            // One tax row per ticket line, keyed by the line number in CONTROL.
            impuestos.append({i, p, u"Traslado"_s, u"16"_s});
        }
    }
    // Branch, warehouse and series are fixed in the SQL, so every ticket is warehouse 1, series A.
    // Its lines and taxes use the same constants to meet it.
    return Insertar(u"INSERT INTO TICKET (SUCURSAL, ALMACEN, SERIE, CANCELADA, FOLIO, IDCLIENTE, FECHA, IMPORTE) "
                    u"VALUES ('S1', 1, 'A', ?, ?, ?, ?, ?)"_s,
                    tickets) &&
           Insertar(u"INSERT INTO DETTICKET (ALMACEN, SERIE, FOLIO, PARTIDA, CANTIDAD, PRECIO, IMPORTE, "
                    u"DESCUENTOART, COSTO) VALUES (1, 'A', ?, ?, ?, ?, ?, ?, ?)"_s,
                    lineas) &&
           Insertar(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, CONTROL, RETENCIONOTRASLADO, IMPORTE) "
                    u"VALUES ('A', ?, ?, ?, ?)"_s,
                    impuestos) &&
           t.Confirmar();
}

// Tickets included, filtered by date over all of 2026. This covers every date Fecha produces, so
// no generated document falls outside the report.
const ModReportes::CriteriosVentas Anio{.tickets = true,
                                        .porFecha = true,
                                        .desde = QDate(2026, 1, 1),
                                        .hasta = QDate(2026, 12, 31)};

// Shared by the sales benchmarks. A failed read marks the benchmark skipped with the database's
// description and returns false, so the caller leaves at once.
bool Filas(FilasInforme &filas, benchmark::State &estado)
{
    ErrorBD error;
    if (!ModReportes::FilasVentas(Anio, filas, error)) {
        estado.SkipWithError(qPrintable(error.descripcion()));
        return false;
    }
    return true;
}

void LeerFilas(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    for (auto _ : estado) {
        // A fresh FilasInforme on each pass keeps the timing to the query and its reading. The row
        // count is kept from being optimised away and reported as a counter.
        FilasInforme filas;
        if (!Filas(filas, estado))
            return;
        benchmark::DoNotOptimize(filas.filas.size());
        estado.counters[u"filas"_s.toStdString()] = double(filas.filas.size());
    }
}

void Formar(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    // Rows are read once before the loop, so only building and running the layout is timed. The
    // page count goes out as a counter.
    FilasInforme filas;
    if (!Filas(filas, estado))
        return;
    for (auto _ : estado) {
        ARREPDOC informe(filas);
        if (!informe.Ejecutar()) {
            estado.SkipWithError("el informe no corrió");
            return;
        }
        estado.counters["paginas"] = double(informe.Pages()->paginas.size());
    }
}

void Pdf(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    FilasInforme filas;
    if (!Filas(filas, estado))
        return;
    // The layout runs once, outside the loop. Only exporting the same pages to PDF is timed, each
    // pass overwriting ventas.pdf in the temporary folder.
    ARREPDOC informe(filas);
    if (!informe.Ejecutar()) {
        estado.SkipWithError("el informe no corrió");
        return;
    }
    // QTemporaryDir deletes the folder and the PDF in it when the function returns.
    QTemporaryDir carpeta;
    for (auto _ : estado)
        if (!Exportar::Pdf(*informe.Pages(), carpeta.filePath(u"ventas.pdf"_s))) {
            estado.SkipWithError("no se escribió el PDF");
            return;
        }
}

// What "Visualizar" does before the preview opens: rows, layout, pages.
void Cadena(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    for (auto _ : estado) {
        FilasInforme filas;
        if (!Filas(filas, estado))
            return;
        // The rows are moved into the report because each pass reads its own. Unlike Pdf, the
        // pages are not written out.
        ARREPDOC informe(std::move(filas));
        if (!informe.Ejecutar()) {
            estado.SkipWithError("el informe no corrió");
            return;
        }
    }
}


// The kardex's movements, added to whichever database the engine has.
namespace Kardex {

// 20,000 movements of five lines make 100,000 movement lines over 2,000 articles.
constexpr int Articulos = 2000;
constexpr int Almacenes = 3;
constexpr int Movimientos = 20000;
constexpr int LineasPorMovimiento = 5;

// True when the kardex lines are already present: exactly 100,000 lines under the two kardex
// concepts.
bool Lleno()
{
    return Valor(u"SELECT COUNT(*) FROM DETAMOVTOS WHERE CONCEPTO IN ('KENT', 'KSAL')"_s).toInt() ==
           Movimientos * LineasPorMovimiento;
}

bool Llenar()
{
    Transaccion t;
    QList<QVariantList> articulos, almacenes, encabezados, lineas;
    for (int a = 1; a <= Articulos; ++a)
        articulos.append({u"K%1"_s.arg(a, 5, 10, QChar(u'0')), u"ARTICULO DE KARDEX %1"_s.arg(a)});
    for (int w = 1; w <= Almacenes; ++w)
        almacenes.append({u"S1"_s, u"K%1"_s.arg(w), u"ALMACEN %1"_s.arg(w)});
    // Across 2024 and 2025, each movement in one warehouse, its five lines
    // on five articles, so each article meets each warehouse about as often.
    const QDateTime inicio(QDate(2024, 1, 1), QTime(8, 0));
    // The span runs from 1 January 2024 08:00 to 31 December 2025 20:00, which is 730 days and 12
    // hours.
    const qint64 segundos = inicio.secsTo(QDateTime(QDate(2025, 12, 31), QTime(20, 0)));
    for (int m = 1; m <= Movimientos; ++m) {
        // The warehouse cycles with m: m = 1 goes to K2, 2 to K3, 3 to K1. Every third movement is
        // an exit, the rest are entries.
        const QString almacen = u"K%1"_s.arg(1 + m % Almacenes);
        const QString concepto = m % 3 == 0 ? u"KSAL"_s : u"KENT"_s;
        // Movement m starts (m - 1) / 20,000 of the way through the span. m = 10,001 lands on 31
        // December 2024 14:00, so roughly the first half falls in 2024.
        encabezados.append({almacen, concepto, m, m, inicio.addSecs(segundos * (m - 1) / Movimientos), u"BENCH"_s});
        for (int p = 1; p <= LineasPorMovimiento; ++p) {
            // A movement's five lines step 401 articles apart, so none repeats an article. For m =
            // 1 they are articles 409, 810, 1211, 1612 and 13.
            const int articulo = 1 + (m * 7 + p * 401) % Articulos;
            lineas.append({almacen, concepto, m, p, articulos[articulo - 1][0], u"3"_s, u"12.5"_s});
        }
    }
    // Concepts KENT and KSAL go in as types E and S with folio 0. Article indexes are created only
    // after the commit. The comma expression yields true, so the index step cannot fail the fill.
    return Insertar(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION) VALUES (?, ?)"_s, articulos) &&
           Insertar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES (?, ?, ?)"_s, almacenes) &&
           Insertar(u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) VALUES (?, ?, 0, ?)"_s,
                    {{u"KENT"_s, u"ENTRADA"_s, u"E"_s}, {u"KSAL"_s, u"SALIDA"_s, u"S"_s}}) &&
           Insertar(u"INSERT INTO MOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, REFERENCIA, FECHA, QUIEN) "
                    u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                    encabezados) &&
           Insertar(u"INSERT INTO DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    lineas) &&
           t.Confirmar() && (ModEstandar::CrearIndicesArticulos(), true);
}

bool Asegurar(const QString &motor, benchmark::State &estado)
{
    // Inside this namespace the unqualified Llenar names Kardex::Llenar. When the engine's
    // database was already prepared, Lleno decides whether the kardex lines still have to be
    // added, so a database that holds them is not filled again.
    if (MedicionMotores::Asegurar(motor, Llenar) && (Lleno() || Llenar()))
        return true;
    estado.SkipWithError("no se pudo preparar la base");
    return false;
}

// The three warehouses, every article, 2025.
const ModReportes::CriteriosKardex Criterios{.almacenes = QStringList{u"K1"_s, u"K2"_s, u"K3"_s},
                                             .desde = QDate(2025, 1, 1),
                                             .hasta = QDate(2025, 12, 31)};

bool Filas(FilasInforme &filas, benchmark::State &estado)
{
    ErrorBD error;
    if (!ModReportes::FilasKardex(Criterios, filas, error)) {
        estado.SkipWithError(qPrintable(error.descripcion()));
        return false;
    }
    return true;
}

bool Correr(arRepKardex &informe, benchmark::State &estado)
{
    // Each new report takes its title from the same dates the rows were read with, before it runs.
    informe.lblReporte->Caption = arRepKardex::Titulo(Criterios.desde, Criterios.hasta);
    if (informe.Ejecutar())
        return true;
    estado.SkipWithError("el informe no corrió");
    return false;
}

void LeerFilas(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor, estado))
        return;
    for (auto _ : estado) {
        FilasInforme filas;
        if (!Filas(filas, estado))
            return;
        estado.counters["filas"] = double(filas.filas.size());
    }
}

void Formar(benchmark::State &estado, const QString &motor)
{
    FilasInforme filas;
    // Short-circuit order prepares the database before reading the rows. The rows stay outside the
    // loop, so only the layout is timed.
    if (!Asegurar(motor, estado) || !Filas(filas, estado))
        return;
    for (auto _ : estado) {
        arRepKardex informe(filas);
        if (!Correr(informe, estado))
            return;
        estado.counters["paginas"] = double(informe.Pages()->paginas.size());
    }
}

void Pdf(benchmark::State &estado, const QString &motor)
{
    FilasInforme filas;
    if (!Asegurar(motor, estado) || !Filas(filas, estado))
        return;
    // The rows are moved into the single report and only the PDF export is timed. The page count
    // is set once, after the loop.
    arRepKardex informe(std::move(filas));
    if (!Correr(informe, estado))
        return;
    QTemporaryDir carpeta;
    for (auto _ : estado)
        if (!Exportar::Pdf(*informe.Pages(), carpeta.filePath(u"kardex.pdf"_s))) {
            estado.SkipWithError("no se escribió el PDF");
            return;
        }
    estado.counters["paginas"] = double(informe.Pages()->paginas.size());
}

// What "Visualizar" does before the preview opens: rows, layout, pages.
void Cadena(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor, estado))
        return;
    for (auto _ : estado) {
        FilasInforme filas;
        if (!Filas(filas, estado))
            return;
        arRepKardex informe(std::move(filas));
        if (!Correr(informe, estado))
            return;
        estado.counters["paginas"] = double(informe.Pages()->paginas.size());
    }
}

} // namespace Kardex

} // namespace

// The inventory report over 100,000 articles in three warehouses (300,000
// stock rows, every one listed): its rows, its layout and the whole chain.
// The rows go into the sales database the first time an engine needs them.
namespace {

// 100,000 articles in three warehouses give 300,000 stock rows.
constexpr int ArticulosInventario = 100000;
const QStringList AlmacenesInventario = {u"71"_s, u"72"_s, u"73"_s};

bool LlenarInventario()
{
    Transaccion t;
    QList<QVariantList> almacenes, ubicaciones, articulos, existencias;
    for (int a = 0; a < AlmacenesInventario.size(); ++a) {
        almacenes.append({u"1"_s, AlmacenesInventario[a], u"ALMACEN %1"_s.arg(a + 1)});
        // Each warehouse gets locations 1 to 50, so the same location numbers repeat across the
        // three warehouses.
        for (int u = 1; u <= 50; ++u)
            ubicaciones.append({u, u"PASILLO %1-%2"_s.arg(a + 1).arg(u), AlmacenesInventario[a].toInt()});
    }
    QList<QVariantList> marcas, secciones;
    // 50 brands and 50 sections, codes 100 to 149, the same ranges the articles point to below.
    for (int i = 100; i < 150; ++i) {
        marcas.append({i, u"MARCA %1"_s.arg(i)});
        secciones.append({i, u"SECCION %1"_s.arg(i)});
    }
    for (int i = 0; i < ArticulosInventario; ++i) {
        const QString codigo = u"INV-%1"_s.arg(i, 6, 10, QLatin1Char('0'));
        // Codes run INV-000000 to INV-099999. Location, brand and section cycle through 50 values
        // each, the section changing only every seven articles. The average cost is text built
        // from i: i = 12,345 gives 345.2345.
        articulos.append({codigo, u"ARTICULO DE INVENTARIO %1"_s.arg(i), u"%1.%2"_s.arg(i % 500).arg(i % 10000),
                          1 + i % 50, 100 + i % 50, 100 + (i / 7) % 50});
        for (int a = 0; a < AlmacenesInventario.size(); ++a)
            existencias.append({AlmacenesInventario[a], codigo, 0, (i + a) % 40 - 5, 0});
    }
    return Insertar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES (?, ?, ?)"_s, almacenes) &&
           Insertar(u"INSERT INTO UBICACIONES (UBICACION, DESCRIPCION, ALMACEN) VALUES (?, ?, ?)"_s, ubicaciones) &&
           Insertar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, marcas) &&
           Insertar(u"INSERT INTO SECCIONES (SECCION, DESCRIPCION) VALUES (?, ?)"_s, secciones) &&
           Insertar(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, COSTOPROMEDIO, UBICACION, MARCA, SECCION) "
                    u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                    articulos) &&
           Insertar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) "
                    u"VALUES (?, ?, ?, ?, ?)"_s,
                    existencias) &&
           t.Confirmar();
}

bool AsegurarInventario(const QString &motor, benchmark::State &estado)
{
    // Remembers the engine whose database last received the inventory rows. A call for a different
    // engine fills again; a repeat call for the same engine does not. Llenar here is the sales
    // fill, outside namespace Kardex.
    static QString lleno;
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return false;
    }
    if (lleno != motor) {
        if (!LlenarInventario()) {
            estado.SkipWithError("no se llenó el inventario");
            return false;
        }
        lleno = motor;
    }
    return true;
}

bool FilasInventario(FilasInforme &filas, benchmark::State &estado)
{
    ErrorBD error;
    // Default (empty) criteria. The row count is set as a counter here, so every caller reports
    // it.
    if (!ModReportes::FilasInventario({}, filas, error)) {
        estado.SkipWithError(qPrintable(error.descripcion()));
        return false;
    }
    estado.counters["filas"] = double(filas.filas.size());
    return true;
}

void InventarioFilas(benchmark::State &estado, const QString &motor)
{
    if (!AsegurarInventario(motor, estado))
        return;
    for (auto _ : estado) {
        FilasInforme filas;
        if (!FilasInventario(filas, estado))
            return;
    }
}

void InventarioInforme(benchmark::State &estado, const QString &motor)
{
    FilasInforme filas;
    // Preparation runs before the read, and the rows are read once. Only building and running the
    // layout is timed.
    if (!AsegurarInventario(motor, estado) || !FilasInventario(filas, estado))
        return;
    for (auto _ : estado) {
        arRepInventario informe(filas);
        if (!informe.Ejecutar()) {
            estado.SkipWithError("el informe no corrió");
            return;
        }
        estado.counters["paginas"] = double(informe.Pages()->paginas.size());
    }
}

void InventarioCadena(benchmark::State &estado, const QString &motor)
{
    if (!AsegurarInventario(motor, estado))
        return;
    for (auto _ : estado) {
        FilasInforme filas;
        if (!FilasInventario(filas, estado))
            return;
        // Rows are read and laid out on every pass, with no PDF written.
        arRepInventario informe(std::move(filas));
        if (!informe.Ejecutar()) {
            estado.SkipWithError("el informe no corrió");
            return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The callback registers every benchmark for the engine it receives. Names end in "/" plus the
    // engine, so each engine's results stay apart.
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        // Decimal conversions are registered before any benchmark is registered or run.
        RegistrarConversionesDecimal();
        const auto registrar = [&](const char *nombre, void (*f)(benchmark::State &, const QString &)) {
            // motor and f are copied into the stored lambda, so it does not rely on the callback's
            // argument after that returns. Each benchmark makes three timed passes per repetition
            // over three repetitions, and only the aggregates are reported.
            benchmark::RegisterBenchmark((QString::fromLatin1(nombre) + u"/"_s + motor).toUtf8().constData(),
                                         [motor, f](benchmark::State &e) { f(e, motor); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        };
        registrar("VentasFilas", LeerFilas);
        registrar("VentasInforme", Formar);
        registrar("VentasPdf", Pdf);
        registrar("VentasCadena", Cadena);
        // Each run of the inventory reads 300,000 rows: once per repetition.
        const auto registrarInventario = [&](const char *nombre,
                                             void (*f)(benchmark::State &, const QString &)) {
            // Differs from registrar only in making one pass per repetition.
            benchmark::RegisterBenchmark((QString::fromLatin1(nombre) + u"/"_s + motor).toUtf8().constData(),
                                         [motor, f](benchmark::State &e) { f(e, motor); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        };
        registrarInventario("InventarioFilas", InventarioFilas);
        registrarInventario("InventarioInforme", InventarioInforme);
        registrarInventario("InventarioCadena", InventarioCadena);
        // The kardex benchmarks come last. They reuse the engine's database and add their
        // movements only when Lleno finds them missing.
        registrar("KardexFilas", Kardex::LeerFilas);
        registrar("KardexInforme", Kardex::Formar);
        registrar("KardexPdf", Kardex::Pdf);
        registrar("KardexCadena", Kardex::Cadena);
    });
}
