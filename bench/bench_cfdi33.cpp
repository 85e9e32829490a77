// What the duplicate of a stored CFDI 3.3 document costs on the embedded
// database: bench_cfdi40's 50-line invoice (one transfer and one retention
// per line, customs on five, 200-character accented descriptions) and a
// receipt settling 20 documents, both kept as such documents were (codes by
// their descriptions), sealed and stamped. Each file built from the rows
// with its seal verified and its stamp checked, and the invoice's file also
// written to disk. The certificate is read before the loop, as it is kept
// between calls while its file stays the same.
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi33.h"

#include "cfdi/cfdi33/Mod_ArchivoXML_33Escritura.h"
#include "core/base/Ajustes.h"
#include "core/base/Memoria.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Entorno {
    BaseDePrueba base;
    QTemporaryDir salida;
    bool listo = false;

    Entorno()
    {
        if (!base.Preparar(u"sqlite"_s) || !base.Abrir())
            return;
        FabricaCfdi::EsquemaCfdi();
        const QString certificados = ArchivosSat::Ruta(u"certs"_s);
        const QDir datos(QString::fromLocal8Bit(qgetenv("KANTELO_DATOS")));
        QFile::copy(certificados + u"/EKU9003173C9.cer"_s, datos.filePath(u"sat.cer"_s));
        QFile::copy(certificados + u"/EKU9003173C9.key"_s, datos.filePath(u"sat.key"_s));

        FabricaCfdi33::Documento factura;
        factura.lineas.clear();
        const QString descripcion = u"TORNILLO ÁNGULO ÑANDÚ acción & más "_s.repeated(6).left(200);
        for (int i = 1; i <= 50; ++i) {
            FabricaCfdi33::Linea l = FabricaCfdi33::LineaDescrita();
            l.partida = i;
            l.control = i;
            l.descripcion = descripcion;
            l.impuestos << FabricaCfdi33::Impuesto{u"Retencion"_s, u"100"_s, u"ISR"_s,
                                                   u"Tasa"_s,      u"0.1"_s, u"10"_s};
            if (i % 10 == 0)
                l.aduanas = {u"23  47  3807  3001234"_s};
            factura.lineas << l;
        }
        FabricaCfdi33::Documento recibo = FabricaCfdi33::Recibo();
        recibo.pagados.clear();
        for (int i = 1; i <= 20; ++i) {
            FabricaCfdi33::Pagado p;
            p.partida = i;
            p.id = u"AAAAAAAA-1111-2222-3333-%1"_s.arg(i, 12, 10, QLatin1Char('0'));
            p.folio = 100 + i;
            recibo.pagados << p;
        }
        listo = salida.isValid() &&
                FabricaCfdi::Entorno(salida.path() + u"/"_s, u"sat.cer"_s, u"sat.key"_s) &&
                FabricaCfdi33::Entorno(salida.path() + u"/"_s) && FabricaCfdi33::Insertar(factura) &&
                FabricaCfdi33::Sellar(factura) && FabricaCfdi33::Insertar(recibo) &&
                FabricaCfdi33::Sellar(recibo) && Factura() && Recibo();
    }

    static bool Factura()
    {
        QByteArray bytes;
        QString carpeta;
        ErrorBD error;
        return Mod_ArchivoXML_33::XMLCFDI33(u"A"_s, 125, bytes, carpeta, error);
    }
    static bool Recibo()
    {
        QByteArray bytes;
        QString carpeta;
        ErrorBD error;
        return Mod_ArchivoXML_33::XMLPagoCFDI33(u"P"_s, 15, bytes, carpeta, error);
    }
    static bool Archivo()
    {
        return Mod_ArchivoXML_33::EscribirXMLCFDI33(u"A"_s, 125, QString(), nullptr, nullptr);
    }
};

Entorno &ElEntorno()
{
    static Entorno e;
    return e;
}

void Medir(benchmark::State &estado, bool (*paso)())
{
    if (!ElEntorno().listo) {
        estado.SkipWithError("no se pudieron preparar los documentos");
        return;
    }
    for (auto _ : estado)
        if (!paso()) {
            estado.SkipWithError("falló el paso");
            return;
        }
}

} // namespace

BENCHMARK_CAPTURE(Medir, Factura50Lineas, &Entorno::Factura)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, Recibo20Documentos, &Entorno::Recibo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, ArchivoFactura, &Entorno::Archivo)->Unit(benchmark::kMicrosecond);

int main(int argc, char *argv[])
{
    // The allocator as the program sets it.
    Memoria::ConservarLiberada();
    QCoreApplication app(argc, argv);
    const QString faltantes = ArchivosSat::Faltantes();
    if (!faltantes.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(faltantes));
        return 1;
    }
    QTemporaryDir datos;
    Ajustes::UsarArchivo(datos.filePath(u"ajustes.ini"_s));
    qputenv("KANTELO_DATOS", QFile::encodeName(datos.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ElEntorno().base.Limpiar();
    return 0;
}
