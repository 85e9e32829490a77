// What printing a stored CFDI 4.0 document costs on the embedded database: a
// stamped 50-line invoice (200-character accented descriptions, a transfer
// and a retention per line) and a stamped payment receipt of 20 paid
// documents. Timed apart: the print rows read from the tables, the layout's
// run to pages, the PDF's bytes; and the whole as the driver does it (rows,
// frame, run, PDF file beside the XML).
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "FabricaTimbres.h"

#include "core/base/Ajustes.h"
#include "core/base/Memoria.h"
#include "core/db/Consulta.h"
#include "output/ConsultaImpresion.h"
#include "output/Exportar.h"
#include "output/ImpresionDocumentos.h"
#include "output/InformeDocumento.h"
#include "output/RegistroSalida.h"
#include "pac/ModTimbre.h"
#include "output/Reporte.h"
#include "printouts/cfdi33/RegistroImpresos33.h"
#include "printouts/cfdi40/RegistroImpresos40.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Identifies one stored document by series and folio, the header and detail tables its rows are
// read from, and the layout name that Reporte::CrearInforme turns into a report.
struct Documento {
    QString serie;
    qint32 folio;
    QString tabla, detalle, formato;
};

const Documento Factura{u"A"_s, 125, u"FACTURAS"_s, u"DETFAC"_s, u"ArFactura40"_s};
const Documento Recibo{u"P"_s, 15, u"PAGOS_FAC"_s, u"DETPAGOS_FAC"_s, u"ArPago40"_s};
const Documento Factura33{u"A"_s, 125, u"FACTURAS"_s, u"DETFAC"_s, u"ArFactura33"_s};

// The layout name alone decides the version, e.g. "ArFactura33" is 3.3 and "ArFactura40" is not;
// this adds the ArmarImpresion step in Filas and sets version "3.3" in Completo.
bool Version33(const Documento &d)
{
    return d.formato.endsWith(u"33"_s);
}

// Sealed, then stamped and stored as a provider's answer is (stamp, QR
// picture and all).
bool Timbrar(const QString &serie, qint32 folio, bool pago)
{
    if (!FabricaCfdi::SellarDocumento(serie, folio, pago))
        return false;
    // The stamp is derived from the seal that sealing just stored, so the lookup must follow
    // SellarDocumento.
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}).toString();
    const QString timbre = FabricaTimbres::TimbreDeSello(sello);
    // An empty seal or stamp ends the chain before anything is stored.
    return !sello.isEmpty() && !timbre.isEmpty() && ModPAC::GuardarTimbre(timbre, serie, folio);
}

// Built once, on first use, by ElEntorno; listo turns true only when every step of the constructor
// succeeds, and every benchmark checks it before timing anything.
struct Entorno {
    BaseDePrueba base;
    QTemporaryDir salida;
    bool listo = false;

    Entorno()
    {
        // Returning here leaves listo false, so each benchmark reports the preparation error
        // instead of running.
        if (!base.Preparar(u"sqlite"_s) || !base.Abrir())
            return;
        FabricaCfdi::EsquemaCfdi();
        const QString certificados = ArchivosSat::Ruta(u"certs"_s);
        // KANTELO_DATOS is set in main before any benchmark runs; the test certificate and key are
        // copied there under the names FabricaCfdi::Entorno is given below.
        const QDir datos(QString::fromLocal8Bit(qgetenv("KANTELO_DATOS")));
        QFile::copy(certificados + u"/EKU9003173C9.cer"_s, datos.filePath(u"sat.cer"_s));
        QFile::copy(certificados + u"/EKU9003173C9.key"_s, datos.filePath(u"sat.key"_s));
        FabricaCfdi::Documento d;
        // The default lines are dropped so the invoice holds exactly the 50 built here.
        d.lineas.clear();
        // The phrase is 35 characters, so six repeats give 210 and left(200) cuts it to exactly
        // 200 accented characters.
        const QString descripcion = u"TORNILLO ÁNGULO ÑANDÚ acción & más "_s.repeated(6).left(200);
        for (int i = 1; i <= 50; ++i) {
            FabricaCfdi::Linea l;
            l.partida = i;
            l.control = i;
            l.descripcion = descripcion;
            l.impuestos << FabricaCfdi::Impuesto{u"Retencion"_s, u"100"_s, u"001"_s,
                                                 u"Tasa"_s,      u"0.1"_s, u"10"_s};
            d.lineas << l;
        }
        FabricaPagos::Recibo r;
        // The receipt's first related document serves as the model for 20 copies with partidas
        // 1..20, folios 101..120 and ids ending in two digits, e.g. i = 7 gives ...444444444407.
        const FabricaPagos::Relacionado modelo = r.pagos[0].relacionados[0];
        r.pagos[0].relacionados.clear();
        for (int i = 1; i <= 20; ++i) {
            FabricaPagos::Relacionado rel = modelo;
            rel.partida = i;
            rel.control = i;
            rel.folioF = 100 + i;
            rel.idDocumento = u"AAAAAAAA-1111-2222-3333-4444444444%1"_s.arg(i, 2, 10, QChar(u'0'));
            r.pagos[0].relacionados << rel;
        }
        // The && chain stops at the first failure; the output environments must exist before the
        // inserts, and both documents must be stored before they can be sealed and stamped.
        listo =
            salida.isValid() && FabricaCfdi::Entorno(salida.path() + u"/"_s, u"sat.cer"_s, u"sat.key"_s) &&
            FabricaPagos::Entorno(salida.path() + u"/"_s) && FabricaCfdi::Insertar(d) &&
            FabricaPagos::Insertar(r) &&
            // The concept line a receipt's save writes.
            Ejecutar(
                u"INSERT INTO DETPAGOS_FAC (SERIE, FOLIO, PARTIDA, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE, "
                u"CONTROL, CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP) "
                u"VALUES ('P', 15, 1, 'Pago', 1, 0, 0, 0, '84111506', 'ACT', '01')"_s) &&
            Timbrar(Factura.serie, Factura.folio, false) && Timbrar(Recibo.serie, Recibo.folio, true);
    }
};

// A function-local static, so the database and documents are built on the first benchmark that
// asks, after main has set the data folder and settings.
Entorno &ElEntorno()
{
    static Entorno e;
    return e;
}

// Fails when the read fails, when a 3.3 layout's variant C assembly fails, or when no print rows
// result.
bool Filas(const Documento &d, FilasDocumento &filas)
{
    ErrorBD error;
    return Reporte::LeerFilasDocumento(d.serie, d.folio, d.tabla, d.detalle, filas, error) &&
           (!Version33(d) || Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::C, error)) &&
           !filas.impresion.filas.isEmpty();
}

// The layout run over rows already read, kept open (no file).
DocumentoCompartido Paginas(const Documento &d, const FilasDocumento &filas)
{
    // A layout name that was never registered gives no report and so an empty result.
    const std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(d.formato);
    if (!informe)
        return {};
    informe->sSerie = d.serie;
    informe->lFolio = d.folio;
    // Keeps the run's pages open in memory instead of writing a file.
    informe->MustStateOpen = true;
    // As the driver leaves a document that is not cancelled.
    informe->Watermark = QImage();
    // Invoices print as type "I"; receipts get an empty type.
    informe->TipoDeComprobante = d.tabla == u"FACTURAS"_s ? u"I"_s : QString();
    informe->Asignar(filas);
    // A failed run returns a null document, which Formatear and BytesPdf treat as failure.
    return informe->Ejecutar() ? informe->Pages() : DocumentoCompartido();
}

// When the environment is not ready the whole benchmark is skipped; a failing step skips it and
// ends the loop at once.
template <typename Paso> void Medir(benchmark::State &estado, Paso paso)
{
    if (!ElEntorno().listo) {
        estado.SkipWithError("no se pudo preparar el documento");
        return;
    }
    for (auto _ : estado)
        if (!paso()) {
            estado.SkipWithError("falló el paso");
            return;
        }
}

// The read sits inside the step, so every round times a full read from the tables.
void LeerFilas(benchmark::State &estado, const Documento *d)
{
    Medir(estado, [d] {
        FilasDocumento filas;
        return Filas(*d, filas);
    });
}

void Formatear(benchmark::State &estado, const Documento *d)
{
    FilasDocumento filas;
    // When the environment is not ready the read is skipped and Medir reports that instead.
    if (ElEntorno().listo && !Filas(*d, filas)) {
        estado.SkipWithError("no se leyeron las filas");
        return;
    }
    // Rows are read once, untimed, so each round times only the layout run.
    Medir(estado, [&] { return Paginas(*d, filas) != nullptr; });
}

void BytesPdf(benchmark::State &estado, const Documento *d)
{
    FilasDocumento filas;
    DocumentoCompartido paginas;
    // The pages are formed once, untimed; the && guarantees paginas is not null before the timed
    // step dereferences it.
    if (ElEntorno().listo && (!Filas(*d, filas) || !(paginas = Paginas(*d, filas)))) {
        estado.SkipWithError("no se formó el documento");
        return;
    }
    Medir(estado, [&] { return !Exportar::BytesPdf(*paginas).isEmpty(); });
}

// The driver as the generation and the browsers call it for the PDF.
void Completo(benchmark::State &estado, const Documento *d)
{
    // The driver's PDF lands beside the XML in the output folder, e.g. A125.PDF for the invoice.
    const QString pdf =
        QDir(ElEntorno().salida.path()).filePath(d->serie + QString::number(d->folio) + u".PDF"_s);
    Medir(estado, [&] {
        Reporte::Impresion impresion;
        impresion.serie = d->serie;
        impresion.folio = d->folio;
        impresion.opcion = 1;
        if (Version33(*d))
            impresion.version = u"3.3"_s;
        ErrorBD error;
        const auto &driver = d->tabla == u"FACTURAS"_s ? Reporte::ImprimeFactura : Reporte::ImprimeReciboPago;
        // The driver reads its own rows, so it gets an empty FilasDocumento; removing the file
        // fails the step if no PDF was written and keeps each round from finding the previous one.
        return driver(FilasDocumento(), impresion, error) && QFile::remove(pdf);
    });
}

} // namespace

BENCHMARK_CAPTURE(LeerFilas, Factura50, &Factura)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Formatear, Factura50, &Factura)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BytesPdf, Factura50, &Factura)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Completo, Factura50, &Factura)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LeerFilas, Factura33_50, &Factura33)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Formatear, Factura33_50, &Factura33)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BytesPdf, Factura33_50, &Factura33)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Completo, Factura33_50, &Factura33)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LeerFilas, Recibo20, &Recibo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Formatear, Recibo20, &Recibo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BytesPdf, Recibo20, &Recibo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Completo, Recibo20, &Recibo)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    Memoria::ConservarLiberada();
    // The offscreen platform lets the layouts render without a display unless the caller chose
    // another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Stops before any benchmark when required SAT files are absent, printing which ones.
    const QString faltantes = ArchivosSat::Faltantes();
    if (!faltantes.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(faltantes));
        return 1;
    }
    // The settings file and data folder are temporary and must be in place before ElEntorno first
    // builds the documents.
    QTemporaryDir datos;
    Ajustes::UsarArchivo(datos.filePath(u"ajustes.ini"_s));
    qputenv("KANTELO_DATOS", QFile::encodeName(datos.path()));
    // Layout registrations must come before the benchmarks run so CrearInforme can find
    // "ArFactura40", "ArPago40" and "ArFactura33".
    RegistroSalida::RegistrarVentanas();
    RegistroImpresos40::RegistrarVentanas();
    RegistroImpresos33::RegistrarVentanas();
    RegistrarConversionesDecimal();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the test database after all benchmarks have run.
    ElEntorno().base.Limpiar();
    return 0;
}
