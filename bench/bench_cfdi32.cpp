// What a CFDI 3.2 invoice costs on the embedded database: 50 lines with
// 200-character accented descriptions, customs on five of them (five
// articles with a customs row each). Stages: the string built, stored and
// sealed in one transaction (rolled back, so the commit's disk flush stays
// apart); the file's bytes with its rows read again and its stored seal
// verified; and the whole as a save runs it (string stored and sealed in
// hand, committed, the file written whole from the string's tree), beside
// the whole that reads the string and the rows back. The seal's key is read
// before the loop, as the program keeps it between saves. Compare the CPU
// column with bench_cfdi40's Completo of the same run.
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi32.h"

#include "cfdi/cfdi32/Cadena32.h"
#include "cfdi/cfdi32/Mod_ArchivoXML_32.h"
#include "core/base/Ajustes.h"
#include "core/base/Memoria.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"
#include "pki/ELECTRONICA.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Serie = u"A"_s;
constexpr int Folio = 125;

bool BorrarCadena()
{
    Consulta b(u"DELETE FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    b << Serie << Folio;
    return b.Ejecutar();
}

bool CadenaYSello()
{
    return BorrarCadena() && ELECTRONICA::GenerarCadenaOriginal32(Serie, Folio) &&
           ELECTRONICA::GenerarSelloDocumento(Serie, Folio);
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
        const QString certificados = ArchivosSat::Ruta(u"certs"_s);
        const QDir datos(QString::fromLocal8Bit(qgetenv("KANTELO_DATOS")));
        QFile::copy(certificados + u"/EKU9003173C9.cer"_s, datos.filePath(u"sat.cer"_s));
        QFile::copy(certificados + u"/EKU9003173C9.key"_s, datos.filePath(u"sat.key"_s));

        FabricaCfdi32::Documento factura = FabricaCfdi33::Factura();
        factura.lineas.clear();
        const QString descripcion = u"TORNILLO ÁNGULO ÑANDÚ acción & más "_s.repeated(6).left(200);
        for (int i = 1; i <= 50; ++i) {
            FabricaCfdi33::Linea l = FabricaCfdi33::LineaDescrita();
            l.partida = i;
            l.control = i;
            l.articulo = u"T-%1"_s.arg(i);
            l.descripcion = descripcion;
            factura.lineas << l;
        }
        bool ok = salida.isValid() &&
                  FabricaCfdi::Entorno(salida.path() + u"/"_s, u"sat.cer"_s, u"sat.key"_s) &&
                  FabricaCfdi33::Entorno(salida.path() + u"/"_s) &&
                  FabricaCfdi32::Guardar(FabricaCfdi32::Datos32(), factura);
        // Guardar gives article T-1 its customs row; four more.
        for (int i = 10; ok && i <= 40; i += 10)
            ok =
                Ejecutar(u"INSERT INTO DATOSADUANALES (SERIE, FOLIO, ARTICULO, NOPEDIMENTO, FECHAPEDIMENTO, "
                         u"ADUANA) VALUES (?, ?, ?, '23  47  3807  3001234', '2011-05-07', 'NUEVO LAREDO')"_s,
                         {Serie, Folio, u"T-%1"_s.arg(i)});
        listo = ok && Completo();
    }

    // Built and sealed as a save does, undone: no commit to flush.
    static bool Cadena()
    {
        Transaccion t;
        const bool hecho = CadenaYSello();
        t.Deshacer();
        return hecho;
    }
    static bool Xml()
    {
        QByteArray bytes;
        QString carpeta;
        ErrorBD error;
        return Mod_ArchivoXML_32::XMLCFDI32(Serie, Folio, bytes, carpeta, error);
    }
    // As a save runs it: the string sealed in hand, the file from the tree
    // the string came from.
    static bool Completo()
    {
        ComprobanteCfdi40::Lectura arbol;
        QString sello;
        {
            Transaccion t;
            if (!BorrarCadena() || !ELECTRONICA::GenerarCadenaOriginal32(Serie, Folio, nullptr, &arbol) ||
                !ELECTRONICA::SellarCadenaDocumento(Serie, Folio, arbol.cadena,
                                                    ArbolCfdi::RfcEmisor(arbol.raiz), &sello) ||
                !t.Confirmar())
                return false;
        }
        return Mod_ArchivoXML_32::EscribirDeArbol(Serie, Folio, QString(), arbol, sello, nullptr, nullptr);
    }
    // The same with the string read back for the seal and the file from the
    // rows read again.
    static bool CompletoLeyendoDeNuevo()
    {
        {
            Transaccion t;
            if (!CadenaYSello() || !t.Confirmar())
                return false;
        }
        return Mod_ArchivoXML_32::EscribirXMLCFDI32(Serie, Folio, QString(), nullptr, nullptr);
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
}

} // namespace

BENCHMARK_CAPTURE(Medir, CadenaYSello, &Entorno::Cadena)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, ArchivoXml, &Entorno::Xml)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, Completo, &Entorno::Completo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Medir, CompletoLeyendoDeNuevo, &Entorno::CompletoLeyendoDeNuevo)
    ->Unit(benchmark::kMicrosecond);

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
