/*
 * End-to-end checks of the 4.0 invoice path against a test database on each available engine. Each
 * row inserts a FabricaCfdi Documento, seals and saves it as the invoice form does, writes the
 * XML, and checks the result with the authority's XSLT and schema and an openssl seal
 * verification. init reads the engine from the row's data tag, skips PostgreSQL rows when no
 * server is available, and prepares the database and a fresh output folder; cleanup clears both,
 * so each row starts empty. Further slots cover re-saving, failed writes that must keep the old
 * file, stamping through a replaced Mod_MultiPac::TimbrarMultiPac, how often rows are read, series
 * lookup by branch, a chosen path and a replaced certificate file.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/Transaccion.h"
#include "pki/ELECTRONICA.h"
#include "pki/PKI.h"
#include "pac/Mod_MultiPac.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;
using FabricaCfdi::Documento;
using FabricaCfdi::Impuesto;
using FabricaCfdi::Linea;

using Cambio = std::function<void(Documento &)>;
// Lets a document-editing lambda travel as a QTest column, so each documentos row carries its own
// change to the default document.
Q_DECLARE_METATYPE(Cambio)

namespace {

// Resolves a path inside the authority's published files through ArchivosSat.
QString Sat(const QString &ruta)
{
    return ArchivosSat::Ruta(ruta);
}

// The tool's standard output alone: xsltproc warns on its error channel
// that the stylesheet declares XSLT 2.0.
int Herramienta(const QString &programa, const QStringList &argumentos, QByteArray *salida, QByteArray *errores)
{
    // Returns -1 when the process does not start, runs past 60 seconds or does not exit normally.
    // Otherwise it returns the exit code, with both channels captured so a caller can print the
    // error text.
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    *salida = p.readAllStandardOutput();
    *errores = p.readAllStandardError();
    // exitCode only means something after a normal exit, so a crash reports -1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Keeps anyone, the superuser included, from writing into the folder while
// it lives: the mode first, and where that does not bind (root) the
// immutable mark. Writable() tells whether it took hold.
class CarpetaCerrada {
public:
    explicit CarpetaCerrada(QString carpeta)
        : m_carpeta(std::move(carpeta))
    {
        // Read and execute for the owner, with no write bit. A superuser may still write, and
        // Escribible probes for that.
        QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::ExeOwner);
        // chattr +i is tried only when the mode did not bind. m_inmutable records success, so the
        // destructor removes the mark only if it set it.
        if (Escribible())
            m_inmutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_carpeta}) == 0;
    }
    ~CarpetaCerrada()
    {
        if (m_inmutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_carpeta});
        // Gives the owner write access back, so the temporary folder and its files can be deleted
        // afterwards.
        QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool Escribible() const
    {
        // Probes by really creating .prueba and removing it at once, so the answer reflects the
        // mode, the immutable mark and anything else that refuses the write.
        QFile prueba(QDir(m_carpeta).filePath(QStringLiteral(".prueba")));
        const bool escribe = prueba.open(QIODevice::WriteOnly);
        if (escribe)
            prueba.remove();
        return escribe;
    }

private:
    QString m_carpeta;
    // True only when chattr +i succeeded.
    bool m_inmutable = false;
};

QByteArray LeerArchivo(const QString &ruta)
{
    QFile f(ruta);
    // A missing or unreadable file reads as an empty array, so a later byte comparison fails
    // instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An exempt transfer carries no rate and no amount, hence the two null QVariants; the tax code
// defaults to "002".
Impuesto Exento(const QString &base, const QString &impuesto = QStringLiteral("002"))
{
    return {QStringLiteral("Traslado"), base, impuesto, QStringLiteral("Exento"), QVariant(), QVariant()};
}

// The base document with its one line exempt instead of at 16 %.
void SoloExenta(Documento &d)
{
    d.lineas[0].impuestos = {Exento(QStringLiteral("100"))};
    // No transferred total at all, and the total drops to the subtotal of 100, since the exempt
    // group adds no tax.
    d.totalTrasladados = QVariant();
    d.total = QStringLiteral("100");
}

// Moves the document to the NOTASCRED and DETNCRED tables as series NC, folio 7 and type E,
// related to one UUID under type "01".
void NotaDeCredito(Documento &d)
{
    d.tabla = QStringLiteral("NOTASCRED");
    d.tablaLineas = QStringLiteral("DETNCRED");
    d.serie = QStringLiteral("NC");
    d.folio = 7;
    d.tipo = QStringLiteral("E");
    d.relacionados = {{QStringLiteral("01"), QStringLiteral("AAAAAAAA-1111-2222-3333-444444444444")}};
}

// With this RFC and name the writer emits InformacionGlobal. The "público con otro nombre" row
// shows that another name leaves it out even with the same global data.
void Global(Documento &d)
{
    d.rfc = QStringLiteral("XAXX010101000");
    d.nombre = QStringLiteral("PUBLICO EN GENERAL");
    d.ingresoPor = QStringLiteral("VENTA GLOBAL");
    d.informacionGlobal = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("2023")};
}

} // namespace

// Each slot runs once per database engine: rows are named with an engine prefix and a colon, which
// init splits off to choose the engine.
class tst_Cfdi40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void documentos_data();
    void documentos();
    void ordenInverso_data();
    void ordenInverso();
    void segundaLlamada_data();
    void segundaLlamada();
    void errores_data();
    void errores();
    void timbrar_data();
    void timbrar();
    void unaLectura_data();
    void unaLectura();
    void sucursales_data();
    void sucursales();
    void archivoElegido_data();
    void archivoElegido();
    void certificadoReemplazado_data();
    void certificadoReemplazado();

private:
    // Saves the document as the invoice form does (string, seal, commit)
    // and writes its file; the stored string and the file's path.
    bool Guardar(const Documento &d, QString &cadena, QString &ruta);

    // Database under test, emptied after every row in cleanup.
    BaseDePrueba m_base;
    // Folder of certificates and keys; initTestCase requires it valid and ConSelloSAT, and the
    // seal checks read it through path().
    CarpetaDatosPrueba m_datos;
    // Output folder of the written XML, handed to PrepararCaso for each row and released in
    // cleanup. documentos expects it to hold just the one written file.
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_Cfdi40::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_Cfdi40::init()
{
    // A tag such as "pg:base" gives the engine "pg"; those rows are skipped when no PostgreSQL
    // server can be reached.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
}

void tst_Cfdi40::cleanup()
{
    // Releasing m_salida destroys the QTemporaryDir, which deletes the row's output files.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

bool tst_Cfdi40::Guardar(const Documento &d, QString &cadena, QString &ruta)
{
    // The tree read while building the string is kept and passed to the XML writer, so the writer
    // reuses it instead of reading the rows again.
    ComprobanteCfdi40::Lectura arbol;
    {
        ErrorBD error;
        if (!FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error, &arbol)) {
            qWarning() << "cadena y sello:" << error.descripcion();
            return false;
        }
    }
    // The string is taken from the committed row, so callers compare against what was stored, not
    // an in-memory copy.
    cadena = Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
                 .toString();
    ErrorBD error;
    // An empty path lets the writer choose the output file, which it returns in ruta (for example
    // the output folder plus A125.xml).
    if (!Mod_ArchivoXML_40::GenerarXMLCFDI40(d.serie, d.folio, QString(), &ruta, &error, &arbol)) {
        qWarning() << "xml:" << error.descripcion();
        return false;
    }
    // Written from the save's tree, the file is what reading the rows again writes.
    if (!FabricaCfdi::ComoLeidoDeNuevo(d.serie, d.folio, false, ruta)) {
        qWarning() << "el archivo no es el de una lectura nueva";
        return false;
    }
    return true;
}

// Each row is one change to the default Documento plus its expectations. A row marked invalid
// still has its string, file and seal checked; only the schema result is ignored.
void tst_Cfdi40::documentos_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<bool>("valido");         // the schema accepts it
    QTest::addColumn<QStringList>("enCadena"); // pieces of the string
    QTest::addColumn<QStringList>("enXml");    // pieces of the file
    QTest::addColumn<QStringList>("fueraDeXml");

    struct Caso {
        QByteArray nombre;
        Cambio cambio;
        bool valido;
        QStringList enCadena, enXml, fueraDeXml;
    };
    // Holds every XML special sign, Ñ and ñ, a euro sign, an en dash, a tab, doubled blanks and
    // blanks at both ends. In the string, blanks are trimmed and collapsed and the tab is dropped.
    // The description also lowers Ñ and turns the dash into '-', while the name keeps both.
    const QString raro = u" A & B < C > \"D\" 'E' Ñandú ñ € – \tx  y "_s;
    // The base row pins the default layout: UTF-8 declaration, CRLF endings, tab indentation, and
    // no Descuento or Complemento before stamping. The other rows assert only the fragments their
    // change affects.
    QList<Caso> casos = {
        {"base", [](Documento &) {}, true,
         {u"||4.0|A|125|2023-01-05T10:20:30|01|30001000000500003416|CONTADO|100.00|MXN|116.00|I|01|PUE|64000"_s,
          u"|01010101|T-1|2.000000|H87|PIEZA|TORNILLO|50.000000|100.000000|02|100.000000|002|Tasa|0.160000|16.000000"_s,
          u"|100.00|002|Tasa|0.160000|16.00|16.00||"_s, u"|EKU9003173C9|ESCUELA KEMPER URGATE|601|"_s},
         {u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante "_s,
          u"\r\n\t<cfdi:Conceptos>\r\n\t\t<cfdi:Concepto ClaveProdServ=\"01010101\""_s,
          u"\t<cfdi:Impuestos TotalImpuestosTrasladados=\"16.00\">\r\n\t\t<cfdi:Traslados>\r\n"_s,
          u"</cfdi:Comprobante>\r\n"_s},
         {u"Descuento="_s, u"cfdi:Complemento"_s}},
        {"textos a escapar",
         [raro](Documento &d) {
             d.nombre = raro;
             // The lowercase RFC appears uppercased in the string.
             d.rfc = u"ure180429tm6"_s;
             d.lineas[0].descripcion = raro;
             // Plain ' and & stay as they are in the string but become &apos; and &amp; in the
             // file's attributes.
             d.lineas[0].articulo = u"AB'1"_s;
             d.lineas[0].unidad = u"P&Z"_s;
         },
         true,
         {u"|AB'1|"_s, u"|URE180429TM6|A & B < C > \"D\" 'E' Ñandú ñ € – x y|"_s,
          u"|P&Z|A & B < C > \"D\" 'E' ñandú ñ € - x y|"_s},
         {u"NoIdentificacion=\"AB&apos;1\""_s, u"Unidad=\"P&amp;Z\""_s,
          u"Nombre=\"A &amp; B &lt; C &gt; &quot;D&quot; &apos;E&apos; Ñandú ñ € – x y\""_s},
         {}},
        {"descripción de mil caracteres",
         [](Documento &d) { d.lineas[0].descripcion = QString(999, u'é') + u"Z"_s; }, true,
         {QString(999, u'é') + u"Z|"_s}, {}, {}},
        {"descripción de 1500 con barra",
         [](Documento &d) { d.lineas[0].descripcion = u"A|B"_s + QString(1497, u'x'); }, false,
         {u"|A|B"_s + QString(1497, u'x') + u"|"_s}, {}, {}},
        {"cantidad de seis decimales",
         [](Documento &d) {
             // A six-decimal quantity and price pass through unchanged. The discount 0.5 is padded
             // to 0.500000 in both the string and the file.
             d.lineas[0].cantidad = u"1.234567"_s;
             d.lineas[0].precio = u"81.000001"_s;
             d.lineas[0].descuento = u"0.5"_s;
         },
         true, {u"|1.234567|H87|"_s, u"|81.000001|100.000000|0.500000|02|"_s}, {u"Descuento=\"0.500000\""_s}, {}},
        // An exempt group is reported at document level by its base alone,
        // and never counts towards the transferred total.
        {"línea exenta",
         [](Documento &d) { SoloExenta(d); }, true, {u"|02|100.000000|002|Exento|100.00|002|Exento||"_s},
         {u"<cfdi:Traslado Base=\"100.000000\" Impuesto=\"002\" TipoFactor=\"Exento\"/>"_s,
          u"\t<cfdi:Impuestos>\r\n\t\t<cfdi:Traslados>\r\n"
          "\t\t<cfdi:Traslado Base=\"100.00\" Impuesto=\"002\" TipoFactor=\"Exento\"/>\r\n"
          "\t\t</cfdi:Traslados>\r\n\t</cfdi:Impuestos>\r\n"_s},
         {u"TotalImpuestosTrasladados"_s}},
        {"exenta y 16 %",
         [](Documento &d) {
             // A copy of the first line as partida 2, exempt only. The subtotal becomes 200 and
             // the total 216, because only the first line pays 16.
             Linea exenta = d.lineas[0];
             exenta.partida = 2;
             exenta.control = 2;
             exenta.impuestos = {Exento(u"100"_s)};
             d.lineas << exenta;
             d.subtotal = u"200"_s;
             d.total = u"216"_s;
         },
         true, {u"|100.00|002|Exento|100.00|002|Tasa|0.160000|16.00|16.00||"_s},
         {u"<cfdi:Impuestos TotalImpuestosTrasladados=\"16.00\">"_s,
          u"<cfdi:Traslado Base=\"100.00\" Impuesto=\"002\" TipoFactor=\"Exento\"/>"_s},
         {}},
        {"exentas de dos impuestos",
         [](Documento &d) {
             // An exempt 002 line, an exempt 003 line of 50 and another exempt 002 copy. The
             // summary groups by tax, giving 200.00 under 002 and 50.00 under 003, and still no
             // transferred total.
             SoloExenta(d);
             Linea ieps = d.lineas[0];
             ieps.partida = 2;
             ieps.control = 2;
             ieps.cantidad = u"1"_s;
             ieps.importe = u"50"_s;
             ieps.impuestos = {Exento(u"50"_s, u"003"_s)};
             Linea otra = d.lineas[0];
             otra.partida = 3;
             otra.control = 3;
             d.lineas << ieps << otra;
             d.subtotal = u"250"_s;
             d.total = u"250"_s;
         },
         true, {u"|200.00|002|Exento|50.00|003|Exento||"_s}, {}, {u"TotalImpuestosTrasladados"_s}},
        {"exenta con retención",
         [](Documento &d) {
             // A 10 % retention of 100 on an exempt line. The document lists the retention (001,
             // 10.00, total 10.00) before the exempt transfer group, and the total falls to 90.
             SoloExenta(d);
             d.lineas[0].impuestos << Impuesto{u"Retencion"_s, u"100"_s, u"001"_s, u"Tasa"_s, u"0.1"_s, u"10"_s};
             d.totalRetenidos = u"10"_s;
             d.total = u"90"_s;
         },
         true,
         {u"|02|100.000000|002|Exento|100.000000|001|Tasa|0.100000|10.000000|"_s,
          u"|001|10.00|10.00|100.00|002|Exento||"_s},
         {u"<cfdi:Impuestos TotalImpuestosRetenidos=\"10.00\">"_s}, {u"TotalImpuestosTrasladados"_s}},
        {"nota de crédito exenta",
         [](Documento &d) {
             // The order matters: SoloExenta after NotaDeCredito only changes taxes and totals, so
             // series NC and folio 7 survive.
             NotaDeCredito(d);
             SoloExenta(d);
         },
         true, {u"||4.0|NC|7|"_s, u"|100.00|002|Exento||"_s}, {}, {u"TotalImpuestosTrasladados"_s}},
        {"factura global exenta",
         [](Documento &d) {
             Global(d);
             SoloExenta(d);
         },
         true, {u"|64000|01|01|2023|"_s, u"|100.00|002|Exento||"_s}, {}, {u"TotalImpuestosTrasladados"_s}},
        {"solo retenciones",
         [](Documento &d) {
             // The tax code "2" is written as 002, and 10.6667 appears as 10.666700 on the line
             // and as 10.67 for the document.
             d.lineas[0].impuestos = {{u"Retencion"_s, u"100"_s, u"2"_s, u"Tasa"_s, u"0.106667"_s, u"10.6667"_s}};
             d.totalRetenidos = u"10.67"_s;
             d.totalTrasladados = QVariant();
             d.total = u"89.33"_s;
         },
         true, {u"|100.000000|002|Tasa|0.106667|10.666700|002|10.67|10.67||"_s},
         {u"<cfdi:Impuestos TotalImpuestosRetenidos=\"10.67\">"_s}, {u"TotalImpuestosTrasladados"_s}},
        {"objeto 01 con impuestos",
         [](Documento &d) { d.lineas[0].objetoImp = u"01"_s; }, true,
         {u"|100.000000|01|100.00|002|Tasa|0.160000|16.00|16.00||"_s}, {}, {u"\t\t\t<cfdi:Impuestos>"_s}},
        {"dos tasas de un impuesto",
         [](Documento &d) {
             // A default Linea at 8 % as partida 2 and a third copy at 16 % give 8.00 on 100 and
             // 32.00 on 200, with 40.00 transferred. The 8 % group comes first although its line
             // is second.
             Linea otra;
             otra.partida = 2;
             otra.control = 2;
             otra.impuestos = {{u"Traslado"_s, u"100"_s, u"002"_s, u"Tasa"_s, u"0.08"_s, u"8"_s}};
             Linea tercera = d.lineas[0];
             tercera.partida = 3;
             tercera.control = 3;
             d.lineas << otra << tercera;
             d.subtotal = u"300"_s;
             d.totalTrasladados = u"40"_s;
             d.total = u"340"_s;
         },
         true, {u"|100.00|002|Tasa|0.080000|8.00|200.00|002|Tasa|0.160000|32.00|40.00||"_s}, {}, {}},
        {"moneda sin decimales",
         [](Documento &d) {
             // JPY has no decimals: 1234.5 rounds to 1235 in both subtotal and total, while the
             // rate 7.5 keeps its own digits.
             d.moneda = u"JPY"_s;
             d.subtotal = u"1234.5"_s;
             d.total = u"1234.5"_s;
             d.tipoCambio = u"7.5"_s;
         },
         true, {u"|1235|JPY|7.5|1235|"_s}, {}, {}},
        {"moneda de tres decimales",
         [](Documento &d) {
             // BHD has three decimals: 100 prints as 100.000 and 10.5 as 10.500.
             d.moneda = u"BHD"_s;
             d.total = u"10.5"_s;
             d.tipoCambio = u"50"_s;
         },
         true, {u"|100.000|BHD|50|10.500|"_s}, {}, {}},
        {"moneda desconocida",
         [](Documento &d) {
             // An unknown currency gets no fixed decimals: amounts keep their stored digits (100,
             // 116.5, 16) and the rate shows 1. The schema refuses the file.
             d.moneda = u"ZZZ"_s;
             d.total = u"116.5"_s;
         },
         false, {u"|100|ZZZ|1|116.5|"_s, u"|16|16||"_s}, {}, {}},
        {"dólares",
         [](Documento &d) {
             // Lowercase usd is uppercased, and two-decimal rounding goes half away from zero:
             // 1000.125 gives 1000.13 and 2.675 gives 2.68.
             d.moneda = u"usd"_s;
             d.tipoCambio = u"19.8765"_s;
             d.subtotal = u"1000.125"_s;
             d.total = u"2.675"_s;
         },
         true, {u"|1000.13|USD|19.8765|2.68|"_s}, {u"Moneda=\"USD\" TipoCambio=\"19.8765\""_s}, {}},
        {"traslado T",
         [](Documento &d) { d.tipo = u"T"_s; }, true,
         {u"|30001000000500003416|0.00|MXN|0.00|T|01|64000|"_s}, {},
         {u"FormaPago="_s, u"MetodoPago="_s, u"CondicionesDePago="_s, u"\r\n\t<cfdi:Impuestos"_s}},
        {"factura global",
         [](Documento &d) { Global(d); },
         true,
         {u"|64000|01|01|2023|"_s, u"|XAXX010101000|PUBLICO EN GENERAL|64000|616|S01|"_s,
          u"|T-1|2.000000|H87|TORNILLO|"_s},
         {u"\t\t <cfdi:InformacionGlobal Periodicidad=\"01\" Meses=\"01\" Año=\"2023\"/>"_s},
         {u"CondicionesDePago="_s, u" Unidad="_s}},
        {"público con otro nombre",
         [](Documento &d) {
             // Same RFC and global data with another name: the double blank collapses, use G03
             // replaces S01 and InformacionGlobal is left out.
             d.rfc = u"XAXX010101000"_s;
             d.nombre = u"JUAN  PEREZ"_s;
             d.informacionGlobal = {u"01"_s, u"01"_s, u"2023"_s};
         },
         true, {u"|XAXX010101000|JUAN PEREZ|64000|616|G03|"_s}, {}, {u"InformacionGlobal"_s}},
        {"extranjero con nombre vacío",
         [](Documento &d) {
             // A foreign RFC with an empty name writes an empty field in the string, and the file
             // has no Nombre right after Rfc; the schema refuses it.
             d.rfc = u"XEXX010101000"_s;
             d.nombre = QString();
         },
         false, {u"|XEXX010101000||64000|616|G03|"_s}, {}, {u"<cfdi:Receptor Rfc=\"XEXX010101000\" Nombre"_s}},
        {"relacionados 04 y 01",
         [](Documento &d) {
             // Relations are grouped by type, with types and their UUIDs in ascending order. A
             // UUID listed under two types appears in both groups.
             d.relacionados = {{u"04"_s, u"BBBBBBBB-1111-2222-3333-444444444444"_s},
                               {u"01"_s, u"BBBBBBBB-1111-2222-3333-444444444444"_s},
                               {u"01"_s, u"AAAAAAAA-1111-2222-3333-444444444444"_s}};
         },
         true,
         {u"|64000|01|AAAAAAAA-1111-2222-3333-444444444444|BBBBBBBB-1111-2222-3333-444444444444|04|BBBBBBBB-"_s},
         {u"\t <cfdi:CfdiRelacionados TipoRelacion=\"01\">\r\n\t\t <cfdi:CfdiRelacionado UUID=\"AAAAAAAA"_s,
          u"\t</cfdi:CfdiRelacionados>\r\n"_s},
         {}},
        {"comercio exterior",
         [](Documento &d) {
             // With the foreign trade complement the receiver gets residence and tax ID, and the
             // line's customs numbers stay out of the file.
             d.complemento = u"COMERCIO_EXTERIOR"_s;
             d.rfc = u"XEXX010101000"_s;
             d.residencia = u"USA"_s;
             d.numRegIdTrib = u"123456789"_s;
             d.lineas[0].aduanas = {u"23  47  3807  3001234"_s};
         },
         true, {u"|64000|USA|123456789|616|"_s}, {u"ResidenciaFiscal=\"USA\" NumRegIdTrib=\"123456789\""_s},
         {u"InformacionAduanera"_s}},
        {"aduanas y predial",
         [](Documento &d) {
             // Customs numbers keep their double blanks in the file but collapse to single blanks
             // in the string. The property account is trimmed in both.
             d.lineas[0].aduanas = {u"23  47  3807  3001234"_s};
             d.lineas[0].predial = u" 15956011002 "_s;
         },
         true, {u"|16.000000|23 47 3807 3001234|15956011002|"_s},
         {u"<cfdi:InformacionAduanera NumeroPedimento=\"23  47  3807  3001234\"/>"_s,
          u"\t\t\t<cfdi:CuentaPredial Numero=\"15956011002\"/>"_s},
         {}},
        {"nota de crédito",
         [](Documento &d) { NotaDeCredito(d); },
         true, {u"||4.0|NC|7|"_s, u"|E|01|PUE|64000|01|AAAAAAAA"_s}, {}, {}},
    };
    // The exchange rate is the stored one, up to six places, whatever the
    // currency's decimals; MXN and XXX carry none.
    const struct {
        const char *moneda;
        const char *tipoCambio;
        QString enCadena;
    } cambios[] = {
        {"MXN", "1", u"|100.00|MXN|116.00|"_s},
        {"XXX", "1", u"|100|XXX|116|"_s},
        {"USD", "17.1234", u"|100.00|USD|17.1234|116.00|"_s},
        {"EUR", "19.8765", u"|100.00|EUR|19.8765|116.00|"_s},
        {"JPY", "0.118245", u"|100|JPY|0.118245|116|"_s},
        {"USD", "20", u"|100.00|USD|20|116.00|"_s},
    };
    // Each pair becomes a row named after the currency and rate. For MXN and XXX the file must
    // have no TipoCambio; for the others it carries the stored text as is, so 20 stays "20" and
    // not 20.000000.
    for (const auto &c : cambios) {
        const QString moneda = QString::fromLatin1(c.moneda);
        const QString tipoCambio = QString::fromLatin1(c.tipoCambio);
        const bool sinCambio = moneda == u"MXN"_s || moneda == u"XXX"_s;
        casos.append({(u"tipo de cambio "_s + moneda + u" "_s + tipoCambio).toUtf8(),
                      [moneda, tipoCambio](Documento &d) {
                          d.moneda = moneda;
                          d.tipoCambio = tipoCambio;
                      },
                      true, {c.enCadena},
                      sinCambio ? QStringList() : QStringList{u"TipoCambio=\""_s + tipoCambio + u"\""_s},
                      sinCambio ? QStringList{u"TipoCambio="_s} : QStringList()});
    }
    // Cases form the inner loop, so all rows of one engine run together under the names NombreFila
    // builds.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre.constData())) << c.cambio << c.valido << c.enCadena << c.enXml
                                                       << c.fueraDeXml;
}

// Each document, saved and written, passes the authority's own tools: its
// XSLT gives the stored string byte for byte, its schema accepts the file
// and the seal verifies over that string.
void tst_Cfdi40::documentos()
{
    QFETCH(Cambio, cambio);
    QFETCH(bool, valido);
    QFETCH(QStringList, enCadena);
    QFETCH(QStringList, enXml);
    QFETCH(QStringList, fueraDeXml);
    Documento d;
    // The change runs on the default document before insertion, so the inserted rows already hold
    // the edit.
    cambio(d);
    QVERIFY(FabricaCfdi::Insertar(d));
    QString cadena, ruta;
    QVERIFY(Guardar(d, cadena, ruta));
    // The writer names the file after series and folio, for example A125.xml for the default
    // document.
    QCOMPARE(ruta, QDir(m_salida->path()).filePath(d.serie + QString::number(d.folio) + u".xml"_s));

    const QByteArray bytes = LeerArchivo(ruta);
    // The UTF-8 byte order mark comes first; it is stripped below before decoding.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("</cfdi:Comprobante>\r\n"));
    // Every newline belongs to a CRLF pair.
    QCOMPARE(bytes.count("\r\n"), bytes.count("\n"));
    // No temporary or leftover file stays beside the written one.
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList{QFileInfo(ruta).fileName()});
    const QString xml = QString::fromUtf8(bytes.mid(3));

    QByteArray cadenaXslt, salida, errores;
    // xsltproc must exit with 0. Its stderr warnings go to a separate buffer, so they do not spoil
    // the byte comparison with the stored string.
    QCOMPARE(Herramienta(u"xsltproc"_s, {Sat(u"cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt"_s), ruta},
                         &cadenaXslt, &errores),
             0);
    QCOMPARE(cadenaXslt, cadena.toUtf8());
    const int esquema = Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, Sat(u"cfdi40-completo.xsd"_s), ruta},
                                    &salida, &errores);
    // Only rows marked valid must pass the schema; the other rows still run the remaining checks.
    if (valido)
        QVERIFY2(esquema == 0, errores.constData());
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s,
                                {d.serie, d.folio}).toString();
    QVERIFY(xml.contains(u"Sello=\""_s + sello + u"\""_s));
    // The seal is checked over the XSLT output, which the comparison above already tied to the
    // stored string.
    QVERIFY(F::SelloVerificaConOpenssl(sello, QString::fromUtf8(cadenaXslt), F::CerSAT(), m_datos.path()));

    // On a failure the whole string or file is printed, to show what is missing.
    for (const QString &pieza : enCadena)
        QVERIFY2(cadena.contains(pieza), qPrintable(cadena));
    for (const QString &pieza : enXml)
        QVERIFY2(xml.contains(pieza), qPrintable(xml));
    for (const QString &pieza : fueraDeXml)
        QVERIFY2(!xml.contains(pieza), qPrintable(xml));
}

void tst_Cfdi40::ordenInverso_data()
{
    AgregarMotores();
}

// Rows stored in another order, or read under another time zone, write the
// same bytes.
void tst_Cfdi40::ordenInverso()
{
    Documento d;
    // Two customs numbers, two retentions given in descending tax order and three unordered
    // relations give the writer things to sort.
    d.lineas[0].aduanas = {u"23  47  3807  3001234"_s, u"23  47  3807  3001235"_s};
    d.lineas[0].impuestos << Impuesto{u"Retencion"_s, u"100"_s, u"002"_s, u"Tasa"_s, u"0.1"_s, u"10"_s}
                          << Impuesto{u"Retencion"_s, u"100"_s, u"001"_s, u"Tasa"_s, u"0.1"_s, u"10"_s};
    Linea otra = d.lineas[0];
    otra.partida = 2;
    otra.control = 2;
    otra.descripcion = u"ARANDELA"_s;
    d.lineas << otra;
    d.relacionados = {{u"04"_s, u"B"_s}, {u"01"_s, u"C"_s}, {u"01"_s, u"A"_s}};
    d.totalRetenidos = u"40"_s;
    // Emptied before each round, so the second insertion starts from an empty database.
    const QStringList tablas = {u"FACTURAS"_s, u"DETFAC"_s, u"IMPUESTOS"_s, u"DATOSADUANALES"_s,
                                u"COMP_RELACIONADOS"_s, u"DATOSELECTRONICA"_s, u"DATOS_RESPONSE"_s};
    QByteArray archivos[2];
    QString cadenas[2];
    // The caller's TZ is saved, because the second round saves under another zone.
    const QByteArray tz = qgetenv("TZ");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const QString &t : tablas)
            QVERIFY(Ejecutar(u"DELETE FROM "_s + t));
        // Only the second round passes true to Insertar and then saves under the Mexico City zone.
        QVERIFY(FabricaCfdi::Insertar(d, vuelta == 1));
        if (vuelta == 1)
            qputenv("TZ", "America/Mexico_City");
        QString ruta;
        const bool guardado = Guardar(d, cadenas[vuelta], ruta);
        // TZ is restored before QVERIFY, so a failed save cannot leave the zone changed for later
        // tests.
        if (tz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", tz);
        QVERIFY(guardado);
        archivos[vuelta] = LeerArchivo(ruta);
    }
    // Makes sure the line reached the string, so the equality below is not between two empty
    // strings.
    QVERIFY(cadenas[0].contains(u"|T-1|"_s));
    QCOMPARE(cadenas[1], cadenas[0]);
    // The seal differs with nothing but the string: equal strings give equal files.
    QCOMPARE(archivos[1], archivos[0]);
}

void tst_Cfdi40::segundaLlamada_data()
{
    AgregarMotores();
}

// A second save rewrites the string ("C") with one DATOS_RESPONSE row; a
// stamped document keeps its string and the save is refused.
void tst_Cfdi40::segundaLlamada()
{
    Documento d;
    QVERIFY(FabricaCfdi::Insertar(d));
    // The first call stores QUE as "A".
    QVERIFY(Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125));
    QCOMPARE(Valor(u"SELECT QUE FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toString(), u"A"_s);
    // A new certificate number makes the second call rebuild the string with it.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET CERTIFICADO = '30001000000500000001'"_s));
    QVERIFY(Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125));
    // Still one row: the second call replaced the first, now with QUE "C" and the new number.
    QCOMPARE(Textos(u"SELECT QUE || NOCERTIFICADO || QUIEN || DONDE FROM DATOSELECTRONICA"_s),
             QStringList{u"C30001000000500000001CAJEROCAJA1"_s});
    QVERIFY(Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA"_s).toString().contains(u"|30001000000500000001|"_s));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 125"_s), 1);

    // A series no branch declares, or a document without its date, stores nothing.
    QVERIFY(!Mod_Cadena_40::GenerarCadenaOriginal40(u"Z"_s, 125));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET FECHA = NULL"_s));
    ErrorBD sinFecha;
    // The error names the document as series plus folio, such as A125.
    QVERIFY(!Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125, &sinFecha));
    QCOMPARE(sinFecha.descripcion(), u"El documento A125 no tiene fecha"_s);
    // Neither failure adds a row or removes the existing one.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA"_s), 1);

    // A UUID marks the document as stamped. The call must fail, report an error and leave the
    // stored string untouched.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = 'X', CADENAORIG = 'timbrada'"_s));
    ErrorBD error;
    QVERIFY(!Mod_Cadena_40::GenerarCadenaOriginal40(u"A"_s, 125, &error));
    QVERIFY(error.hay());
    QCOMPARE(Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA"_s).toString(), u"timbrada"_s);
}

// Five failure cases per engine. An empty message accepts any error text, as long as one is
// reported.
void tst_Cfdi40::errores_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "serie desconocida")) << u"serie"_s << u"Ninguna sucursal declara la serie Z"_s;
        QTest::newRow(NombreFila(motor, "carpeta que no existe"))
            << u"carpeta"_s << u"No existe la carpeta de salida de la serie A"_s;
        QTest::newRow(NombreFila(motor, "certificado que no está")) << u"certificado"_s
                                                                   << u"No se pudo leer el certificado nada.cer"_s;
        QTest::newRow(NombreFila(motor, "tabla que falta")) << u"tabla"_s << QString();
        QTest::newRow(NombreFila(motor, "carpeta de solo lectura")) << u"solo lectura"_s << QString();
    }
}

// A writer that cannot finish leaves the previous file as it was and says why.
void tst_Cfdi40::errores()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    Documento d;
    QVERIFY(FabricaCfdi::Insertar(d));
    QString cadena, ruta;
    // A first good save gives the file whose bytes must survive the failed rewrite.
    QVERIFY(Guardar(d, cadena, ruta));
    const QByteArray antes = LeerArchivo(ruta);
    QString serie = u"A"_s;
    if (caso == u"serie"_s)
        serie = u"Z"_s;
    else if (caso == u"carpeta"_s)
        QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = ?"_s, {QVariant(m_salida->path() + u"/no/hay/"_s)}));
    else if (caso == u"certificado"_s)
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'nada.cer'"_s));
    else if (caso == u"tabla"_s)
        QVERIFY(Ejecutar(u"DROP TABLE IMPUESTOS"_s));
    // Kept in an optional, so the folder is locked only for the read-only case and unlocked when
    // the slot returns, QSKIP included.
    std::optional<CarpetaCerrada> cerrada;
    if (caso == u"solo lectura"_s) {
        cerrada.emplace(m_salida->path());
        // If even the immutable mark cannot stop writes, the case cannot be set up on this system.
        if (cerrada->Escribible())
            QSKIP("Este sistema de archivos no deja cerrar una carpeta al superusuario");
    }
    // The changed name means any rewrite that reached the file would change its bytes, so the
    // comparison below catches a partial write.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET NOMBRE = 'OTRO'"_s));
    ErrorBD error;
    QString otra;
    QVERIFY(!Mod_ArchivoXML_40::GenerarXMLCFDI40(serie, 125, QString(), &otra, &error));
    QVERIFY(error.hay());
    if (!mensaje.isEmpty())
        QCOMPARE(error.descripcion(), mensaje);
    QCOMPARE(LeerArchivo(ruta), antes);
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList{QFileInfo(ruta).fileName()});
}

// tipo is matched case-sensitively: "Factura" is neither written nor stamped. A foreign stamp
// still returns true but reports a message, while a missing certificate returns false.
void tst_Cfdi40::timbrar_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("timbre"); // "": the dispatcher fails; "propio", "ajeno": its SelloCFD
    QTest::addColumn<bool>("sinCertificado");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "timbrado")) << u"FACTURA"_s << u"propio"_s << false << true << QString();
        QTest::newRow(NombreFila(motor, "nota")) << u"NOTA"_s << u"propio"_s << false << true << QString();
        QTest::newRow(NombreFila(motor, "no timbrado")) << u"FACTURA"_s << QString() << false << false << QString();
        QTest::newRow(NombreFila(motor, "otra mayúscula")) << u"Factura"_s << u"propio"_s << false << false
                                                          << QString();
        QTest::newRow(NombreFila(motor, "timbre de otro sello"))
            << u"FACTURA"_s << u"ajeno"_s << false << true
            << u"El CFDI A125 quedó timbrado, pero no se pudo escribir su XML: el timbre no corresponde al sello "
               "del documento"_s;
        QTest::newRow(NombreFila(motor, "sin certificado"))
            << u"FACTURA"_s << u"propio"_s << true << false
            << u"No se pudo generar el XML del CFDI A125: No se pudo leer el certificado nada.cer"_s;
    }
}

// The stamped XML is written once and kept as issued: a later writing gives
// the same bytes whatever changed in the issuer's data since.
void tst_Cfdi40::timbrar()
{
    QFETCH(QString, tipo);
    QFETCH(QString, timbre);
    QFETCH(bool, sinCertificado);
    QFETCH(bool, resultado);
    QFETCH(QString, mensaje);
    Documento d;
    QVERIFY(FabricaCfdi::Insertar(d));
    QString cadena, ruta;
    QVERIFY(Guardar(d, cadena, ruta));
    // The saved file is removed, so its reappearance shows that the stamping path wrote it.
    QVERIFY(QFile::remove(ruta));
    if (sinCertificado)
        QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'nada.cer'"_s));
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    int llamadas = 0;
    // Replaces the stamping dispatcher for this row. It counts calls and fails on an empty timbre
    // or unexpected arguments. Otherwise it stores a stamp whose SelloCFD is the document's seal
    // (propio) or another value (ajeno).
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &archivo, const QString &serie, int folio) {
        ++llamadas;
        if (archivo != ruta || serie != u"A"_s || folio != 125 || timbre.isEmpty())
            return false;
        const QString tfd =
            u"<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
            "xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
            "http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd\" "
            "Version=\"1.1\" UUID=\"5FB2822E-396D-4725-8521-CDC4BDD20CCF\" FechaTimbrado=\"2023-01-05T10:21:00\" "
            "RfcProvCertif=\"SPR190613I52\" SelloCFD=\"%1\" NoCertificadoSAT=\"30001000000500003456\" "
            "SelloSAT=\"QUJD\"/>"_s.arg(timbre == u"propio"_s ? sello : u"QUJD"_s);
        return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = '5FB2822E-396D-4725-8521-CDC4BDD20CCF', TIMBRADO = ?"_s,
                        {tfd});
    };
    MensajesGrabadora grabadora;
    QCOMPARE(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(u"A"_s, 125, tipo), resultado);
    QCOMPARE(grabadora.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    // Only an uppercase tipo with a readable certificate reaches the writer and the dispatcher.
    const bool escrito = tipo.toUpper() == tipo && !sinCertificado;
    QCOMPARE(llamadas, escrito ? 1 : 0);
    QCOMPARE(QFile::exists(ruta), escrito);
    // Read before any early return, so a stamped row can compare the issued XML with the file.
    const QVariant emitido = Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA"_s);
    if (!escrito)
        return;
    const QByteArray bytes = LeerArchivo(ruta);
    // A stamp over another seal still returns true, but it leaves no complement in the file and no
    // issued XML in the row.
    const bool timbrado = resultado && mensaje.isEmpty();
    QCOMPARE(bytes.contains("\r\n\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital "), timbrado);
    QCOMPARE(emitido.isNull(), !timbrado);
    if (!timbrado)
        return;
    QCOMPARE(emitido.toByteArray(), bytes);
    QVERIFY(bytes.endsWith("\t</cfdi:Complemento>\r\n</cfdi:Comprobante>\r\n"));
    // An empty result from FalloCfdi40 means the stamped file passed; otherwise the text is
    // printed.
    const QString fallo = FabricaTimbres::FalloCfdi40(ruta, cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    // A renewed certificate, another legal name and another postal code do
    // not change the issued document.
    F::Opciones otra;
    // A second certificate from another key, a new legal name and a new postal code would each
    // change a freshly built file.
    otra.llave = 1;
    QVERIFY(F::Crear(m_datos.filePath(u"otra"_s), otra, "x"_ba));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'otra.cer', Denominacion = 'OTRA SA'"_s));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CP = '01000'"_s));
    QVERIFY(QFile::remove(ruta));
    QString otraRuta;
    // Written again after deletion, the file must have exactly the bytes written when stamping.
    QVERIFY(Mod_ArchivoXML_40::GenerarXMLCFDI40(u"A"_s, 125, QString(), &otraRuta));
    QCOMPARE(otraRuta, ruta);
    QCOMPARE(LeerArchivo(ruta), bytes);
}

void tst_Cfdi40::unaLectura_data()
{
    QTest::addColumn<bool>("cadenaCambiada"); // the stored string changed between the seal and the file
    QTest::addColumn<bool>("selloDelArbol");  // sealed from the tree's string (else read back, as a browser does)
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "guardado")) << false << true;
        QTest::newRow(NombreFila(motor, "cadena cambiada")) << true << true;
        QTest::newRow(NombreFila(motor, "sellado de la fila")) << false << false;
        QTest::newRow(NombreFila(motor, "sellado de la fila, cadena cambiada")) << true << false;
    }
}

// A save reads the document's rows once: the file it writes and the stamped
// one come from the tree its string was built from, and are what reading
// the rows again writes. A stored string that no longer matches the tree
// makes the file read the rows again.
void tst_Cfdi40::unaLectura()
{
    QFETCH(bool, cadenaCambiada);
    QFETCH(bool, selloDelArbol);
    Documento d;
    Global(d);
    d.relacionados = {{u"04"_s, u"AAAAAAAA-1111-2222-3333-444444444444"_s}};
    d.lineas[0].aduanas = {u"23  47  3807  3001234"_s};
    QVERIFY(FabricaCfdi::Insertar(d));
    // Each watched table should be read once per save, or three times when the stored string
    // changed.
    const QStringList tablas = {u"FACTURAS"_s,         u"DETFAC"_s,           u"IMPUESTOS"_s,
                                u"DATOSADUANALES"_s, u"COMP_RELACIONADOS"_s, u"INFORMACIONGLOBAL"_s};
    QMap<QString, int> lecturas;
    int lecturasCadena = 0; // the stored string read back whole
    bool contar = true;     // off while this test reads the row itself
    // Counts one read for each statement that has a FROM on a watched table, and one for each
    // SELECT that lists CADENAORIG from DATOSELECTRONICA.
    ObservadorSentencias::Observador = [&](const QString &sql) {
        if (!contar)
            return;
        for (const QString &t : tablas)
            if (sql.contains(QRegularExpression(u"\\bFROM\\s+"_s + t + u"\\b"_s)))
                ++lecturas[t];
        // Only SELECT statements that name the column count, so the updates that write it are left
        // out.
        if (sql.contains(QRegularExpression(u"^SELECT\\b.*[ ,]CADENAORIG\\b.*\\bFROM DATOSELECTRONICA\\b"_s)))
            ++lecturasCadena;
    };
    // The guard clears the observer even when a QVERIFY returns early, so later tests run without
    // it.
    const auto sinObservador = qScopeGuard([] { ObservadorSentencias::Observador = nullptr; });
    ComprobanteCfdi40::Lectura arbol;
    ErrorBD error;
    // Sealing from the tree fills arbol.sello. The other branch seals the stored row inside a
    // transaction and leaves arbol.sello empty.
    if (selloDelArbol) {
        QVERIFY2(FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error, &arbol), qPrintable(error.descripcion()));
        QVERIFY(!arbol.sello.isEmpty());
    } else {
        Transaccion t;
        QVERIFY(Mod_Cadena_40::GenerarCadenaOriginal40(d.serie, d.folio, &error, &arbol));
        QVERIFY(ELECTRONICA::GenerarSelloDocumento(d.serie, d.folio, &error));
        QVERIFY(t.Confirmar());
        QVERIFY(arbol.sello.isEmpty());
    }
    // Counting pauses while the test reads the string and the seal itself, and resumes before the
    // stamp.
    contar = false;
    const QString cadena = Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA"_s).toString();
    // One added blank makes the stored string differ from the tree's.
    if (cadenaCambiada)
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CADENAORIG = ?"_s, {QString(cadena + u" "_s)}));
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    contar = true;
    // The dispatcher stamps with a timbre built from the stored seal.
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &, const QString &, int) {
        return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?"_s,
                        {FabricaTimbres::Opciones().uuid, FabricaTimbres::TimbreDeSello(sello)});
    };
    MensajesGrabadora grabadora;
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s, &arbol));
    // Detached before the checks, so the reads below are not counted.
    ObservadorSentencias::Observador = nullptr;
    QCOMPARE(grabadora.textos(), QStringList());
    // The string's read, and with a changed string one more for each file.
    for (const QString &t : tablas)
        QCOMPARE(qMakePair(t, lecturas.value(t)), qMakePair(t, cadenaCambiada ? 3 : 1));
    // A save that sealed the tree's string never reads the string back; a
    // seal of the stored string reads it, and the file compares it.
    QCOMPARE(lecturasCadena, selloDelArbol ? 0 : 2);

    const QString ruta = QDir(m_salida->path()).filePath(u"A125.xml"_s);
    const QByteArray bytes = LeerArchivo(ruta);
    QVERIFY(bytes.contains("\r\n\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital "));
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA"_s).toByteArray(), bytes);
    ComprobanteCfdi40::Lectura leida;
    // Reading the rows again for a file and serializing them must give the stamped file's bytes.
    QVERIFY(ComprobanteCfdi40::Leer(d.serie, d.folio, ComprobanteCfdi40::Para::Archivo, leida, error));
    QCOMPARE(bytes, ArbolCfdi::BytesXml(ArbolCfdi::TextoXml(leida.raiz)));
    // With a changed string the seal was made before the change, so the seal checks are skipped.
    if (cadenaCambiada)
        return;
    const QString fallo = FabricaTimbres::FalloCfdi40(ruta, cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QVERIFY(F::SelloVerificaConOpenssl(sello, cadena, F::CerSAT(), m_datos.path()));
}

void tst_Cfdi40::sucursales_data()
{
    AgregarMotores();
}

// The last branch that declares a series decides, whatever branches with
// missing series come before it.
void tst_Cfdi40::sucursales()
{
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    // S1 declares A as its invoice series, S2 declares nothing and S3 declares A as its payment
    // series. The later S3 wins, so A maps to the payment tables and /tres/.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIEPAGO, RUTAFACT, RUTAPAG) VALUES "
                     "('S1', 'A', NULL, '/uno/', NULL), ('S2', NULL, NULL, NULL, NULL), "
                     "('S3', 'X', 'A', '/dos/', '/tres/')"_s));
    ComprobanteCfdi40::TipoSerie tipo;
    ErrorBD error;
    QVERIFY(ComprobanteCfdi40::TipoDeSerie(u"A"_s, tipo, error));
    QVERIFY(tipo.encontrada);
    QCOMPARE(tipo.tablaDocumento, u"PAGOS_FAC"_s);
    QCOMPARE(tipo.tablaLineas, u"DETPAGOS_FAC"_s);
    QCOMPARE(tipo.carpeta, u"/tres/"_s);
    // An undeclared series is not an error: the call succeeds with encontrada false.
    QVERIFY(ComprobanteCfdi40::TipoDeSerie(u"Q"_s, tipo, error));
    QVERIFY(!tipo.encontrada);
}

void tst_Cfdi40::archivoElegido_data()
{
    AgregarMotores();
}

// A duplicate goes where the user chose, with the same bytes as the
// document's own file, and no temporary file stays beside it.
void tst_Cfdi40::archivoElegido()
{
    Documento d;
    QVERIFY(FabricaCfdi::Insertar(d));
    QString cadena, ruta;
    QVERIFY(Guardar(d, cadena, ruta));
    QTemporaryDir copias;
    QVERIFY(copias.isValid());
    const QString elegido = copias.filePath(u"A125Duplicado.xml"_s);
    QString escrito;
    // The chosen path comes with a blank on each side; the writer trims them and returns the
    // trimmed path.
    QVERIFY(Mod_ArchivoXML_40::GenerarXMLCFDI40(u"A"_s, 125, u" "_s + elegido + u" "_s, &escrito));
    QCOMPARE(escrito, elegido);
    QCOMPARE(LeerArchivo(elegido), LeerArchivo(ruta));
    QCOMPARE(QDir(copias.path()).entryList(QDir::Files), QStringList{u"A125Duplicado.xml"_s});
}

void tst_Cfdi40::certificadoReemplazado_data()
{
    QTest::addColumn<bool>("renombrado"); // the new file renamed over the old one, else written into it
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "escrito encima con la misma fecha")) << false;
        QTest::newRow(NombreFila(motor, "renombrado encima con la misma fecha")) << true;
    }
}

// The file carries the certificate its file holds when it is written, also
// after the file was replaced under the same name and date.
void tst_Cfdi40::certificadoReemplazado()
{
    QFETCH(bool, renombrado);
    // Takes the Certificado attribute from the written file, or an empty string when it is absent.
    const auto certificadoDelXml = [](const QString &ruta) {
        const QRegularExpression atributo(u"\\sCertificado=\"([^\"]*)\""_s);
        return atributo.match(QString::fromUtf8(LeerArchivo(ruta))).captured(1);
    };
    const auto base64De = [](const QString &ruta) {
        const auto cer = PKI::Certificado::LeerArchivo(ruta);
        return cer ? cer->Base64() : QString();
    };
    const QString sat = m_datos.filePath(u"sat.cer"_s);
    const QByteArray original = LeerArchivo(sat);
    // Writes the original sat.cer bytes back however the slot ends, since later rows use that
    // file.
    const auto restaurar = qScopeGuard([&] {
        QFile::remove(sat);
        QFile f(sat);
        if (!f.open(QIODevice::WriteOnly) || f.write(original) != original.size())
            qWarning() << "no se pudo restaurar" << sat;
    });
    Documento d;
    QVERIFY(FabricaCfdi::Insertar(d));
    QString cadena, ruta;
    QVERIFY(Guardar(d, cadena, ruta));
    const QString antes = base64De(sat);
    QVERIFY(!antes.isEmpty());
    QCOMPARE(certificadoDelXml(ruta), antes);

    F::Opciones otra;
    otra.llave = 1;
    QVERIFY(F::Crear(m_datos.filePath(u"otra"_s), otra, "x"_ba));
    const QByteArray nuevo = LeerArchivo(m_datos.filePath(u"otra.cer"_s));
    QVERIFY(!nuevo.isEmpty());
    // The replacement keeps the old modification time, so the writer cannot tell the two files
    // apart by name and date alone.
    const QDateTime fecha = QFileInfo(sat).lastModified();
    if (renombrado) {
        const QString aparte = m_datos.filePath(u"aparte.cer"_s);
        QVERIFY(QFile::copy(m_datos.filePath(u"otra.cer"_s), aparte));
        QFile f(aparte);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(fecha, QFileDevice::FileModificationTime));
        f.close();
        // rename puts a different file under the old name instead of rewriting the old one in
        // place.
        QVERIFY(std::rename(QFile::encodeName(aparte).constData(), QFile::encodeName(sat).constData()) == 0);
    } else {
        QFile f(sat);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(nuevo), nuevo.size());
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(fecha, QFileDevice::FileModificationTime));
    }
    QCOMPARE(QFileInfo(sat).lastModified(), fecha);
    const QString despues = base64De(sat);
    QVERIFY(!despues.isEmpty() && despues != antes);

    // The file is deleted, so the writer builds it anew with the certificate now on disk.
    QVERIFY(QFile::remove(ruta));
    QVERIFY(Mod_ArchivoXML_40::GenerarXMLCFDI40(u"A"_s, 125, QString(), &ruta));
    QCOMPARE(certificadoDelXml(ruta), despues);
}

KANTELO_PRUEBA(tst_Cfdi40)
#include "tst_Cfdi40.moc"
