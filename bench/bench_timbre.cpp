// What a stamp costs beyond the provider's answer: the QR image's bitmap of
// a verification text, and the namespace move and indentation of a large
// CFDI (500 concepts), as text and as a file rewritten in place.
#include "pac/CodigoQR.h"
#include "pac/ProdigiaXMLPatch.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

namespace {

// The verification text every iteration of the QR benchmark encodes; it is built once, so only the
// bitmap is timed.
const QString TextoQR = QStringLiteral(
    "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=5FB2822E-396D-4725-8521-CDC4BDD20CCF"
    "&re=EKU9003173C9&rr=URE180429TM6&tt=1160.50&fe=MzQ1Njc4");

// Builds a CFDI 4.0 text with CRLF line ends and tab indentation: a header declaring the cfdi
// namespace, an issuer, `conceptos` concept elements each carrying one transfer tax, and a
// complement whose local-taxes element declares its own namespace. Each concept's identifier and
// description take its index through arg, which fills both %1 places, so with 500 the concepts run
// from T-0 to T-499 and no two are alike.
QString Cfdi(int conceptos)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://www.sat.gob.mx/cfd/4 "
        "http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd\" Version=\"4.0\" Serie=\"A\" Folio=\"1\">\r\n"
        "\t<cfdi:Emisor Rfc=\"EKU9003173C9\" Nombre=\"ESCUELA KEMPER URGATE\" RegimenFiscal=\"601\"/>\r\n"
        "\t<cfdi:Conceptos>\r\n");
    for (int i = 0; i < conceptos; ++i)
        xml += QStringLiteral("\t\t<cfdi:Concepto ClaveProdServ=\"01010101\" NoIdentificacion=\"T-%1\" Cantidad=\"2\" "
                              "ClaveUnidad=\"H87\" Descripcion=\"TORNILLO %1\" ValorUnitario=\"50.00\" "
                              "Importe=\"100.00\" ObjetoImp=\"02\">\r\n\t\t\t<cfdi:Impuestos>\r\n\t\t\t\t"
                              "<cfdi:Traslados>\r\n\t\t\t\t\t<cfdi:Traslado Base=\"100.00\" Impuesto=\"002\" "
                              "TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"16.00\"/>\r\n\t\t\t\t"
                              "</cfdi:Traslados>\r\n\t\t\t</cfdi:Impuestos>\r\n\t\t</cfdi:Concepto>\r\n")
                   .arg(i);
    xml += QStringLiteral(
        "\t</cfdi:Conceptos>\r\n\t<cfdi:Complemento>\r\n\t\t<implocal:ImpuestosLocales "
        "xmlns:implocal=\"http://www.sat.gob.mx/implocal\" xsi:schemaLocation=\"http://www.sat.gob.mx/implocal "
        "http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd\" version=\"1.0\" TotaldeRetenciones=\"0\" "
        "TotaldeTraslados=\"0\"/>\r\n\t</cfdi:Complemento>\r\n</cfdi:Comprobante>\r\n");
    return xml;
}

// Only the bitmap is timed; DoNotOptimize keeps its result from being discarded.
void BM_BmpQR(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CodigoQR::Bmp(TextoQR));
}
BENCHMARK(BM_BmpQR)->Unit(benchmark::kMicrosecond);

void BM_AjustarNamespacesXML500(benchmark::State &state)
{
    // Built once outside the loop, so only the namespace adjustment is measured.
    const QString xml = Cfdi(500);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProdigiaXMLPatch::AjustarNamespacesXML(xml));
    // Throughput is the input's UTF-8 size times the iteration count, not the output's size.
    state.SetBytesProcessed(qint64(state.iterations()) * xml.toUtf8().size());
}
BENCHMARK(BM_AjustarNamespacesXML500)->Unit(benchmark::kMillisecond);

// Each iteration writes the unadjusted CFDI to the same temporary file with the timer paused, so
// every timed AjustarArchivoXML call starts from the original text rather than from its own
// earlier output.
void BM_AjustarArchivoXML500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("A1.xml"));
    const QByteArray bytes = Cfdi(500).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(ruta);
        // A failed or short write skips the benchmark with an error and leaves the loop, as does a
        // failed rewrite below.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("no se pudo escribir el CFDI");
            break;
        }
        // Closed before timing resumes, so the bytes are flushed to disk before AjustarArchivoXML
        // opens the path.
        f.close();
        state.ResumeTiming();
        if (!ProdigiaXMLPatch::AjustarArchivoXML(ruta)) {
            state.SkipWithError("no se pudo reescribir el CFDI");
            break;
        }
    }
}
BENCHMARK(BM_AjustarArchivoXML500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // QImage needs no display, but the image plugins come with the application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Initialize takes the benchmark flags from the arguments, RunSpecifiedBenchmarks runs the
    // BENCHMARK registrations above that match them, and the process returns 0 even when a
    // benchmark was skipped.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
