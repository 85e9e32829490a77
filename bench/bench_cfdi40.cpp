// What a save pays for its CFDI 4.0: a 50-line invoice (one transfer and one
// retention per line, customs on five, 200-character accented descriptions)
// on the embedded database. Each stage alone and the whole (string built,
// stored and sealed in one transaction as the save does, then the XML
// written: from the tree the string came from, as a save does, and, for
// comparison, by reading the rows again), the two disk flushes of a save
// alone (the commit and the whole file), beside one RSA-2048 signature of `openssl speed -seconds 1
// rsa2048` measured by this program at start; the key reading is measured
// apart, the seal's key being read before the loop.
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Ajustes.h"
#include "core/base/ArchivoEntero.h"
#include "core/base/Memoria.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"
#include "pki/ELECTRONICA.h"
#include "pki/PKI.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Certificados = ArchivosSat::Ruta(u"certs"_s);

double &FirmaOpensslUs()
{
    static double us = 0;
    return us;
}

// "rsa 2048 bits 0.000306s 0.000020s ...": the sign time, in microseconds.
double MedirOpenssl()
{
    QProcess p;
    p.start(u"openssl"_s, {u"speed"_s, u"-seconds"_s, u"1"_s, u"rsa2048"_s});
    if (!p.waitForFinished(120000))
        return 0;
    const QRegularExpression linea(u"^rsa 2048 bits\\s+([0-9.]+)s"_s, QRegularExpression::MultilineOption);
    const auto m = linea.match(QString::fromLatin1(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toDouble() * 1e6 : 0;
}

struct Entorno {
    BaseDePrueba base;
    QTemporaryDir salida;
    bool listo = false;

    Entorno()
    {
        if (!base.Preparar(u"sqlite"_s) || !base.Abrir())
            return;
        FabricaCfdi::EsquemaCfdi();
        const QDir datos(QString::fromLocal8Bit(qgetenv("KANTELO_DATOS")));
        QFile::copy(Certificados + u"/EKU9003173C9.cer"_s, datos.filePath(u"sat.cer"_s));
        QFile::copy(Certificados + u"/EKU9003173C9.key"_s, datos.filePath(u"sat.key"_s));
        FabricaCfdi::Documento d;
        d.lineas.clear();
        const QString descripcion = u"TORNILLO ÁNGULO ÑANDÚ acción & más "_s.repeated(6).left(200);
        for (int i = 1; i <= 50; ++i) {
            FabricaCfdi::Linea l;
            l.partida = i;
            l.control = i;
            l.descripcion = descripcion;
            l.impuestos << FabricaCfdi::Impuesto{u"Retencion"_s, u"100"_s, u"001"_s, u"Tasa"_s, u"0.1"_s, u"10"_s};
            if (i % 10 == 0)
                l.aduanas = {u"23  47  3807  3001234"_s};
            d.lineas << l;
        }
        listo = salida.isValid() && FabricaCfdi::Entorno(salida.path() + u"/"_s, u"sat.cer"_s, u"sat.key"_s) &&
                FabricaCfdi::Insertar(d) && Cadena() && Sello();
    }

    static bool Cadena()
    {
        Transaccion t;
        return Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125) && t.Confirmar();
    }
    static bool Sello()
    {
        Transaccion t;
        return ELECTRONICA::GenerarSelloDocumento(u"A"_s, 125) && t.Confirmar();
    }
    static bool Xml()
    {
        return Mod_ArchivoXML_40::GenerarXMLCFDI40(u"A"_s, 125, QString(), nullptr);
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
        estado.SkipWithError("no se pudo preparar la factura");
        return;
    }
    for (auto _ : estado)
        if (!paso()) {
            estado.SkipWithError("falló el paso");
            return;
        }
    if (FirmaOpensslUs() > 0)
        // Elapsed time over iterations times one signature: how many
        // openssl signatures one iteration costs.
        estado.counters["veces_firma"] =
            benchmark::Counter(FirmaOpensslUs() * 1e-6 * double(estado.iterations()),
                               benchmark::Counter::Flags(benchmark::Counter::kIsRate | benchmark::Counter::kInvert));
}

// As a save runs it: string and seal of the string in hand in its one
// transaction, the file after the commit, from the tree the string came from.
bool Completo()
{
    ComprobanteCfdi40::Lectura arbol;
    {
        Transaccion t;
        if (!Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125, nullptr, &arbol) ||
            !Mod_Cadena_40::SellarCadena40(u"A"_s, 125, arbol) || !t.Confirmar())
            return false;
    }
    return Mod_ArchivoXML_40::GenerarXMLCFDI40(u"A"_s, 125, QString(), nullptr, nullptr, &arbol);
}

// The same with the string read back for the seal and the file written from
// a second read of the rows, as before the save kept its tree.
bool CompletoLeyendoDeNuevo()
{
    {
        Transaccion t;
        if (!Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125) || !ELECTRONICA::GenerarSelloDocumento(u"A"_s, 125) ||
            !t.Confirmar())
            return false;
    }
    return Entorno::Xml();
}

// What the save waits for the disk: a committed one-row write and the file
// written whole (QSaveFile syncs it), with the bytes of this invoice.
bool Descargas()
{
    static QByteArray bytes;
    static QString ruta;
    if (bytes.isEmpty()) {
        QString carpeta;
        ErrorBD error;
        if (!Mod_ArchivoXML_40::XMLCFDI40(u"A"_s, 125, bytes, carpeta, error))
            return false;
        ruta = carpeta + u"/descarga.xml"_s;
    }
    {
        Transaccion t;
        Consulta u(u"UPDATE DATOSELECTRONICA SET QUIEN = QUIEN WHERE SERIE = 'A' AND FOLIO = 125"_s);
        if (!u.Ejecutar() || !t.Confirmar())
            return false;
    }
    return ModEstandar::EscribirArchivoEntero(ruta, bytes);
}

void LeerLlave(benchmark::State &estado)
{
    for (auto _ : estado) {
        auto llave = PKI::LlavePrivada::LeerArchivo(Certificados + u"/EKU9003173C9.key"_s, "12345678a");
        benchmark::DoNotOptimize(llave);
    }
}

} // namespace

BENCHMARK_CAPTURE(Medir, CadenaGuardada, &Entorno::Cadena)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, Sello, &Entorno::Sello)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, ArchivoXml, &Entorno::Xml)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, Completo, &Completo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, CompletoLeyendoDeNuevo, &CompletoLeyendoDeNuevo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, Descargas, &Descargas)->Unit(benchmark::kMicrosecond);
BENCHMARK(LeerLlave)->Unit(benchmark::kMicrosecond);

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
    FirmaOpensslUs() = MedirOpenssl();
    benchmark::AddCustomContext("firma_openssl_rsa2048_us", std::to_string(FirmaOpensslUs()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ElEntorno().base.Limpiar();
    return 0;
}
