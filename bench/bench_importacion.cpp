// The article import end to end (open the workbook, read the sheet, check
// every row, write them all in one transaction) of 100,000 articles of 24
// columns from an .xlsx, into a database that already holds 100,000
// others, on the embedded database and, when KANTELO_PG names a server, on
// PostgreSQL. The reading alone (open, read, check) is measured beside it,
// so the share of the reading shows. And the first keystroke in the counter
// sale's article box right after such an import into a store that had no
// articles yet.
#include "CatalogoGrande.h"
#include "FabricaArticulos.h"
#include "MedicionMotores.h"

#include "core/db/Consulta.h"
#include "core/db/PasosEsquema.h"
#include "maintenance/ModImportacion.h"
#include "sales/pos/BusquedaMostrador.h"
#include "satcatalogs/LibroExcel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;
using ModImportacion::Catalogo;

namespace {

constexpr int Importados = 100000;
constexpr int Guardados = 100000;

QTemporaryDir &Carpeta()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// compartidas: its texts in a shared strings table, as spreadsheet
// programs write them, rather than in each cell.
QString Libro(bool compartidas = false)
{
    return Carpeta().filePath(compartidas ? u"articulos-compartidas.xlsx"_s : u"articulos.xlsx"_s);
}

// Codes N1 .. N100000, none of them stored; numbers as numbers, texts as
// texts, as a spreadsheet program writes them.
bool EscribirLibro(bool compartidas = false)
{
    if (QFile::exists(Libro(compartidas)))
        return true;
    lxw_workbook_options opciones{};
    opciones.constant_memory = compartidas ? LXW_FALSE : LXW_TRUE;
    lxw_workbook *libro = workbook_new_opt(QFile::encodeName(Libro(compartidas)).constData(), &opciones);
    if (!libro)
        return false;
    lxw_worksheet *hoja = workbook_add_worksheet(libro, "ARTICULOS");
    const QStringList encabezados = ModImportacion::Encabezados(Catalogo::Articulos);
    for (qsizetype c = 0; c < encabezados.size(); ++c)
        worksheet_write_string(hoja, 0, lxw_col_t(c), encabezados[c].toUtf8().constData(), nullptr);
    for (int i = 1; i <= Importados; ++i) {
        const auto f = lxw_row_t(i);
        const QByteArray codigo = "N" + QByteArray::number(i);
        const QByteArray descripcion = "TORNILLO DE PRUEBA " + QByteArray::number(i);
        worksheet_write_string(hoja, f, 0, codigo.constData(), nullptr);
        worksheet_write_string(hoja, f, 1, descripcion.constData(), nullptr);
        worksheet_write_string(hoja, f, 2, "PZA", nullptr);
        worksheet_write_number(hoja, f, 3, (i % 1000) * 1.25, nullptr);
        worksheet_write_number(hoja, f, 4, i % 2, nullptr);
        worksheet_write_number(hoja, f, 5, 16, nullptr);
        worksheet_write_string(hoja, f, 6, "DESCUENTO", nullptr);
        worksheet_write_number(hoja, f, 7, i % 10, nullptr);
        for (lxw_col_t c = 8; c <= 12; ++c)
            worksheet_write_number(hoja, f, c, (i % 1000) * (1 + c / 100.0), nullptr);
        for (lxw_col_t c = 13; c <= 15; ++c)
            worksheet_write_number(hoja, f, c, 0, nullptr);
        worksheet_write_number(hoja, f, 16, 1, nullptr);
        worksheet_write_number(hoja, f, 17, i % 50, nullptr);
        worksheet_write_number(hoja, f, 18, i % 20, nullptr);
        worksheet_write_string(hoja, f, 19, "M", nullptr);
        worksheet_write_number(hoja, f, 20, 0, nullptr);
        worksheet_write_number(hoja, f, 21, 0, nullptr);
        worksheet_write_string(hoja, f, 22, "31161500", nullptr);
        worksheet_write_string(hoja, f, 23, "H87", nullptr);
    }
    return workbook_close(libro) == LXW_NO_ERROR;
}

bool Llenar()
{
    return PrepararArticulos() && CatalogoGrande::Llenar(Guardados) && EscribirLibro();
}

// Each round starts from the stored catalog alone, untimed.
bool QuitarImportados(benchmark::State &estado)
{
    estado.PauseTiming();
    Consulta borrar(u"DELETE FROM ARTICULOS WHERE ARTICULO LIKE 'N%'"_s);
    if (!borrar.Ejecutar()) {
        estado.SkipWithError(qPrintable(borrar.Error().descripcion()));
        return false;
    }
    estado.ResumeTiming();
    return true;
}

void Importar(benchmark::State &estado, const QString &motor)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    for (auto _ : estado) {
        if (!QuitarImportados(estado))
            break;
        const ModImportacion::Resultado r = ModImportacion::Importar(Catalogo::Articulos, Libro());
        if (r.fin != ModImportacion::Resultado::Fin::Importado || r.totalRegistrados != Importados) {
            estado.SkipWithError(qPrintable(u"importación: "_s + QString::number(int(r.fin)) + u' ' +
                                            r.error.descripcion() + r.errores.value(0)));
            break;
        }
    }
    estado.counters["filas/s"] =
        benchmark::Counter(double(Importados), benchmark::Counter::kIsIterationInvariantRate);
}

// The store step alone, over rows read and checked once.
void Guardar(benchmark::State &estado, const QString &motor)
{
    LibroExcel libro;
    if (!MedicionMotores::Asegurar(motor, Llenar) || !libro.Abrir(Libro())) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    const auto hoja = libro.LeerHojaCompacta(u"ARTICULOS"_s, ModImportacion::Encabezados(Catalogo::Articulos));
    const ModImportacion::Renglones renglones = ModImportacion::Convertir(Catalogo::Articulos, *hoja);
    for (auto _ : estado) {
        if (!QuitarImportados(estado))
            break;
        qint32 registrados = 0;
        ErrorBD error;
        if (!ModImportacion::Guardar(Catalogo::Articulos, renglones, &registrados, &error) ||
            registrados != Importados) {
            estado.SkipWithError(qPrintable(u"guardado: "_s + error.descripcion()));
            break;
        }
    }
    estado.counters["filas/s"] =
        benchmark::Counter(double(Importados), benchmark::Counter::kIsIterationInvariantRate);
}

// A new store: no article yet, their indexes, a seller of warehouse 2. On
// PostgreSQL the server's own collector is kept off the catalog, so that
// what the planner knows of it after the import is what the import left, as
// in the minute or more before the collector gets to it.
bool TiendaNueva(const QString &motor)
{
    BaseDePrueba &base = MedicionMotores::Base();
    base.Limpiar();
    if (!base.Preparar(motor) || !base.Abrir() || !PrepararArticulos())
        return false;
    ModEstandar::CrearIndicesArticulos();
    return Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN) VALUES ('VENDEDOR', 'VENDEDOR', 2)"_s) &&
           (motor != u"pg" || Ejecutar(u"ALTER TABLE ARTICULOS SET (autovacuum_enabled = false)"_s));
}

// Each round imports the workbook into a new store, untimed, and times the
// search of one keystroke that follows: its statement run and its first
// page read.
void PrimeraBusqueda(benchmark::State &estado, const QString &motor, const QString &columna, const QString &texto)
{
    if (!EscribirLibro()) {
        estado.SkipWithError("no se pudo escribir el libro");
        return;
    }
    const ModVentaMostrador::CriteriosBusqueda criterios{columna, texto, 1, 2};
    qsizetype filas = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        if (!TiendaNueva(motor)) {
            estado.SkipWithError("no se pudo preparar la base");
            break;
        }
        const ModImportacion::Resultado r = ModImportacion::Importar(Catalogo::Articulos, Libro());
        if (r.fin != ModImportacion::Resultado::Fin::Importado || r.totalRegistrados != Importados) {
            estado.SkipWithError(qPrintable(u"importación: "_s + r.error.descripcion() + r.errores.value(0)));
            break;
        }
        estado.ResumeTiming();
        ErrorBD error;
        const std::optional<ModVentaMostrador::PaginaArticulos> pagina =
            ModVentaMostrador::BuscarArticulos(criterios, 0, &error);
        if (!pagina) {
            estado.SkipWithError(qPrintable(u"búsqueda: "_s + error.descripcion()));
            break;
        }
        filas = pagina->articulos.size();
    }
    estado.counters["filas"] = double(filas);
    // The other benchmarks of the engine fill a database of their own.
    MedicionMotores::Base().Limpiar();
}

// Open and read the sheet, then, with 'revisar', check it: the workbook's
// share alone, or the import without its store step.
void Leer(benchmark::State &estado, bool revisar, bool compartidas = false)
{
    if (!EscribirLibro(compartidas)) {
        estado.SkipWithError("no se pudo escribir el libro");
        return;
    }
    for (auto _ : estado) {
        LibroExcel libro;
        if (!libro.Abrir(Libro(compartidas))) {
            estado.SkipWithError("no se pudo abrir el libro");
            break;
        }
        const auto hoja = libro.LeerHojaCompacta(u"ARTICULOS"_s, ModImportacion::Encabezados(Catalogo::Articulos));
        if (!revisar) {
            benchmark::DoNotOptimize(hoja->Renglones());
            continue;
        }
        const ModImportacion::Renglones renglones = ModImportacion::Convertir(Catalogo::Articulos, *hoja);
        benchmark::DoNotOptimize(renglones.Cuantos());
    }
    estado.counters["filas/s"] =
        benchmark::Counter(double(Importados), benchmark::Counter::kIsIterationInvariantRate);
}

// The check alone, over a sheet already read.
void Revisar(benchmark::State &estado)
{
    LibroExcel libro;
    if (!EscribirLibro() || !libro.Abrir(Libro())) {
        estado.SkipWithError("no se pudo abrir el libro");
        return;
    }
    const auto hoja = libro.LeerHojaCompacta(u"ARTICULOS"_s, ModImportacion::Encabezados(Catalogo::Articulos));
    for (auto _ : estado) {
        const ModImportacion::Renglones renglones = ModImportacion::Convertir(Catalogo::Articulos, *hoja);
        benchmark::DoNotOptimize(renglones.Cuantos());
    }
    estado.counters["filas/s"] =
        benchmark::Counter(double(Importados), benchmark::Counter::kIsIterationInvariantRate);
}

void Registrar(const QString &motor)
{
    const std::string m = motor.toStdString();
    if (motor == u"sqlite") {
        benchmark::RegisterBenchmark("Abrir", [](benchmark::State &s) { Leer(s, false); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark("Abrir/compartidas", [](benchmark::State &s) { Leer(s, false, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark("Leer", [](benchmark::State &s) { Leer(s, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark("Revisar", Revisar)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
    benchmark::RegisterBenchmark(("Guardar/" + m).c_str(), [motor](benchmark::State &s) { Guardar(s, motor); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Importar/" + m).c_str(), [motor](benchmark::State &s) { Importar(s, motor); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    // Every imported code begins with N and every description with T.
    for (const auto &[columna, texto] : {std::pair{u"ARTICULO"_s, u"N"_s}, std::pair{u"ARTICULO"_s, u"N9"_s},
                                         std::pair{u"DESCRIPCION"_s, u"T"_s}})
        benchmark::RegisterBenchmark(("PrimeraBusqueda/" + m + "/" + columna.toStdString() + "/" + texto.toStdString())
                                         .c_str(),
                                     [motor, columna = columna, texto = texto](benchmark::State &s) {
                                         PrimeraBusqueda(s, motor, columna, texto);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->UseRealTime();
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
