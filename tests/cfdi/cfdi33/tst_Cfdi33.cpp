/*
 * Exercises the CFDI 3.3 writer end to end. Each row builds a document through FabricaCfdi33,
 * inserts and seals its rows, and has Mod_ArchivoXML_33 write the file and rebuild the original
 * string. The file is then checked against the string with FalloCfdi33, and the row adds its own
 * substring, DOM, byte or error-text checks. Every data slot repeats its cases once per engine
 * from BaseDePrueba::Motores(). init reads the engine back from the row's tag to prepare the
 * database and a fresh output folder in m_salida, and cleanup tears both down, so m_salida exists
 * only while a row runs.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi33/Cfdi33.h"
#include "cfdi/cfdi33/Mod_ArchivoXML_33Escritura.h"
#include "cfdi/cfdi33/RegistroCfdi33.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/SeriesDocumentos.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

#include <QDir>
#include <QDomDocument>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using FabricaCfdi33::Documento;
using FabricaCfdi33::Impuesto;
using FabricaCfdi33::Linea;

using Cambio = std::function<void(Documento &)>;
// Cambio either edits a default Documento before it is inserted or runs SQL on rows already
// stored, as EnSerie does. Declaring it a metatype lets QTest carry it in a data column.
Q_DECLARE_METATYPE(Cambio)
using Reemplazos = QList<std::pair<QByteArray, QByteArray>>;
// Each pair maps a piece of today's original string to the piece the seal was computed over;
// declared a metatype so it can be a data column.
Q_DECLARE_METATYPE(Reemplazos)

namespace {

// An exempt IVA transfer over the given base: rate and amount are null QVariants, so the "solo
// exenta" row expects a Traslado with Base, Impuesto and TipoFactor only.
Impuesto Exento(const QString &base)
{
    return {u"Traslado"_s, base, u"IVA"_s, u"Exento"_s, QVariant(), QVariant()};
}

// A withholding with factor type Tasa; the amount is a QVariant so a case can pass a numeric
// string or leave it null.
Impuesto Retencion(const QString &base, const QString &impuesto, const QString &tasa, const QVariant &importe)
{
    return {u"Retencion"_s, base, impuesto, u"Tasa"_s, tasa, importe};
}

} // namespace

// QTest runs every test slot once per row of its _data slot, calling init before and cleanup after
// each row.
class tst_Cfdi33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Each test slot is paired with a _data slot that fills its rows; most rows are multiplied by
    // engine.
    void documentos_data();
    void documentos();
    void textosHostiles_data();
    void textosHostiles();
    void ordenInverso_data();
    void ordenInverso();
    void rechazos_data();
    void rechazos();
    void certificadoDeLaSerie_data();
    void certificadoDeLaSerie();
    void apostrofoDuplicado_data();
    void apostrofoDuplicado();
    void apostrofosDeAntes_data();
    void apostrofosDeAntes();
    void comoSeEmitio_data();
    void comoSeEmitio();
    void duplicadoDeFactura_data();
    void duplicadoDeFactura();
    void anticipadosComoBuscados_data();
    void anticipadosComoBuscados();

private:
    // The document's rows, its seal and the file written through the hook's
    // writer; the path and the writer's own string.
    bool Escribir(const Documento &d, const FabricaCfdi33::Sellado &como, QString &ruta, QString &cadena);

    // Test database prepared per row by PrepararCaso and emptied by Limpiar in cleanup.
    BaseDePrueba m_base;
    // Data folder holding the certificates; certificadoDeLaSerie also creates a renewed
    // certificate in it.
    CarpetaDatosPrueba m_datos;
    // Output folder created by PrepararCaso in init and deleted in cleanup; written paths are
    // compared against it.
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_Cfdi33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    // A data folder that is unusable or lacks the authority's seal fails the run before any row.
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_Cfdi33::init()
{
    // The engine is the tag's text before the first ':', e.g. "pg:factura" gives "pg"; a tag
    // without ':' yields the whole tag.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    // QSKIP inside init skips the current row, so Postgres rows are reported as skipped, not
    // failed, when no server is available.
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // m_salida is passed by reference so the factory can create the row's output folder in it.
    QVERIFY(FabricaCfdi33::PrepararCaso(m_base, motor, m_salida));
}

void tst_Cfdi33::cleanup()
{
    // The database is emptied first, then resetting the QTemporaryDir removes the output folder,
    // then the factory's case ends.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

// Returns false at the first failing step, in this order: insert, seal, write, rebuild the string.
// Only the last two log the ErrorBD description. ruta receives the path the writer chose, and
// cadena receives the string rebuilt for the same series and folio.
bool tst_Cfdi33::Escribir(const Documento &d, const FabricaCfdi33::Sellado &como, QString &ruta,
                          QString &cadena)
{
    if (!FabricaCfdi33::Insertar(d) || !FabricaCfdi33::Sellar(d, como))
        return false;
    ErrorBD error;
    // An empty file name lets the writer pick the series' folder. Both calls share one ErrorBD, so
    // the warning shows whichever step failed.
    if (!Mod_ArchivoXML_33::EscribirXMLCFDI33(d.serie, d.folio, QString(), &ruta, &error) ||
        !Mod_ArchivoXML_33::CadenaOriginal33(d.serie, d.folio, cadena, error)) {
        qWarning() << "xml:" << error.descripcion();
        return false;
    }
    return true;
}

void tst_Cfdi33::documentos_data()
{
    // Defaults are edited by cambio; timbrar decides whether the seal carries a stamp; enCadena
    // and enXml list pieces that must appear in the string and in the file; fueraDeXml lists
    // pieces the file must not hold.
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<bool>("timbrar");
    QTest::addColumn<QStringList>("enCadena");
    QTest::addColumn<QStringList>("enXml");
    QTest::addColumn<QStringList>("fueraDeXml");

    // Keeps each case's name with its values so a case is written once and repeated per engine
    // below.
    struct Caso {
        QByteArray nombre;
        Cambio cambio;
        bool timbrar;
        QStringList enCadena, enXml, fueraDeXml;
    };
    // Pieces are substrings, so each row pins only what it is about. The "factura" row pins the
    // whole string of the default document: two pieces at 50.000000 give 100.00, 16% IVA gives
    // 16.00, and the total is 116.00.
    const QList<Caso> casos = {
        {"factura",
         [](Documento &) {},
         true,
         {u"||3.3|A|125|2019-03-01T10:20:30|01|30001000000500003416|CONTADO|100.00|MXN|116.00|I|PUE|64000|"
          u"EKU9003173C9|ESCUELA KEMPER URGATE|601|URE180429TM6|UNIVERSIDAD ROBOTICA "
          u"ESPAÑOLA|G03|01010101|T-1|"
          u"2.000000|H87|PIEZA|TORNILLO|50.000000|100.000000|100.000000|002|Tasa|0.160000|16.000000|002|Tasa|"
          u"0.160000|16.00|16.00||"_s},
         {u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\""_s,
          u"xsi:schemaLocation=\"http://www.sat.gob.mx/cfd/3 "
          u"http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv33.xsd\" "
          u"Version=\"3.3\" Serie=\"A\" Folio=\"125\""_s,
          u"\t<cfdi:Impuestos TotalImpuestosTrasladados=\"16.00\">\r\n\t\t<cfdi:Traslados>\r\n"_s,
          u"\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital"_s, u"</cfdi:Comprobante>\r\n"_s},
         {u"Descuento="_s, u"xmlns:pago10"_s, u"Exportacion"_s, u"ObjetoImp"_s}},
        {"nota de crédito",
         [](Documento &d) { d = FabricaCfdi33::NotaCredito(); },
         true,
         {u"||3.3|NC|7|"_s, u"|116.00|E|PUE|64000|01|AAAAAAAA-1111-2222-3333-444444444444|EKU9003173C9|"_s},
         {u"\t <cfdi:CfdiRelacionados TipoRelacion=\"01\">\r\n\t\t <cfdi:CfdiRelacionado "_s},
         {}},
        {"nota de cargo, tipo sin clave",
         [](Documento &d) { d = FabricaCfdi33::NotaCargo(); },
         true,
         {u"||3.3|NA|8|"_s, u"|116.00|I|PUE|"_s},
         {},
         {}},
        {"nota de descuento, tipo sin clave",
         [](Documento &d) { d = FabricaCfdi33::NotaDescuento(); },
         true,
         {u"||3.3|ND|9|"_s, u"|116.00|E|PUE|"_s},
         {},
         {}},
        {"sin timbre", [](Documento &) {}, false, {}, {}, {u"cfdi:Complemento"_s}},
        {"dólares",
         [](Documento &d) {
             // The currency is given by description; the string carries its key USD and the rate
             // at two decimals, 19.5 written as 19.50.
             d.moneda = u"DOLAR AMERICANO"_s;
             d.tipoCambio = u"19.5"_s;
         },
         true,
         {u"|100.00|USD|19.50|116.00|"_s},
         {u"Moneda=\"USD\" TipoCambio=\"19.50\""_s},
         {}},
        {"yenes sin decimales",
         [](Documento &d) {
             // With zero decimals, 100 stays 100, the rate 7.4 is written as 7 and the total as
             // 116. The summary tax amount and total are 16, while the rate keeps six decimals
             // (0.160000).
             d.moneda = u"Yen"_s;
             d.tipoCambio = u"7.4"_s;
         },
         true,
         {u"|100|JPY|7|116|"_s, u"|002|Tasa|0.160000|16|16||"_s},
         {},
         {}},
        {"dinares de tres decimales",
         [](Documento &d) {
             // With three decimals the subtotal is written as 100.000, the rate 50 as 50.000 and
             // the total as 116.000.
             d.moneda = u"Dinar de Bahrein"_s;
             d.tipoCambio = u"50"_s;
         },
         true,
         {u"|100.000|BHD|50.000|116.000|"_s},
         {},
         {}},
        {"sin moneda",
         [](Documento &d) {
             // The no-currency description maps to XXX. Its amounts are written as 0 with no
             // decimals, the tax is removed so totals are zero, and TipoCambio is absent.
             d.moneda = u"Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s;
             d.subtotal = u"0"_s;
             d.total = u"0"_s;
             d.lineas[0].impuestos.clear();
             d.totalTrasladados = QVariant();
         },
         true,
         {u"|0|XXX|0|I|"_s},
         {},
         {u"TipoCambio="_s}},
        {"moneda con clave nula",
         [](Documento &d) {
             // A catalog row with a null key and four decimals for 'Pesos': the expected pieces
             // show the document still written as MXN, at two decimals, with no TipoCambio.
             QVERIFY(Ejecutar(
                 u"INSERT INTO CAT_MONEDA (C_MONEDA, DESCRIPCION, DECIMALES) VALUES (NULL, 'Pesos', 4)"_s));
             d.moneda = u"Pesos"_s;
         },
         true,
         {u"|100.00|MXN|116.00|"_s},
         {},
         {u"TipoCambio="_s}},
        {"moneda guardada como clave",
         [](Documento &d) {
             // Currency and use stored as their keys rather than descriptions are written
             // unchanged, MXN at two decimals and G01.
             d.moneda = u"MXN"_s;
             d.usoCfdi = u"G01"_s;
         },
         true,
         {u"|100.00|MXN|116.00|"_s, u"|G01|"_s},
         {},
         {}},
        {"traslado T",
         [](Documento &d) { d.tipo = u"Traslado"_s; },
         true,
         {u"|30001000000500003416|0.00|MXN|0.00|T|64000|"_s},
         {},
         {u"FormaPago="_s, u"MetodoPago="_s, u"CondicionesDePago="_s, u"\r\n\t<cfdi:Impuestos"_s}},
        {"recepción de pagos",
         [](Documento &d) { d.complemento = u"RECEPCION_DE_PAGOS"_s; },
         true,
         {u"|125|2019-03-01T10:20:30|30001000000500003416|CONTADO|"_s},
         {},
         {u"FormaPago="_s}},
        {"venta global",
         [](Documento &d) {
             // With the generic RFC of a global sale, the string goes straight from certificate
             // number to subtotal, with no CondicionesDePago. The receiver has no Nombre, and the
             // concept goes from T-1 to TORNILLO with no Unidad.
             d.ingresoPor = u"VENTA GLOBAL"_s;
             d.rfc = u"XAXX010101000"_s;
         },
         true,
         {u"|30001000000500003416|100.00|"_s, u"|XAXX010101000|G03|01010101|T-1|2.000000|H87|TORNILLO|"_s},
         {},
         {u"CondicionesDePago="_s, u" Unidad="_s, u"Nombre=\"UNIVERSIDAD"_s}},
        {"forma y método sin fila",
         [](Documento &d) {
             d.formaPago = u"Trueque"_s;
             d.metodoPago = u"A plazos"_s;
         },
         true,
         {u"|2019-03-01T10:20:30|30001000000500003416|CREDITO|100.00|MXN|116.00|I|64000|"_s},
         {},
         {u"FormaPago="_s, u"MetodoPago="_s}},
        {"descuento",
         [](Documento &d) {
             // A discount of 5 on the document and the line: total 100 - 5 + 16 = 111. The
             // document writes Descuento 5.00 and the concept 5.000000, while the concept's
             // Importe and the tax Base stay at 100.000000.
             d.descuento = u"5"_s;
             d.lineas[0].descuento = u"5"_s;
             d.total = u"111"_s;
         },
         true,
         {u"|100.00|5.00|MXN|111.00|"_s, u"|100.000000|5.000000|100.000000|002|"_s},
         {u"Descuento=\"5.00\""_s, u"Descuento=\"5.000000\""_s},
         {}},
        {"solo exenta",
         [](Documento &d) {
             // Only an exempt tax: no TotalImpuestosTrasladados, the document's Impuestos element
             // is written empty, and the total drops to 100.
             d.lineas[0].impuestos = {Exento(u"100"_s)};
             d.totalTrasladados = QVariant();
             d.total = u"100"_s;
         },
         true,
         {u"|100.000000|100.000000|002|Exento||"_s},
         {u"<cfdi:Traslado Base=\"100.000000\" Impuesto=\"002\" TipoFactor=\"Exento\"/>"_s,
          u"\t<cfdi:Impuestos>\r\n\t</cfdi:Impuestos>\r\n"_s},
         {u"TotalImpuestosTrasladados"_s}},
        {"dos tasas",
         [](Documento &d) {
             // A second line at rate 0 doubles the subtotal to 200. The summary lists the 0.000000
             // rate ahead of 0.160000, though the zero-rate line comes second.
             Linea otra;
             otra.partida = 2;
             otra.control = 2;
             otra.impuestos = {{u"Traslado"_s, u"100"_s, u"IVA"_s, u"Tasa"_s, u"0"_s, u"0"_s}};
             d.lineas << otra;
             d.subtotal = u"200"_s;
             d.total = u"216"_s;
         },
         true,
         {u"|002|Tasa|0.000000|0.00|002|Tasa|0.160000|16.00|16.00||"_s},
         {},
         {}},
        {"solo retenciones con total nulo",
         [](Documento &d) {
             // ISR at 0.10 of 100 is 10, and IVA at 0.106667 is 10.67, so the total is 100 - 20.67
             // = 79.33.
             d.lineas[0].impuestos = {Retencion(u"100"_s, u"ISR"_s, u"0.10"_s, u"10"_s),
                                      Retencion(u"100"_s, u"IVA"_s, u"0.106667"_s, u"10.67"_s)};
             d.totalTrasladados = QVariant();
             // With the stored withholding total null, the file still writes
             // TotalImpuestosRetenidos as 0.00 rather than the 20.67 sum, and there are no
             // Traslados.
             d.totalRetenidos = QVariant();
             d.total = u"79.33"_s;
         },
         true,
         {u"|100.000000|001|Tasa|0.100000|10.000000|100.000000|002|Tasa|0.106667|10.670000|001|10.00|002|10.67|0.00||"_s},
         {u"<cfdi:Impuestos TotalImpuestosRetenidos=\"0.00\">\r\n\t\t<cfdi:Retenciones>"_s},
         {u"TotalImpuestosTrasladados"_s, u"<cfdi:Traslados>"_s}},
        {"total distinto de la suma",
         [](Documento &d) { d.totalTrasladados = u"16.01"_s; },
         true,
         {u"|002|Tasa|0.160000|16.00|16.01||"_s},
         {},
         {}},
        {"aduanas y predial",
         [](Documento &d) {
             // The string carries the pedimentos with single spaces, sorted so "10..." precedes
             // "21...", while the file keeps the double spaces in that same order. The blanks
             // around the predial account are trimmed in both.
             d.lineas[0].aduanas = {u"21  47  3807  8003832"_s, u"10  47  3807  8003833"_s};
             d.lineas[0].predial = u"  15956011002  "_s;
         },
         true,
         {u"|16.000000|10 47 3807 8003833|21 47 3807 8003832|15956011002|"_s},
         {u"\t\t\t<cfdi:InformacionAduanera NumeroPedimento=\"10  47  3807  8003833\"/>\r\n"
          u"\t\t\t<cfdi:InformacionAduanera NumeroPedimento=\"21  47  3807  8003832\"/>\r\n"
          u"\t\t\t<cfdi:CuentaPredial Numero=\"15956011002\"/>\r\n"_s},
         {}},
        {"comercio exterior",
         [](Documento &d) {
             // The residence is written as its key USA with NumRegIdTrib, and the file drops the
             // concept's InformacionAduanera.
             d.complemento = u"COMERCIO_EXTERIOR"_s;
             d.residencia = u"Estados Unidos (los)"_s;
             d.numRegIdTrib = u"123456789"_s;
             d.rfc = u"XEXX010101000"_s;
             d.lineas[0].aduanas = {u"21  47  3807  8003832"_s};
         },
         true,
         {u"|XEXX010101000|UNIVERSIDAD ROBOTICA ESPAÑOLA|USA|123456789|G03|"_s},
         {u"ResidenciaFiscal=\"USA\" NumRegIdTrib=\"123456789\""_s},
         {u"InformacionAduanera"_s}},
        {"comercio exterior sin número",
         [](Documento &d) {
             // Without a registration number, neither ResidenciaFiscal nor NumRegIdTrib is
             // written; the row checks only their absence.
             d.complemento = u"COMERCIO_EXTERIOR"_s;
             d.residencia = u"Estados Unidos (los)"_s;
         },
         true,
         {},
         {},
         {u"ResidenciaFiscal"_s, u"NumRegIdTrib"_s}},
        {"relacionados de dos tipos",
         [](Documento &d) {
             // Two relation descriptions: the file has a TipoRelacion 01 group and no 04. The
             // string lists both UUIDs after 01, AAAA before BBBB.
             d.relacionados = {
                 {u"Sustitución de los CFDI previos"_s, u"BBBBBBBB-1111-2222-3333-444444444444"_s},
                 {u"Nota de crédito de los documentos relacionados"_s,
                  u"AAAAAAAA-1111-2222-3333-444444444444"_s}};
         },
         true,
         {u"|64000|01|AAAAAAAA-1111-2222-3333-444444444444|BBBBBBBB-1111-2222-3333-444444444444|EKU"_s},
         {u"<cfdi:CfdiRelacionados TipoRelacion=\"01\">"_s},
         {u"TipoRelacion=\"04\""_s}},
        {"receptor en minúsculas",
         [](Documento &d) {
             // The RFC is upper-cased, ñ included, and a name of only blanks leaves Receptor with
             // Rfc and UsoCFDI alone.
             d.rfc = u"ñaño800101ab1"_s;
             d.nombre = u"   "_s;
         },
         true,
         {u"|ÑAÑO800101AB1|G03|"_s},
         {u"<cfdi:Receptor Rfc=\"ÑAÑO800101AB1\" UsoCFDI=\"G03\"/>"_s},
         {}},
        {"addenda",
         [](Documento &d) {
             // The expected file orders the fields by partida, Numero (1) before Fecha (2). Año,
             // with a null value, is written empty inside the same Pedido, and no Otro element
             // appears.
             d.addenda = {{2, u"Pedido"_s, u"Fecha"_s, u"2019-03-01"_s},
                          {1, u"Pedido"_s, u"Numero"_s, u"4500012"_s},
                          {3, u"Otro"_s, u"Año"_s, QVariant()}};
         },
         true,
         {},
         {u"\t</cfdi:Complemento>\r\n\t\t<cfdi:Addenda> \r\n\t\t\t<cfdi:Documento>\r\n\t\t\t\t<Pedido>\r\n"
          u"\t\t\t\t\t<Numero>4500012</Numero>\r\n\t\t\t\t\t<Fecha>2019-03-01</Fecha>\r\n\t\t\t\t\t<Año></"
          u"Año>\r\n"
          u"\t\t\t\t</Pedido>\r\n\t\t\t</cfdi:Documento>\r\n\t\t</cfdi:Addenda> \r\n</cfdi:Comprobante>\r\n"_s},
         {u"<Otro>"_s}},
    };
    // Each case becomes one row per engine; init reads the engine back from the row's tag.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre.constData()))
                << c.cambio << c.timbrar << c.enCadena << c.enXml << c.fueraDeXml;
}

// Applies the row's change to a default document, writes it, and checks the file's folder, its
// name, its agreement with the string, and then each listed piece.
void tst_Cfdi33::documentos()
{
    QFETCH(Cambio, cambio);
    QFETCH(bool, timbrar);
    QFETCH(QStringList, enCadena);
    QFETCH(QStringList, enXml);
    QFETCH(QStringList, fueraDeXml);

    Documento d;
    cambio(d);
    QString ruta, cadena;
    // The row's timbrar flag goes into the seal options; the "sin timbre" row expects no
    // Complemento.
    QVERIFY(Escribir(d, {timbrar, {}}, ruta, cadena));
    // The series' folder resolves to the output folder the case prepared.
    QCOMPARE(QFileInfo(ruta).absolutePath(), QFileInfo(m_salida->path()).absoluteFilePath());
    // Serie plus folio plus ".xml": "A" and 125 give A125.xml.
    QCOMPARE(QFileInfo(ruta).fileName(), d.serie + QString::number(d.folio) + u".xml"_s);
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    const QString xml = FabricaCfdi33::Texto(FabricaTimbres::LeerArchivo(ruta));
    for (const QString &pieza : enCadena)
        QVERIFY2(cadena.contains(pieza), qPrintable(cadena + u"\nno tiene\n"_s + pieza));
    for (const QString &pieza : enXml)
        QVERIFY2(xml.contains(pieza), qPrintable(xml + u"\nno tiene\n"_s + pieza));
    for (const QString &pieza : fueraDeXml)
        QVERIFY2(!xml.contains(pieza), qPrintable(xml + u"\ntiene\n"_s + pieza));
}

void tst_Cfdi33::textosHostiles_data()
{
    AgregarMotores();
}

// Whatever the rows hold, the file is well formed and each value reads back
// as the cleaners leave it.
void tst_Cfdi33::textosHostiles()
{
    // XML specials, both quote kinds, Ñ, accented letters and blanks at both ends.
    const QString raro = u" A & B < C > \"D\" 'E' Ñandú ñ á "_s;
    Documento d;
    d.contribuyente = raro;
    d.nombre = raro;
    d.lineas[0].descripcion = raro;
    d.lineas[0].unidad = raro;
    // The article code adds the specials without blanks; it is expected back cleaned like the
    // other texts.
    d.lineas[0].articulo = u"AB'1&<>\"Ñ"_s;
    d.lineas[0].aduanas = {u"21 & 47 <3807> \"8003832\""_s};
    d.addenda = {{1, u"Pedido"_s, u"Nota"_s, raro}};
    QString ruta, cadena;
    // Default seal options, so no stamp.
    QVERIFY(Escribir(d, {}, ruta, cadena));
    // The schema's lengths and patterns refuse such values: the tools
    // judge the rest.
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, cadena, m_salida->path(), false);
    // The default document with these values still passes the remaining checks.
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    QDomDocument doc;
    // setContent refuses malformed XML, so this proves every special character was escaped.
    QVERIFY(doc.setContent(FabricaTimbres::LeerArchivo(ruta)));
    const QDomElement raiz = doc.documentElement();
    const QDomElement concepto =
        raiz.firstChildElement(u"cfdi:Conceptos"_s).firstChildElement(u"cfdi:Concepto"_s);
    // The cleaning the written values must match: normalize the text, then trim blanks at both
    // ends.
    const auto limpio = [](const QString &t) {
        return ModEstandar::SinBlancosAlrededor(ModEstandar::NormalizarTexto(t));
    };
    QCOMPARE(raiz.firstChildElement(u"cfdi:Emisor"_s).attribute(u"Nombre"_s), limpio(raro));
    // The receiver's name is compared with NormalizarTextoConEnie instead of NormalizarTexto.
    QCOMPARE(raiz.firstChildElement(u"cfdi:Receptor"_s).attribute(u"Nombre"_s),
             ModEstandar::SinBlancosAlrededor(ModEstandar::NormalizarTextoConEnie(raro)));
    QCOMPARE(concepto.attribute(u"Descripcion"_s), limpio(raro));
    QCOMPARE(concepto.attribute(u"Unidad"_s), limpio(raro));
    QCOMPARE(concepto.attribute(u"NoIdentificacion"_s), limpio(u"AB'1&<>\"Ñ"_s));
    // The pedimento comes back exactly as given: only XML escaping, no cleaning.
    QCOMPARE(concepto.firstChildElement(u"cfdi:InformacionAduanera"_s).attribute(u"NumeroPedimento"_s),
             u"21 & 47 <3807> \"8003832\""_s);
    const QDomElement nota = raiz.firstChildElement(u"cfdi:Addenda"_s)
                                 .firstChildElement(u"cfdi:Documento"_s)
                                 .firstChildElement(u"Pedido"_s)
                                 .firstChildElement(u"Nota"_s);
    // The addenda value keeps its blanks and specials; only Ñ comes back as ñ.
    QCOMPARE(nota.text(), QString(raro).replace(u"Ñ"_s, u"ñ"_s));
}

void tst_Cfdi33::ordenInverso_data()
{
    AgregarMotores();
}

// Rows inserted in the opposite order write the same bytes.
void tst_Cfdi33::ordenInverso()
{
    // Three lines: the default one, and two copies that each add a 10% ISR withholding on 100.
    // Subtotal 300, transfers 3 × 16 = 48, withholdings 2 × 10 = 20, total 300 + 48 - 20 = 328.
    Documento d;
    Linea segunda = d.lineas[0];
    segunda.partida = 2;
    segunda.control = 2;
    segunda.descripcion = u"TUERCA"_s;
    segunda.impuestos << Retencion(u"100"_s, u"ISR"_s, u"0.10"_s, u"10"_s);
    // Pedimentos and related UUIDs are given out of sorted order so that the writer has to order
    // them.
    segunda.aduanas = {u"21  47  3807  8003832"_s, u"10  47  3807  8003833"_s};
    Linea tercera = segunda;
    tercera.partida = 3;
    tercera.control = 3;
    tercera.descripcion = u"ARANDELA"_s;
    d.lineas << segunda << tercera;
    d.subtotal = u"300"_s;
    d.totalTrasladados = u"48"_s;
    d.totalRetenidos = u"20"_s;
    d.total = u"328"_s;
    d.relacionados = {
        {u"Nota de crédito de los documentos relacionados"_s, u"BBBBBBBB-1111-2222-3333-444444444444"_s},
        {u"Nota de crédito de los documentos relacionados"_s, u"AAAAAAAA-1111-2222-3333-444444444444"_s}};
    d.addenda = {{1, u"Pedido"_s, u"Numero"_s, u"1"_s}, {2, u"Pedido"_s, u"Fecha"_s, u"2"_s}};
    QString ruta, cadena;
    QVERIFY(Escribir(d, {}, ruta, cadena));
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // The bytes to match after the rows are reinserted.
    const QByteArray antes = FabricaTimbres::LeerArchivo(ruta);

    // DATOSELECTRONICA is not deleted, so the stored seal still applies to the reinserted rows.
    for (const char *tabla :
         {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSADUANALES", "COMP_RELACIONADOS", "ADDENDA"})
        QVERIFY(Ejecutar(u"DELETE FROM "_s + QLatin1String(tabla)));
    // Reinserted with Insertar's second argument set.
    QVERIFY(FabricaCfdi33::Insertar(d, true));
    QByteArray despues;
    QString carpeta;
    ErrorBD error;
    // Builds the file's bytes into despues rather than writing a file.
    QVERIFY2(Mod_ArchivoXML_33::XMLCFDI33(d.serie, d.folio, despues, carpeta, error),
             qPrintable(error.descripcion()));
    // Compared as text, so any difference in ordering shows in the message.
    QCOMPARE(FabricaCfdi33::Texto(despues), FabricaCfdi33::Texto(antes));
}

namespace {

// The stored invoice moved to another series, which the branch declares as
// its invoices' series.
Cambio EnSerie(const QString &serie)
{
    // Captures the series by value because the change runs after sealing, in rechazos. The
    // document argument is ignored, and every table holding series A is moved to the new series.
    return [serie](Documento &) {
        for (const char *tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA", "DATOSADUANALES"})
            QVERIFY(Ejecutar(u"UPDATE "_s + QLatin1String(tabla) + u" SET SERIE = ? WHERE SERIE = 'A'"_s,
                             {serie}));
        // The branch now declares the new series for its invoices, so the refusal concerns only a
        // blank series, never an undeclared one.
        QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = ? WHERE SERIEFACTURA = 'A'"_s, {serie}));
    };
}

} // namespace

void tst_Cfdi33::rechazos_data()
{
    QTest::addColumn<Cambio>("antes");   // before the seal
    QTest::addColumn<Cambio>("despues"); // after it
    // The series asked of the writer, which can differ from the one stored.
    QTest::addColumn<QString>("serie");
    // Refusals are matched as a prefix of the error description.
    QTest::addColumn<QString>("motivo");

    struct Caso {
        QByteArray nombre;
        Cambio antes, despues;
        QString serie, motivo;
    };
    // No-op used where a case needs no change before or after the seal.
    const Cambio nada = [](Documento &) {};
    const QList<Caso> casos = {
        {"serie desconocida", nada, nada, u"Z"_s, u"Ninguna sucursal declara la serie Z"_s},
        // A branch leaves blank the kinds it does not issue: a blank series
        // names no kind, even where a branch's column holds those blanks.
        {"serie vacía", nada, EnSerie(QString()), QString(), u"Ninguna sucursal declara la serie "_s},
        {"serie de blancos", nada, EnSerie(u"   "_s), u"   "_s, u"Ninguna sucursal declara la serie    "_s},
        {"producto desconocido", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE DETFAC SET CLAVEPRODSERV = 'Tornillos sueltos'"_s)); },
         u"A"_s, u"no se encontró la clave del SAT del producto o servicio \"Tornillos sueltos\""_s},
        {"moneda sin fila en el catálogo", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE FACTURAS SET MONEDA = 'Doblones'"_s)); }, u"A"_s,
         u"no se encontró la clave del SAT de la moneda \"Doblones\""_s},
        {"moneda sin decimales en el catálogo", nada,
         [](Documento &) {
             // MXN keeps its row but loses its decimals, and the writer refuses rather than
             // assuming a count.
             QVERIFY(Ejecutar(u"UPDATE CAT_MONEDA SET DECIMALES = NULL WHERE C_MONEDA = 'MXN'"_s));
         },
         u"A"_s, u"la moneda MXN no tiene decimales en el catálogo"_s},
        {"uso del CFDI sin fila", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE FACTURAS SET USOCFDI = 'Gastos varios'"_s)); }, u"A"_s,
         u"no se encontró la clave del SAT del uso del CFDI \"Gastos varios\""_s},
        {"documento sin datos electrónicos", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"DELETE FROM DATOSELECTRONICA"_s)); }, u"A"_s,
         u"el documento no tiene sello ni número de certificado guardados"_s},
        {"unidad desconocida", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE DETFAC SET CLAVEUNIDAD = NULL"_s)); }, u"A"_s,
         u"no se encontró la clave del SAT de la unidad \"\""_s},
        {"impuesto desconocido", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE IMPUESTOS SET IMPUESTO = 'IVA ESPECIAL'"_s)); }, u"A"_s,
         u"no se encontró la clave del SAT del impuesto \"IVA ESPECIAL\""_s},
        {"línea cambiada tras el sello", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE DETFAC SET DESCRIPCION = 'OTRA COSA'"_s)); }, u"A"_s,
         u"el sello guardado no corresponde a los datos del documento, que cambiaron después de sellarlo"_s},
        {"timbre ilegible", nada,
         [](Documento &) {
             // A truncated stamp that is not well-formed XML.
             QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET TIMBRADO = '<tfd:TimbreFiscalDigital'"_s));
         },
         u"A"_s, u"el timbre no es XML válido"_s},
        {"timbre que cierra el complemento", nada,
         [](Documento &) {
             // The appended text would close the Complemento holding the stamp and open another;
             // the stamp alone is then not well-formed, so it is refused for the same reason as a
             // truncated one.
             QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET TIMBRADO = TIMBRADO || "
                              u"'</cfdi:Complemento><cfdi:Complemento>'"_s));
         },
         u"A"_s, u"el timbre no es XML válido"_s},
        {"timbre ajeno", nada,
         [](Documento &) {
             // A well-formed stamp built for a different seal than the document's.
             QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET TIMBRADO = ?"_s,
                              {FabricaTimbres::TimbreDeSello(u"c2VsbG8gZGUgb3Rybw=="_s)}));
         },
         u"A"_s, u"el timbre no corresponde al sello del documento"_s},
        {"número de certificado sin archivo", nada,
         [](Documento &) {
             // A certificate number with no file in the data folder.
             QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET NOCERTIFICADO = '30001000000500009999'"_s));
         },
         u"A"_s, u"no está el archivo del certificado 30001000000500009999"_s},
        {"nombre de addenda inválido", nada,
         [](Documento &) {
             // A field name with spaces, which cannot name an XML element.
             QVERIFY(
                 Ejecutar(u"INSERT INTO ADDENDA (SERIE, FOLIO, PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO) "
                          u"VALUES ('A', 125, 1, 'Pedido', 'Número de pedido', '1')"_s));
         },
         u"A"_s, u"el campo de la addenda \"Número de pedido\" no puede ser nombre de un elemento XML"_s},
        {"grupo de addenda inválido", nada,
         [](Documento &) {
             // A group name that starts with a digit, which cannot name an XML element.
             QVERIFY(
                 Ejecutar(u"INSERT INTO ADDENDA (SERIE, FOLIO, PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO) "
                          u"VALUES ('A', 125, 1, '1Pedido', 'Numero', '1')"_s));
         },
         u"A"_s, u"la addenda \"1Pedido\" no puede ser nombre de un elemento XML"_s},
        {"sin carpeta de la serie", nada,
         [](Documento &) { QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = '/no/existe/'"_s)); }, u"A"_s,
         SeriesDocumentos::MensajeSinCarpeta(u"A"_s)},
    };
    // Same per-engine expansion as documentos_data.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre.constData()))
                << c.antes << c.despues << c.serie << c.motivo;
}

// Each refusal names its reason, and nothing is written: an earlier file of
// that name stays as it was.
void tst_Cfdi33::rechazos()
{
    QFETCH(Cambio, antes);
    QFETCH(Cambio, despues);
    QFETCH(QString, serie);
    QFETCH(QString, motivo);

    Documento d;
    // Changes before insertion alter the document itself; here every case passes the no-op.
    antes(d);
    // Inserted and sealed from valid data, so the refusal can only come from the change made
    // afterwards.
    QVERIFY(FabricaCfdi33::Insertar(d) && FabricaCfdi33::Sellar(d));
    despues(d);
    // A placeholder at the name the writer would use: "Z125.xml", "125.xml" for the empty series,
    // or three blanks then "125.xml".
    const QString anterior = QDir(m_salida->path()).filePath(serie + u"125.xml"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(anterior, "anterior"));
    // With no name given the file goes to the series' folder; where that is
    // refused the earlier file is the one named.
    const bool sinCarpeta = motivo == SeriesDocumentos::MensajeSinCarpeta(serie);
    ErrorBD error;
    QString ruta;
    // Refused with the folder chosen by the writer: the path stays empty and the placeholder is
    // unchanged.
    QVERIFY(!Mod_ArchivoXML_33::EscribirXMLCFDI33(serie, 125, QString(), &ruta, &error));
    QVERIFY2(error.descripcion().startsWith(motivo), qPrintable(error.descripcion()));
    QVERIFY(ruta.isEmpty());
    QCOMPARE(FabricaTimbres::LeerArchivo(anterior), QByteArray("anterior"));
    // Except where the folder is the reason, the placeholder's own path is also passed as the
    // name, and it is still refused without being overwritten.
    if (!sinCarpeta) {
        QVERIFY(!Mod_ArchivoXML_33::EscribirXMLCFDI33(serie, 125, anterior, &ruta, &error));
        QCOMPARE(FabricaTimbres::LeerArchivo(anterior), QByteArray("anterior"));
    }
}

void tst_Cfdi33::certificadoDeLaSerie_data()
{
    // Whether a CLAFIEL row for series A names sat.cer, the certificate that sealed.
    QTest::addColumn<bool>("conClafiel");
    // "sin la columna" means CLAFIEL has no ARCHIVOCER column and VARSIS names sat.cer again.
    QTest::addColumn<QString>("columna");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "CLAFIEL nombra el del sello")) << true << QString();
        QTest::newRow(NombreFila(motor, "sin fila en CLAFIEL")) << false << QString();
        // The series' table of another installation: VARSIS's is the one.
        QTest::newRow(NombreFila(motor, "CLAFIEL sin la columna del certificado"))
            << false << u"sin la columna"_s;
    }
}

// A renewed certificate in VARSIS: the file still carries the one that
// sealed the document, found through the series; without it, refused.
void tst_Cfdi33::certificadoDeLaSerie()
{
    QFETCH(bool, conClafiel);
    QFETCH(QString, columna);
    // A renewed certificate for the same issuer with another number, created as "nuevo" in the
    // data folder with password "clave".
    FabricaCertificados::Opciones otro;
    otro.nombre = u"ESCUELA KEMPER URGATE SA DE CV"_s;
    otro.rfc = u"EKU9003173C9"_s;
    otro.numero = "30001000000500000777";
    QVERIFY(FabricaCertificados::Crear(QDir(m_datos.path()).filePath(u"nuevo"_s), otro, "clave"));
    Documento d;
    // Sealed before VARSIS changes, so the stored number is the authority's certificate ending
    // 3416.
    QVERIFY(FabricaCfdi33::Insertar(d) && FabricaCfdi33::Sellar(d));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'nuevo.cer'"_s));
    // No step of the schema makes the certificate's column: the case makes
    // the table or the column when they are missing.
    if (!Valor(u"SELECT COUNT(*) FROM CLAFIEL"_s).isValid())
        QVERIFY(Ejecutar(u"CREATE TABLE CLAFIEL (SERIE VARCHAR(20), RUTA VARCHAR(500))"_s));
    // The table lacks the certificate column, so VARSIS, pointed back at sat.cer, is the source;
    // the CLAFIEL row carries only series and path.
    if (columna == u"sin la columna"_s) {
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'sat.cer'"_s));
        QVERIFY(Ejecutar(u"INSERT INTO CLAFIEL (SERIE, RUTA) VALUES ('A', '')"_s));
    } else if (!Valor(u"SELECT COUNT(ARCHIVOCER) FROM CLAFIEL"_s).isValid()) {
        QVERIFY(Ejecutar(u"ALTER TABLE CLAFIEL ADD ARCHIVOCER VARCHAR(200)"_s));
    }
    if (conClafiel)
        QVERIFY(Ejecutar(u"INSERT INTO CLAFIEL (SERIE, ARCHIVOCER, RUTA) VALUES ('A', 'sat.cer', '')"_s));
    QString ruta, cadena;
    ErrorBD error;
    const bool escrito = Mod_ArchivoXML_33::EscribirXMLCFDI33(d.serie, d.folio, QString(), &ruta, &error);
    // Only the row with neither a CLAFIEL entry nor the fallback is refused, naming the sealing
    // certificate's number.
    if (!conClafiel && columna.isEmpty()) {
        QVERIFY(!escrito);
        QVERIFY2(error.descripcion().startsWith(u"no está el archivo del certificado 30001000000500003416"_s),
                 qPrintable(error.descripcion()));
        return;
    }
    QVERIFY2(escrito, qPrintable(error.descripcion()));
    QVERIFY(Mod_ArchivoXML_33::CadenaOriginal33(d.serie, d.folio, cadena, error));
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QDomDocument doc;
    QVERIFY(doc.setContent(FabricaTimbres::LeerArchivo(ruta)));
    // The Certificado attribute decodes to the bytes of the sealing certificate, not the renewed
    // one.
    QCOMPARE(QByteArray::fromBase64(doc.documentElement().attribute(u"Certificado"_s).toLatin1()),
             FabricaTimbres::LeerArchivo(FabricaCertificados::CerSAT()));
}

void tst_Cfdi33::apostrofoDuplicado_data()
{
    AgregarMotores();
}

// Documents sealed over an issuer's name and an article with each
// apostrophe doubled: the file carries them so, and its seal verifies.
void tst_Cfdi33::apostrofoDuplicado()
{
    Documento d;
    // Apostrophes in the issuer's name and the article code, the two texts whose sealed form
    // doubles them.
    d.contribuyente = u"O'NEIL Y ASOCIADOS"_s;
    d.lineas[0].articulo = u"T'1"_s;
    QVERIFY(FabricaCfdi33::Insertar(d));
    FabricaCfdi33::Sellado como;
    // The hook alters the string before it is sealed, so the seal covers the doubled form while
    // the rows keep one apostrophe.
    como.sellada = [](const QByteArray &cadena) {
        return QByteArray(cadena)
            .replace("|O'NEIL Y ASOCIADOS|", "|O''NEIL Y ASOCIADOS|")
            .replace("|T'1|", "|T''1|");
    };
    QVERIFY(FabricaCfdi33::Sellar(d, como));
    QString ruta, cadena;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_33::EscribirXMLCFDI33(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    QVERIFY(Mod_ArchivoXML_33::CadenaOriginal33(d.serie, d.folio, cadena, error));
    // The string rebuilt from the rows comes out doubled, matching what was sealed.
    QVERIFY(cadena.contains(u"|O''NEIL Y ASOCIADOS|"_s));
    QVERIFY(cadena.contains(u"|T''1|"_s));
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // Each of the two apostrophes is written as &apos; in the attribute.
    QVERIFY(FabricaCfdi33::Texto(FabricaTimbres::LeerArchivo(ruta))
                .contains(u"Nombre=\"O&apos;&apos;NEIL Y ASOCIADOS\""_s));
}

void tst_Cfdi33::apostrofosDeAntes_data()
{
    // Picks a payment receipt instead of an invoice.
    QTest::addColumn<bool>("recibo");
    QTest::addColumn<Reemplazos>("sellada"); // from today's string to the one sealed
    QTest::addColumn<QString>("cambio");     // a changed amount, bound to series and folio

    // Texts whose "´" and "’" the cleaner once made two apostrophes, today one.
    const Reemplazos dosEnTodo = {
        {"|ESCUELA O'HARA 'KEMPER'|", "|ESCUELA O''HARA ''KEMPER''|"},
        {"|UNIVERSIDAD D'ARTAGNAN|", "|UNIVERSIDAD D''ARTAGNAN|"},
        {"|T'1'|", "|T''1''|"},
        {"|Caja 'chica'|", "|Caja ''chica''|"},
        {"|Pieza O'Brien 'modelo' \"especial\" de 3'|", "|Pieza O''Brien ''modelo'' \"especial\" de 3'|"},
    };
    // The same cleaner without the escape of the issuer's name and articles.
    const Reemplazos sinEscape = {
        {"|ESCUELA O'HARA 'KEMPER'|", "|ESCUELA O'HARA ''KEMPER''|"},
        {"|UNIVERSIDAD D'ARTAGNAN|", "|UNIVERSIDAD D''ARTAGNAN|"},
        {"|T'1'|", "|T''1'|"},
        {"|Caja 'chica'|", "|Caja ''chica''|"},
        {"|Pieza O'Brien 'modelo' \"especial\" de 3'|", "|Pieza O''Brien ''modelo'' \"especial\" de 3'|"},
    };
    // Raises each line's price for this series and folio, so the rows no longer match the seal.
    const QString precio = u"UPDATE DETFAC SET PRECIO = 51 WHERE SERIE = ? AND FOLIO = ?"_s;
    const QString monto = u"UPDATE RECEPCION_PAGOS SET MONTO = 117 WHERE SERIE = ? AND FOLIO = ?"_s;
    // Five rows per engine: three invoices and two receipts, each with two doubled, single or
    // unescaped seals.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura sellada con dos apóstrofos"))
            << false << dosEnTodo << precio;
        QTest::newRow(NombreFila(motor, "factura sellada con uno")) << false << Reemplazos() << precio;
        QTest::newRow(NombreFila(motor, "factura sellada con dos, sin escape"))
            << false << sinEscape << precio;
        QTest::newRow(NombreFila(motor, "recibo sellado con dos apóstrofos")) << true << dosEnTodo << monto;
        QTest::newRow(NombreFila(motor, "recibo sellado con uno")) << true << Reemplazos() << monto;
    }
}

// Documents whose texts held "´" and "’", sealed over the form of the
// cleaner of their day: each is written as it was sealed, valid for the
// schema, the authority's XSLT giving the stored string, the seal verifying
// over it. The same document with an amount changed is refused.
void tst_Cfdi33::apostrofosDeAntes()
{
    QFETCH(bool, recibo);
    QFETCH(Reemplazos, sellada);
    QFETCH(QString, cambio);

    Documento d = recibo ? FabricaCfdi33::Recibo() : FabricaCfdi33::Factura();
    // Today's cleaner turns ´ (U+00B4) and ’ (U+2019) into one apostrophe, giving the keys of the
    // maps above.
    d.contribuyente = u"ESCUELA O'HARA \u00B4KEMPER\u00B4"_s;
    d.nombre = u"UNIVERSIDAD D\u2019ARTAGNAN"_s;
    for (Linea &l : d.lineas) {
        l.articulo = u"T\u20191'"_s;
        l.unidad = u"Caja \u00B4chica\u00B4"_s;
        l.descripcion = u"Pieza O\u2019Brien \u00B4modelo\u00B4 \u201Cespecial\u201D de 3'"_s;
    }
    QVERIFY(FabricaCfdi33::Insertar(d));
    FabricaCfdi33::Sellado como;
    // Counts the map pairs found in the string; replace changes every occurrence of a pair.
    int hechos = 0;
    como.sellada = [&](const QByteArray &cadena) {
        QByteArray sellado = cadena;
        for (const auto &[hoy, antes] : sellada)
            if (sellado.contains(hoy)) {
                sellado.replace(hoy, antes);
                ++hechos;
            }
        return sellado;
    };
    QVERIFY(FabricaCfdi33::Sellar(d, como));
    // The texts the case is about reached the sealed string: a receipt has
    // no lines, only the two names.
    QCOMPARE(hechos, sellada.isEmpty() ? 0 : recibo ? 2 : int(sellada.size()));

    // Receipts and invoices have separate writers and string builders; the rest of the case is
    // shared.
    const auto escribir = [&](QString &ruta, ErrorBD &error) {
        return recibo ? Mod_ArchivoXML_33::EscribirXMLPagoCFDI33(d.serie, d.folio, QString(), &ruta, &error)
                      : Mod_ArchivoXML_33::EscribirXMLCFDI33(d.serie, d.folio, QString(), &ruta, &error);
    };
    QString ruta;
    ErrorBD error;
    QVERIFY2(escribir(ruta, error), qPrintable(error.descripcion()));
    // The string stored when sealing, still in the old doubled form.
    const QByteArray guardada =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString()
            .toUtf8();
    // The XSLT over the written file yields exactly the stored string, so the file carries the
    // sealed form.
    QCOMPARE(FabricaCfdi33::CadenaXslt(ruta), guardada);
    QString cadena;
    QVERIFY(recibo ? Mod_ArchivoXML_33::CadenaOriginalPago33(d.serie, d.folio, cadena, error)
                   : Mod_ArchivoXML_33::CadenaOriginal33(d.serie, d.folio, cadena, error));
    // The string rebuilt from the rows also matches the stored one.
    QCOMPARE(cadena.toUtf8(), guardada);
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, QString::fromUtf8(guardada), m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    QVERIFY(Ejecutar(cambio, {d.serie, d.folio}));
    // The file is removed so that a refused write is shown by its absence.
    QFile::remove(ruta);
    QVERIFY(!escribir(ruta, error));
    QVERIFY2(
        error.descripcion().startsWith(
            u"el sello guardado no corresponde a los datos del documento, que cambiaron después de sellarlo"_s),
        qPrintable(error.descripcion()));
    QVERIFY(!QFile::exists(ruta));
}

void tst_Cfdi33::comoSeEmitio_data()
{
    AgregarMotores();
}

// A stamped document kept as issued is written as those bytes, even when its
// rows changed since and would be refused.
void tst_Cfdi33::comoSeEmitio()
{
    Documento d;
    QVERIFY(FabricaCfdi33::Insertar(d) && FabricaCfdi33::Sellar(d));
    // The exact bytes to come back.
    const QByteArray emitido =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante/>\r\n";
    // Stores them as the issued file of the stamped document.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET XMLEMITIDO = ?"_s, {emitido}));
    // This change alone is refused with a seal mismatch in rechazos.
    QVERIFY(Ejecutar(u"UPDATE DETFAC SET DESCRIPCION = 'OTRA COSA'"_s));
    QString ruta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_33::EscribirXMLCFDI33(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    // The stored bytes are written unchanged instead of being rebuilt from the rows.
    QCOMPARE(FabricaTimbres::LeerArchivo(ruta), emitido);
}

void tst_Cfdi33::duplicadoDeFactura_data()
{
    AgregarMotores();
}

// The browsers' command on a stored 3.3 invoice reaches this writer through
// its hook and writes the file the user chose.
void tst_Cfdi33::duplicadoDeFactura()
{
    Documento d;
    QVERIFY(FabricaCfdi33::Insertar(d) && FabricaCfdi33::Sellar(d));
    // The registered windows set the GenerarXMLCFDI33 hook; the scope guard clears it on every
    // exit, a failed QVERIFY included, so later rows do not reach it.
    RegistroCfdi33::RegistrarVentanas();
    const auto olvidar = qScopeGuard([] { Mod_ArchivoXML_33::GenerarXMLCFDI33 = nullptr; });
    QTemporaryDir destino;
    // The scripted dialog answers the save dialog with this file name.
    DialogosGuion dialogos;
    dialogos.archivo = destino.filePath(u"DuplicadoA125.xml"_s);
    // Records the messages shown while it lives.
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::GeneraDuplicadoXML(u"A"_s, 125, u"FACTURA"_s);
    // Exactly one message, naming the file the user chose.
    QCOMPARE(grabadora.textos(), QStringList{u"Documento Generado DuplicadoA125.xml"_s});
    QString cadena;
    ErrorBD error;
    QVERIFY(Mod_ArchivoXML_33::CadenaOriginal33(u"A"_s, 125, cadena, error));
    // The chosen file must agree with the string rebuilt from the rows.
    const QString fallo = FabricaCfdi33::FalloCfdi33(dialogos.archivo, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

void tst_Cfdi33::anticipadosComoBuscados_data()
{
    // How many product descriptions the case looks up together, 45 being past one statement's
    // share of values.
    QTest::addColumn<int>("productos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "pocos valores")) << 3;
        QTest::newRow(NombreFila(motor, "más valores que una sentencia")) << 45;
    }
}

// The codes a document's values are looked up to all at once are the ones
// each gives looked up alone: past one statement's share of values, with
// rows without a key, several rows of one description, a value that is a
// key, letter case and blanks, a currency's decimals and no row at all.
void tst_Cfdi33::anticipadosComoBuscados()
{
    QFETCH(int, productos);
    using Cfdi33::Catalogo;
    QList<std::pair<Catalogo, QVariant>> valores;
    // At least nine rows are inserted so T07 and T09 exist in both rows. arg pads to two digits: 7
    // gives T07 and 45 gives T45. Only the first productos descriptions are queued.
    for (int i = 1; i <= std::max(productos, 9); ++i) {
        QVERIFY(Ejecutar(u"INSERT INTO CAT_CLAVEPRODSERV (C_CLAVEPRODSERV, DESCRIPCION) VALUES (?, ?)"_s,
                         {u"T%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Producto de prueba %1"_s.arg(i)}));
        if (i <= productos)
            valores.append({Catalogo::ClaveProdServ, u"Producto de prueba %1"_s.arg(i)});
    }
    // A row without a key; two rows of one description inserted as Z2 then Z1; and one description
    // with both a null-key row and M1.
    for (const auto &[clave, descripcion] :
         {std::pair{QVariant(), u"Prueba sin clave"_s}, std::pair{QVariant(u"Z2"_s), u"Prueba doble"_s},
          std::pair{QVariant(u"Z1"_s), u"Prueba doble"_s}, std::pair{QVariant(), u"Prueba mixta"_s},
          std::pair{QVariant(u"M1"_s), u"Prueba mixta"_s}})
        QVERIFY(Ejecutar(u"INSERT INTO CAT_CLAVEPRODSERV (C_CLAVEPRODSERV, DESCRIPCION) VALUES (?, ?)"_s,
                         {clave, descripcion}));
    QVERIFY(Ejecutar(
        u"INSERT INTO CAT_MONEDA (C_MONEDA, DESCRIPCION, DECIMALES) VALUES ('QQQ', 'Moneda de prueba', 3)"_s));
    const QVariant nulo;
    // A key used as the value, a description with other case and blanks, the special rows above,
    // one with no row, an empty string and a null.
    for (const QVariant &v :
         {QVariant(u"T07"_s), QVariant(u"  producto DE prueba 9 "_s), QVariant(u"Prueba sin clave"_s),
          QVariant(u"Prueba doble"_s), QVariant(u"Prueba mixta"_s),
          QVariant(u"Descripción que ningún catálogo tiene"_s), QVariant(u""_s), nulo})
        valores.append({Catalogo::ClaveProdServ, v});
    // A currency found by description in lower case and by its key, plus a tax.
    valores.append({Catalogo::Moneda, u"moneda de prueba"_s});
    valores.append({Catalogo::Moneda, u"QQQ"_s});
    valores.append({Catalogo::Impuesto, u"IVA"_s});

    Cfdi33::Catalogos juntos;
    ErrorBD error;
    // Looks up every value at once before any single Buscar.
    QVERIFY2(juntos.Anticipar(valores, error), qPrintable(error.descripcion()));
    // Each result is compared with a fresh Catalogos looking up that value alone; the message
    // names the value.
    for (const auto &[catalogo, valor] : valores) {
        Cfdi33::Catalogos solo;
        Cfdi33::Codigo esperado, obtenido;
        QVERIFY(solo.Buscar(catalogo, valor, esperado, error));
        QVERIFY(juntos.Buscar(catalogo, valor, obtenido, error));
        const QByteArray que = valor.toString().toUtf8();
        QVERIFY2(obtenido.hallado == esperado.hallado, que.constData());
        QVERIFY2(obtenido.clave.isNull() == esperado.clave.isNull(), que.constData());
        // Clave returns the given text when the key is null, as "Prueba sin clave" shows below.
        QVERIFY2(obtenido.Clave(u"nulo"_s) == esperado.Clave(u"nulo"_s), que.constData());
        QVERIFY2(obtenido.decimales.toString() == esperado.decimales.toString(), que.constData());
    }
    // What the rows themselves say, so that both agreeing proves something.
    Cfdi33::Codigo c;
    QVERIFY(juntos.Buscar(Catalogo::ClaveProdServ, u"Prueba doble"_s, c, error));
    // Of two rows with one description, Z1 wins though Z2 was inserted first.
    QCOMPARE(c.Clave(u"nulo"_s), u"Z1"_s);
    QVERIFY(juntos.Buscar(Catalogo::ClaveProdServ, u"Prueba mixta"_s, c, error));
    // M1 wins over the null-key row of the same description.
    QCOMPARE(c.Clave(u"nulo"_s), u"M1"_s);
    QVERIFY(juntos.Buscar(Catalogo::ClaveProdServ, u"Prueba sin clave"_s, c, error));
    QVERIFY(c.hallado);
    // Found, yet with a null key, so Clave returns the fallback.
    QCOMPARE(c.Clave(u"nulo"_s), u"nulo"_s);
    QVERIFY(juntos.Buscar(Catalogo::ClaveProdServ, u"T07"_s, c, error));
    QCOMPARE(c.Clave(u"nulo"_s), u"T07"_s);
    QVERIFY(juntos.Buscar(Catalogo::ClaveProdServ, u"  producto DE prueba 9 "_s, c, error));
    // Case and surrounding blanks are ignored: the lookup finds T09.
    QCOMPARE(c.Clave(u"nulo"_s), u"T09"_s);
    QVERIFY(juntos.Buscar(Catalogo::ClaveProdServ, u"Descripción que ningún catálogo tiene"_s, c, error));
    QVERIFY(!c.hallado);
    QVERIFY(juntos.Buscar(Catalogo::Moneda, u"moneda de prueba"_s, c, error));
    QCOMPARE(c.Clave(u"nulo"_s), u"QQQ"_s);
    // The currency's key comes with its catalog decimals, 3.
    QCOMPARE(c.decimales.toInt(), 3);
}

KANTELO_PRUEBA(tst_Cfdi33)
#include "tst_Cfdi33.moc"
