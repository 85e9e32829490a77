// What issuing a 50-line credit note costs: the whole generation as the
// note window runs it (the checks, then folio, header, lines, taxes, the
// returned quantities counted over 200 earlier notes of the same invoice,
// stock and its movement, original string, seal, commit, then the XML file),
// stamping off and nothing printed; and, apart, the checks, the quantity
// count, the composition, the string and seal of a saved note, its XML, and
// the stand-in PAC's stamp of that file. On the embedded database, and on
// PostgreSQL when KANTELO_PG names a server.
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "DatosNotaCredito.h"
#include "FabricaArticulos.h"
#include "FabricaTimbres.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Ajustes.h"
#include "core/base/Memoria.h"
#include "core/db/PasosEsquema.h"
#include "core/db/Transaccion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"
#include "sales/creditnotes/GuardadoNotaCredito.h"
#include "sales/creditnotes/ValidacionNotaCredito.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using ModFacturacion::DocumentoCapturado;

namespace {

constexpr int Lineas = 50;
constexpr int NotasAnteriores = 200;

// One engine's database with the invoice, its earlier notes and the capture.
struct Entorno {
    BaseDePrueba base;
    std::unique_ptr<QTemporaryDir> salida;
    DocumentoCapturado documento;
    // A saved note for the stages measured apart.
    qint32 folio = 0;
    bool listo = false;

    explicit Entorno(const QString &motor)
    {
        if (!DatosNotaCredito::PrepararCaso(base, motor, salida) ||
            !Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s))
            return;
        ModEstandar::CrearIndicesArticulos();
        ModEstandar::CrearIndicesDocumentos();
        documento = DatosNotaCredito::Nota();
        documento.lineas.clear();
        for (int i = 1; i <= Lineas; ++i) {
            const QString codigo = u"L"_s + QString::number(i).rightJustified(2, u'0');
            if (crearArticulo(codigo, u"TORNILLO ÁNGULO "_s + codigo,
                              {{u"COSTOPROMEDIO"_s, u"40"_s}, {u"TIPOARTICULO"_s, u"M"_s}}) <= 0 ||
                !Ejecutar(
                    u"INSERT INTO EXISTENCIAS (ARTICULO, ALMACEN, EXISTENCIA) VALUES (?, '1', 1000000)"_s,
                    {codigo}) ||
                !Ejecutar(
                    u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) VALUES ('A', 15, ?, ?, "
                    u"1000)"_s,
                    {100 + i, codigo}) ||
                !DatosNotaCredito::Impuesto(i, codigo, u"123.45"_s, u"19.752"_s))
                return;
            documento.lineas << DatosNotaCredito::Linea(codigo, u"3"_s, u"41.15"_s, u"0"_s, u"123.45"_s, i);
        }
        // The earlier notes of A-15, one unit of each article each.
        const QVariantList notas{NotasAnteriores};
        if (!Ejecutar(
                u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, SERIEANTERIOR, FOLIOANTERIOR, CANCELADA) "
                u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                u"SELECT 'S1', 'NC', i, 'A', 15, 0 FROM n"_s,
                notas) ||
            !Ejecutar(u"INSERT INTO DETNCRED (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) "
                      u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                      u"SELECT 'NC', i / 50 + 1, i % 50 + 1, 'L' || SUBSTR(CAST(101 + i % 50 AS VARCHAR(5)), "
                      u"2, 2), "
                      u"1 FROM n"_s,
                      {NotasAnteriores * Lineas}))
            return;
        documento.PartidasFactura = Lineas;
        documento.RenglonesImpuestosFactura = Lineas;
        documento.tdbSubtotal = Decimal::Leer(u"6172.50"_s);
        documento.tdbDescuento = Decimal();
        documento.tdbImpuesto = Decimal::Leer(u"987.60"_s);
        documento.TDBTotalImpuestosTraslados = documento.tdbImpuesto;
        documento.tdbTotal = Decimal::Leer(u"7160.10"_s);
        Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
        Reporte::TraeConsultaImpresion = nullptr;
        Reporte::ImprimeNotaCredito = nullptr;
        const ModNotasCredito::ResultadoNota r =
            ModNotasCredito::GuardarNotaCredito(documento, ModNotasCredito::ModoGenerar, u"NC"_s);
        if (!r.guardado) {
            std::fprintf(stderr, "%s\n", qPrintable(r.mensaje + r.error.descripcion()));
            return;
        }
        folio = r.folio;
        listo = true;
    }
};

std::map<QString, std::unique_ptr<Entorno>> &Entornos()
{
    static auto *entornos = new std::map<QString, std::unique_ptr<Entorno>>;
    return *entornos;
}

// The engine's world, made when its first benchmark runs (the other
// engine's is closed first: one main connection).
Entorno *ElEntorno(const QString &motor)
{
    auto &entornos = Entornos();
    auto it = entornos.find(motor);
    if (it != entornos.end())
        return it->second.get();
    for (auto &[otro, entorno] : entornos)
        entorno->base.Limpiar();
    entornos.clear();
    return entornos.emplace(motor, std::make_unique<Entorno>(motor)).first->second.get();
}

// What a generation wrote, removed, so every one finds the tables as the
// first did (its stock stays lowered: a million units last).
bool Deshacer(qint32 folio)
{
    const QVariantList clave{folio};
    for (const char *tabla :
         {"NOTASCRED", "DETNCRED", "IMPUESTOS", "COMP_RELACIONADOS", "DATOSELECTRONICA", "DATOS_RESPONSE"})
        if (!Ejecutar(u"DELETE FROM "_s + QString::fromLatin1(tabla) + u" WHERE SERIE = 'NC' AND FOLIO = ?"_s,
                      clave))
            return false;
    return Ejecutar(
               u"DELETE FROM DETAMOVTOS WHERE CONCEPTO = 'FAC-' AND MOVIMIENTO IN "
               u"(SELECT MOVIMIENTO FROM MOVTOS WHERE CONCEPTO = 'FAC-' AND CPTOREF = 'NC' AND REFERENCIA = ?)"_s,
               clave) &&
           Ejecutar(u"DELETE FROM MOVTOS WHERE CONCEPTO = 'FAC-' AND CPTOREF = 'NC' AND REFERENCIA = ?"_s,
                    clave);
}

template <typename Paso> void Medir(benchmark::State &estado, const QString &motor, Paso paso)
{
    Entorno *e = ElEntorno(motor);
    if (!e->listo) {
        estado.SkipWithError("no se pudo preparar la nota");
        return;
    }
    for (auto _ : estado)
        if (!paso(*e)) {
            estado.SkipWithError("falló el paso");
            return;
        }
}

// The checks, then the save with its XML; each note's rows go, untimed.
void Generacion(benchmark::State &estado, const QString &motor)
{
    Entorno *e = ElEntorno(motor);
    if (!e->listo) {
        estado.SkipWithError("no se pudo preparar la nota");
        return;
    }
    for (auto _ : estado) {
        DocumentoCapturado doc = e->documento;
        QString serie;
        ModNotasCredito::PasoExistencias existencias = ModNotasCredito::PasoExistencias::Guardar;
        const ModNotasCredito::Rechazo rechazo =
            ModNotasCredito::ValidarGeneracionNota(doc, &serie, &existencias);
        const ModNotasCredito::ResultadoNota r =
            rechazo.detener ? ModNotasCredito::ResultadoNota()
                            : ModNotasCredito::GuardarNotaCredito(doc, ModNotasCredito::ModoGenerar, serie);
        estado.PauseTiming();
        if (!r.guardado || !Deshacer(r.folio)) {
            estado.SkipWithError(
                qPrintable(u"falló la generación: "_s + rechazo.texto + r.mensaje + r.error.descripcion()));
            return;
        }
        estado.ResumeTiming();
    }
}

void Comprobaciones(benchmark::State &estado, const QString &motor)
{
    Medir(estado, motor, [](Entorno &e) {
        DocumentoCapturado doc = e.documento;
        QString serie;
        ModNotasCredito::PasoExistencias existencias = ModNotasCredito::PasoExistencias::Guardar;
        return !ModNotasCredito::ValidarGeneracionNota(doc, &serie, &existencias).detener;
    });
}

// The returned quantities of the 50 articles over the 200 earlier notes.
void Cantidades(benchmark::State &estado, const QString &motor)
{
    Medir(estado, motor, [](Entorno &e) {
        ErrorBD error;
        return ModNotasCredito::ExcesoSobreFactura(e.documento, &error).isEmpty() && !error.hay();
    });
}

void Composicion(benchmark::State &estado, const QString &motor)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    Medir(estado, motor, [&](Entorno &e) {
        FilasDocumento filas;
        ModNotasCredito::ComponerNotaCredito(e.documento, e.documento.tdbTotal, u"NC"_s, 999, ahora, ahora,
                                             filas);
        benchmark::DoNotOptimize(filas);
        return !filas.tablas.isEmpty();
    });
}

void CadenaYSello(benchmark::State &estado, const QString &motor)
{
    Medir(estado, motor, [](Entorno &e) {
        ComprobanteCfdi40::Lectura arbol;
        Transaccion t;
        return Mod_Cadena_40::GenerarCadenaOriginal40(u"NC"_s, e.folio, nullptr, &arbol) &&
               Mod_Cadena_40::SellarCadena40(u"NC"_s, e.folio, arbol) && t.Confirmar();
    });
}

void Xml(benchmark::State &estado, const QString &motor)
{
    Medir(estado, motor, [](Entorno &e) {
        return Mod_ArchivoXML_40::GenerarXMLCFDI40(u"NC"_s, e.folio, QString(), nullptr, nullptr, nullptr);
    });
}

// The stand-in PAC's stamp of the saved note's file (the authority's XSLT
// and key through the real tools): what the tests' stamping costs, apart.
void TimbreFalso(benchmark::State &estado, const QString &motor)
{
    Medir(estado, motor, [](Entorno &e) {
        const QString ruta = QDir(e.salida->path()).filePath(u"NC"_s + QString::number(e.folio) + u".xml"_s);
        return !FabricaTimbres::Timbre(ruta).isEmpty();
    });
}

void Registrar(const QString &motor)
{
    const std::string m = motor.toStdString();
    const auto registrar = [&](const char *nombre, void (*f)(benchmark::State &, const QString &)) {
        benchmark::RegisterBenchmark((std::string(nombre) + "/" + m).c_str(), f, motor)
            ->Unit(benchmark::kMicrosecond);
    };
    registrar("Generacion", Generacion);
    registrar("Comprobaciones", Comprobaciones);
    registrar("Cantidades", Cantidades);
    registrar("Composicion", Composicion);
    registrar("CadenaYSello", CadenaYSello);
    registrar("Xml", Xml);
    registrar("TimbreFalso", TimbreFalso);
}

} // namespace

int main(int argc, char *argv[])
{
    Memoria::ConservarLiberada();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString faltantes = ArchivosSat::Faltantes();
    if (!faltantes.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(faltantes));
        return 1;
    }
    // The data folder: settings, and the seal's certificate and key.
    QTemporaryDir datos;
    Ajustes::UsarArchivo(datos.filePath(u"ajustes.ini"_s));
    qputenv("KANTELO_DATOS", QFile::encodeName(datos.path()));
    const QString certificados = ArchivosSat::Ruta(u"certs"_s);
    if (!QFile::copy(certificados + u"/EKU9003173C9.cer"_s, datos.filePath(u"sat.cer"_s)) ||
        !QFile::copy(certificados + u"/EKU9003173C9.key"_s, datos.filePath(u"sat.key"_s)))
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Registrar(u"sqlite"_s);
    if (BaseDePrueba::HayPostgres())
        Registrar(u"pg"_s);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto &[motor, entorno] : Entornos())
        entorno->base.Limpiar();
    return 0;
}
