// What issuing a 50-line invoice costs on the embedded database: the whole
// generation as the invoice window runs it (folio, header, lines, taxes,
// stock and its movement, original string, seal, commit, then the XML
// file), stamping off and nothing printed; and, apart, its composition
// alone, the string and seal of a saved invoice in their transaction, and
// its XML from the tree the string came from. Each line has its own article
// with stock, a 200-character accented description and one transfer in the
// capture; the seal's key is read before the loop.
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "DatosFacturacion.h"
#include "FabricaLineas.h"
#include "Medicion.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Ajustes.h"
#include "core/base/Memoria.h"
#include "core/db/PasosEsquema.h"
#include "core/db/Transaccion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"
#include "sales/invoice/GuardadoDocumento.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using ModFacturacion::DocumentoCapturado;

namespace {

constexpr int Lineas = 50;

struct Entorno {
    // The data folder (settings, the seal's certificate and key) and the
    // folder the files go to.
    QTemporaryDir datos, salida;
    BaseDePrueba base;
    DocumentoCapturado documento;
    // A saved invoice for the stages measured apart.
    qint32 folio = 0;
    bool listo = false;

    Entorno()
    {
        const QString faltantes = ArchivosSat::Faltantes();
        if (!faltantes.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(faltantes));
            return;
        }
        if (!datos.isValid())
            return;
        Ajustes::UsarArchivo(datos.filePath(u"ajustes.ini"_s));
        qputenv("KANTELO_DATOS", QFile::encodeName(datos.path()));
        const QString certificados = ArchivosSat::Ruta(u"certs"_s);
        if (!QFile::copy(certificados + u"/EKU9003173C9.cer"_s, datos.filePath(u"sat.cer"_s)) ||
            !QFile::copy(certificados + u"/EKU9003173C9.key"_s, datos.filePath(u"sat.key"_s)) ||
            !salida.isValid() || !DatosFacturacion::Preparar(base, u"sqlite"_s) ||
            !CapturasFactura::PrepararEmision(salida.path()) || !Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s))
            return;
        // As the program's start leaves the database.
        ModEstandar::CrearIndicesArticulos();
        ModEstandar::CrearIndicesDocumentos();
        const QString descripcion = u"TORNILLO ÁNGULO ÑANDÚ acción & más "_s.repeated(6).left(200);
        documento = CapturasFactura::Factura(30);
        documento.lineas.clear();
        for (int i = 1; i <= Lineas; ++i) {
            DatosArticuloLinea a;
            a.codigo = u"ART"_s + QString::number(i).rightJustified(2, u'0');
            a.descripcion = descripcion;
            if (crearArticuloLinea(a) <= 0 ||
                !Ejecutar(u"INSERT INTO EXISTENCIAS (ARTICULO, ALMACEN, EXISTENCIA) VALUES (?, '1', 1000000)"_s,
                          {a.codigo}) ||
                !CapturasFactura::Impuesto(i, a.codigo, u"123.45"_s, u"19.752"_s))
                return;
            documento.lineas << CapturasFactura::Linea(a.codigo, descripcion, u"3"_s, u"41.15"_s, u"123.45"_s, i);
        }
        documento.PartidasFactura = Lineas;
        documento.RenglonesImpuestosFactura = Lineas;
        documento.tdbSubtotal = Decimal::Leer(u"6172.50"_s);
        documento.tdbImpuesto = Decimal::Leer(u"987.60"_s);
        documento.TDBTotalImpuestosTraslados = documento.tdbImpuesto;
        documento.tdbTotal = Decimal::Leer(u"7160.10"_s);
        // Stamping off, nothing printed; the key read once, as a workstation
        // keeps it after its first seal.
        Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
        Reporte::TraeConsultaImpresion = nullptr;
        Reporte::ImprimeFactura = nullptr;
        const ModFacturacion::ResultadoGuardado r = ModFacturacion::GuardarDocumento(documento, u"A"_s, false);
        if (!r.guardado) {
            std::fprintf(stderr, "%s\n", qPrintable(r.mensaje + r.error.descripcion()));
            return;
        }
        folio = r.folio;
        listo = true;
    }
};

Entorno &ElEntorno()
{
    static Entorno e;
    return e;
}

template <typename Paso>
void Medir(benchmark::State &estado, Paso paso)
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

// Lines and taxes of other documents in their tables: 50 of each for every
// one of 'documentos' invoices of series Z.
bool Rellenar(int documentos)
{
    const QVariantList filas{50 * documentos};
    if (!Ejecutar(u"DELETE FROM DETFAC WHERE SERIE = 'Z'"_s) || !Ejecutar(u"DELETE FROM IMPUESTOS WHERE SERIE = 'Z'"_s))
        return false;
    return documentos == 0 ||
           (Ejecutar(u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE) "
                    u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                    u"SELECT 'Z', i / 50, i % 50, 'ART01', 'OTRA', 1, 1, 1 FROM n"_s,
                    filas) &&
           Ejecutar(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, CONTROL, PARTIDA, ARTICULO, BASE, IMPORTE) "
                    u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                    u"SELECT 'Z', i / 50, i % 50, 1, 'ART01', 1, 0.16 FROM n"_s,
                    filas));
}

// What a generation wrote, removed, so that every one finds the tables as
// the first did.
bool Deshacer(qint32 folio)
{
    const QVariantList clave{folio};
    for (const char *tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA", "DATOS_RESPONSE"})
        if (!Ejecutar(u"DELETE FROM "_s + QString::fromLatin1(tabla) + u" WHERE SERIE = 'A' AND FOLIO = ?"_s, clave))
            return false;
    return Ejecutar(u"DELETE FROM DETAMOVTOS WHERE CONCEPTO = 'FAC-' AND MOVIMIENTO IN "
                    u"(SELECT MOVIMIENTO FROM MOVTOS WHERE CONCEPTO = 'FAC-' AND CPTOREF = 'A' AND REFERENCIA = ?)"_s,
                    clave) &&
           Ejecutar(u"DELETE FROM MOVTOS WHERE CONCEPTO = 'FAC-' AND CPTOREF = 'A' AND REFERENCIA = ?"_s, clave);
}

// The whole generation, on tables holding the lines of range(0) other
// invoices; each generation's rows go, untimed, before the next.
void Generacion(benchmark::State &estado)
{
    if (!ElEntorno().listo || !Rellenar(int(estado.range(0)))) {
        estado.SkipWithError("no se pudo preparar la factura");
        return;
    }
    for (auto _ : estado) {
        const ModFacturacion::ResultadoGuardado r =
            ModFacturacion::GuardarDocumento(ElEntorno().documento, u"A"_s, false);
        estado.PauseTiming();
        if (!r.guardado || !Deshacer(r.folio)) {
            estado.SkipWithError("falló la generación");
            return;
        }
        estado.ResumeTiming();
    }
}

// The rows composed from the capture, nothing read nor written.
void Composicion(benchmark::State &estado)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    Medir(estado, [&] {
        FilasDocumento filas;
        ModFacturacion::ComponerDocumento(ElEntorno().documento, u"A"_s, 127, ahora, ahora, true, filas);
        benchmark::DoNotOptimize(filas);
        return !filas.tablas.isEmpty();
    });
}

// The saved invoice's original string and seal, stored in one transaction.
void CadenaYSello(benchmark::State &estado)
{
    Medir(estado, [] {
        ComprobanteCfdi40::Lectura arbol;
        Transaccion t;
        return Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, ElEntorno().folio, nullptr, &arbol) &&
               Mod_Cadena_40::SellarCadena40(u"A"_s, ElEntorno().folio, arbol) && t.Confirmar();
    });
}

// Its XML written from the tree its string came from.
void Xml(benchmark::State &estado)
{
    ComprobanteCfdi40::Lectura arbol;
    if (ElEntorno().listo) {
        Transaccion t;
        if (!Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, ElEntorno().folio, nullptr, &arbol) || !t.Confirmar()) {
            estado.SkipWithError("no se leyó la factura");
            return;
        }
    }
    Medir(estado, [&] {
        return Mod_ArchivoXML_40::GenerarXMLCFDI40(u"A"_s, ElEntorno().folio, QString(), nullptr, nullptr, &arbol);
    });
}

} // namespace

BENCHMARK(Generacion)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Composicion)->Unit(benchmark::kMicrosecond);
BENCHMARK(CadenaYSello)->Unit(benchmark::kMicrosecond);
BENCHMARK(Xml)->Unit(benchmark::kMicrosecond);
// Last: the other invoices' rows stay.
BENCHMARK(Generacion)->Arg(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char *argv[])
{
    // The allocator as the program sets it.
    Memoria::ConservarLiberada();
    return Medicion::Correr(argc, argv);
}
