// What a quote costs on the embedded database: a 50-line quote (200-character
// accented descriptions, VAT on every line) saved whole (folio, header,
// lines, taxes, commit), its print rows read back, the printed layout run to
// pages and its PDF's bytes, each timed apart.
#include "BaseDePrueba.h"
#include "DatosCotizaciones.h"
#include "DatosImpuestos.h"

#include "core/base/Ajustes.h"
#include "core/base/Memoria.h"
#include "core/db/Conexion.h"
#include "output/Exportar.h"
#include "sales/quotes/ARCOTIZACIONES.h"
#include "sales/quotes/FilasCotizacion.h"
#include "sales/quotes/GeneracionCotizacion.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ModCotizaciones;

namespace {

constexpr int Lineas = 50;

struct Entorno {
    QTemporaryDir datos;
    BaseDePrueba base;
    DocumentoCapturado cotizacion;
    bool listo = false;

    Entorno()
    {
        // Settings go to a file inside the temporary folder, and KANTELO_DATOS points at that
        // folder; both are set before the database is prepared.
        Ajustes::UsarArchivo(datos.filePath(u"ajustes.ini"_s));
        qputenv("KANTELO_DATOS", QFile::encodeName(datos.path()));
        if (!DatosCotizaciones::Preparar(base, u"sqlite"_s))
            return;
        cotizacion = DatosCotizaciones::Cotizacion();
        // The sample quote's own lines are dropped and replaced by Lineas identical lines; each
        // line's control number is its position i, from 1 to 50.
        cotizacion.lineas.clear();
        // The phrase is 35 characters, so six copies make 210, and left(200) cuts them to exactly
        // 200 accented characters.
        const QString descripcion = u"TORNILLO ÁNGULO ÑANDÚ acción & más "_s.repeated(6).left(200);
        for (int i = 1; i <= Lineas; ++i)
            cotizacion.lineas << DatosCotizaciones::Linea(u"A1"_s, descripcion, u"2"_s, u"1,250.50"_s,
                                                          u"2,501.00"_s, i);
        cotizacion.PartidasFactura = Lineas;
        cotizacion.RenglonesImpuestosFactura = Lineas;
        // The VAT rows must be in the temporary table before the save. listo is true only if the
        // data, all 50 tax rows and this first save succeeded.
        listo = Impuestos() && GuardarCotizacion(cotizacion, u"CT"_s, Modo::Generar).guardado;
    }

    // The capture's VAT, which a save takes with it.
    bool Impuestos() const
    {
        // Writes one VAT row per line, with the same control number as its line, for the temporary
        // folio and login. It stops at the first row that fails.
        for (int i = 1; i <= Lineas; ++i) {
            ImpuestoPrueba iva;
            iva.control = i;
            iva.articulo = u"A1"_s;
            iva.base = u"2501"_s;
            iva.importe = u"400.16"_s;
            if (!crearImpuestoTemporal(DatosCotizaciones::FolioTemp, DatosCotizaciones::Login, iva))
                return false;
        }
        return true;
    }
};

// A function-local static, so the costly preparation runs once, on first use by whichever
// benchmark starts first. main uses the same object to clean the database.
Entorno &ElEntorno()
{
    static Entorno e;
    return e;
}

bool Filas(FilasDocumento &filas)
{
    ErrorBD error;
    // Succeeds only if the read works and it returns exactly Lineas print rows, one per quote
    // line.
    return LeerFilasCotizacion(u"S1"_s, u"CT"_s, 1, {}, filas, error) && filas.impresion.filas.size() == Lineas;
}

std::shared_ptr<ARCOTIZACIONES> Paginas(const FilasDocumento &filas)
{
    auto informe = std::make_shared<ARCOTIZACIONES>();
    informe->sSerie = u"CT"_s;
    informe->lFolio = 1;
    informe->registros = Lineas;
    informe->MustStateOpen = true;
    informe->Watermark = QImage();
    informe->Asignar(filas);
    // Gives back the report only if its layout ran to pages; otherwise nullptr, which the callers
    // treat as failure.
    return informe->Ejecutar() ? informe : nullptr;
}

bool Listo(benchmark::State &estado)
{
    if (!ElEntorno().listo)
        estado.SkipWithError("no se pudo preparar la cotización");
    return ElEntorno().listo;
}

void Guardar(benchmark::State &estado)
{
    if (!Listo(estado))
        return;
    for (auto _ : estado) {
        estado.PauseTiming();
        // The previous save consumed the VAT rows, so they are written again with the timer
        // paused. Only the save itself is measured.
        const bool impuestos = ElEntorno().Impuestos();
        estado.ResumeTiming();
        if (!impuestos || !GuardarCotizacion(ElEntorno().cotizacion, u"CT"_s, Modo::Generar).guardado) {
            estado.SkipWithError("no se guardó");
            return;
        }
    }
}

void LeerFilas(benchmark::State &estado)
{
    if (!Listo(estado))
        return;
    for (auto _ : estado) {
        FilasDocumento filas;
        if (!Filas(filas)) {
            estado.SkipWithError("no se leyeron las filas");
            return;
        }
    }
}

void Formatear(benchmark::State &estado)
{
    FilasDocumento filas;
    // The print rows are read once, outside the loop, so only the page layout is timed.
    if (!Listo(estado) || !Filas(filas))
        return;
    for (auto _ : estado)
        if (!Paginas(filas)) {
            estado.SkipWithError("no se formó el documento");
            return;
        }
}

void BytesPdf(benchmark::State &estado)
{
    FilasDocumento filas;
    std::shared_ptr<ARCOTIZACIONES> informe;
    // The rows are read and the pages built once; each iteration times only turning those pages
    // into PDF bytes.
    if (!Listo(estado) || !Filas(filas) || !(informe = Paginas(filas)))
        return;
    for (auto _ : estado)
        benchmark::DoNotOptimize(Exportar::BytesPdf(*informe->Pages()));
}

} // namespace

BENCHMARK(Guardar)->Unit(benchmark::kMillisecond);
BENCHMARK(LeerFilas)->Unit(benchmark::kMillisecond);
BENCHMARK(Formatear)->Unit(benchmark::kMillisecond);
BENCHMARK(BytesPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    Memoria::ConservarLiberada();
    // Uses the offscreen platform unless the caller chose one, so pages can be laid out without a
    // display. The QApplication exists before any benchmark runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegistrarConversionesDecimal();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after all benchmarks. It calls ElEntorno(), so the environment is built here even if no
    // benchmark used it.
    ElEntorno().base.Limpiar();
    return 0;
}
