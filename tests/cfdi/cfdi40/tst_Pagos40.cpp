/*
 * Runs payment receipts (type P with the Pagos 2.0 complement) through the whole chain, once for
 * each database engine. init prepares the database and an output folder for the engine named in
 * the row tag, and cleanup clears both. Inside each test, FabricaPagos::Insertar writes a Recibo's
 * rows and Guardar builds the string and seal and writes the file. The test then compares the
 * stored string, the file bytes and FabricaPagos::Comprobar's verdict against the authority's own
 * tools. Other tests cover the complement on its own, repeated calls, row order and time zone,
 * failures that must leave the earlier file untouched, and stamping through a substituted
 * Mod_MultiPac::TimbrarMultiPac.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi40/Mod_ArchivoXML40_PagosV20.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_CadenaV40_PagosV20.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "cfdi/cfdi40/ReciboCfdi40.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Transaccion.h"
#include "pac/Mod_MultiPac.h"
#include "pki/ELECTRONICA.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;
using FabricaPagos::ImpuestoDR;
using FabricaPagos::ImpuestoP;
using FabricaPagos::Pago;
using FabricaPagos::Recibo;
using FabricaPagos::Relacionado;

using CambioRecibo = std::function<void(Recibo &)>;
// Registering the type lets a QTest column carry the lambda that changes the base receipt.
Q_DECLARE_METATYPE(CambioRecibo)

namespace {

// This is the related document's IdDocumento in the base case, and it sits inside Pagos15 and
// several expected pieces.
const QString Uuid = u"AAAAAAAA-1111-2222-3333-444444444444"_s;
// The receipt of the base case up to its complement.
const QString Recibo15 = u"||4.0|P|15|2023-01-05T10:20:30|30001000000500003416|0|XXX|0|P|01|64000|EKU9003173C9|"
                         "ESCUELA KEMPER URGATE|601|XEXX010101000|CLIENTE EXTRANJERO|64000|616|CP01|84111506|1|ACT|"
                         "Pago|0|0|01"_s;
// A 16 % VAT base of 1000.00 paid in full in MXN, as the string carries it.
const QString Pagos15 = u"|2.0|1000.00|160.00|1160.00|2023-01-05T13:45:10|03|MXN|1|1160.00|"_s + Uuid +
                        u"|A|15|MXN|1|1|1160.00|1160.00|0.00|02|1000.000000|002|Tasa|0.160000|160.000000|1000.000000|"
                        "002|Tasa|0.160000|160.000000"_s;

// An unreadable or removed file reads as empty bytes, so a later comparison fails instead of the
// test stopping.
QByteArray LeerArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the original string stored for the receipt's series and folio; a missing row gives an
// empty string.
QString Cadena(const Recibo &r)
{
    return Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {r.serie, r.folio})
        .toString();
}

} // namespace

// Each data function adds one row per engine from BaseDePrueba::Motores, and every test body
// starts from the base Recibo, changed only where the row or the test says so.
class tst_Pagos40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recibos_data();
    void recibos();
    void complemento_data();
    void complemento();
    void segundaLlamada_data();
    void segundaLlamada();
    void ordenInverso_data();
    void ordenInverso();
    void errores_data();
    void errores();
    void timbrar_data();
    void timbrar();
    // The data rows only name the engine; the test body takes nothing from them.
    void timbrarDesdeArbol_data() { AgregarMotores(); }
    void timbrarDesdeArbol();

private:
    // Saves the receipt as the invoice form does (string, seal, commit) and
    // writes its file.
    bool Guardar(const Recibo &r, QString &ruta);

    // This is the test database; cleanup empties it after every row.
    BaseDePrueba m_base;
    // This folder holds the authority's files, which initTestCase checks and Comprobar reads.
    CarpetaDatosPrueba m_datos;
    // PrepararCaso recreates this output folder for each row, and cleanup removes it so the next
    // row starts empty.
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_Pagos40::initTestCase()
{
    // Without the authority's files and its seal material, no row could verify a receipt, so the
    // whole test stops here.
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_Pagos40::init()
{
    // The engine is the tag's text before its first colon. A "pg" row with no Postgres server is
    // skipped before anything is prepared.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // PrepararCaso must succeed before Entorno can point the payment setup at the new folder,
    // which is why the path is given with a trailing slash.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(FabricaPagos::Entorno(m_salida->path() + u"/"_s));
}

void tst_Pagos40::cleanup()
{
    // The database is cleared first and the output folder dropped next, and only then is the case
    // ended.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

bool tst_Pagos40::Guardar(const Recibo &r, QString &ruta)
{
    // The tree filled while sealing is handed to the file writer, so the string and the file come
    // from one read of the rows.
    ComprobanteCfdi40::Lectura arbol;
    {
        // This error lives in its own block so that a sealing failure reports only its own
        // description.
        ErrorBD error;
        if (!FabricaCfdi::SellarDocumento(r.serie, r.folio, true, &error, &arbol)) {
            qWarning() << "cadena y sello:" << error.descripcion();
            return false;
        }
    }
    // The file from the save's tree, then compared with a new read of the rows.
    ErrorBD error;
    // No output folder is passed, so the writer chooses it and returns the path in ruta.
    if (!Mod_ArchivoXML_40::GenerarXMLPagoCFDI40(r.serie, r.folio, QString(), &ruta, &error, &arbol)) {
        qWarning() << "xml:" << error.descripcion();
        return false;
    }
    // The file written from the saved tree must match what a fresh read of the rows would write;
    // otherwise the tree and the rows disagree.
    if (!FabricaCfdi::ComoLeidoDeNuevo(r.serie, r.folio, true, ruta)) {
        qWarning() << "el archivo no es el de una lectura nueva";
        return false;
    }
    return true;
}

void tst_Pagos40::recibos_data()
{
    QTest::addColumn<CambioRecibo>("cambio");
    QTest::addColumn<bool>("valido");          // the schema accepts it
    QTest::addColumn<QStringList>("enCadena"); // pieces of the string
    QTest::addColumn<QStringList>("enXml");    // pieces of the file
    // These are pieces that must not appear in the file, used for attributes that are dropped or
    // left empty.
    QTest::addColumn<QStringList>("fueraDeXml");

    struct Caso {
        const char *nombre;
        CambioRecibo cambio;
        bool valido;
        QStringList enCadena, enXml, fueraDeXml;
    };
    // This text is 120 characters with the "&" at position 100. The string keeps the first 100,
    // which is 99 sevens and the "&", and the file writes that same cut with the "&" escaped.
    const QString largo = QString(99, u'7') + u"&"_s + QString(20, u'8');
    QList<Caso> casos = {
        {"base", [](Recibo &) {}, true, {Recibo15 + Pagos15 + u"||"_s},
         {u" xmlns:pago20=\"http://www.sat.gob.mx/Pagos20\" xsi:schemaLocation=\"http://www.sat.gob.mx/cfd/4 "
          "http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd http://www.sat.gob.mx/Pagos20 "
          "http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos20.xsd\" Version=\"4.0\" Serie=\"P\" Folio=\"15\""_s,
          u" SubTotal=\"0\" Moneda=\"XXX\" Total=\"0\" TipoDeComprobante=\"P\" Exportacion=\"01\" "
          "LugarExpedicion=\"64000\">\r\n"_s,
          u"\t\t<cfdi:Concepto ClaveProdServ=\"84111506\" Cantidad=\"1\" ClaveUnidad=\"ACT\" Descripcion=\"Pago\" "
          "ValorUnitario=\"0\" Importe=\"0\" ObjetoImp=\"01\">\r\n\t\t</cfdi:Concepto>\r\n\t</cfdi:Conceptos>\r\n"
          "<cfdi:Complemento>\r\n\t<pago20:Pagos Version=\"2.0\">\r\n\t\t<pago20:Totales "
          "TotalTrasladosBaseIVA16=\"1000.00\" TotalTrasladosImpuestoIVA16=\"160.00\" MontoTotalPagos=\"1160.00\"/>"
          "\r\n\t\t<pago20:Pago FechaPago=\"2023-01-05T13:45:10\" FormaDePagoP=\"03\" MonedaP=\"MXN\" "
          "TipoCambioP=\"1\" Monto=\"1160.00\">\r\n\t\t\t<pago20:DoctoRelacionado IdDocumento=\""_s,
          u" ObjetoImpDR=\"02\">\r\n\t\t\t\t<pago20:ImpuestosDR>\r\n\t\t\t\t\t<pago20:TrasladosDR>\r\n\t\t\t\t\t"
          "<pago20:TrasladoDR BaseDR=\"1000.000000\" ImpuestoDR=\"002\" TipoFactorDR=\"Tasa\" "
          "TasaOCuotaDR=\"0.160000\" ImporteDR=\"160.000000\"/>\r\n\t\t\t\t\t</pago20:TrasladosDR>\r\n\t\t\t\t"
          "</pago20:ImpuestosDR>\r\n\t\t\t</pago20:DoctoRelacionado>\r\n\t\t\t<pago20:ImpuestosP>\r\n\t\t\t"
          "<pago20:TrasladosP>\r\n\t\t\t\t<pago20:TrasladoP\r\n BaseP=\"1000.000000\" ImpuestoP=\"002\" "
          "TipoFactorP=\"Tasa\" TasaOCuotaP=\"0.160000\" ImporteP=\"160.000000\"/>\r\n\t\t\t\t</pago20:TrasladosP>"
          "\r\n\t\t\t</pago20:ImpuestosP>\r\n\t\t\t</pago20:Pago>\r\n\t\t\t</pago20:Pagos>\r\n\r\n"
          "</cfdi:Complemento>\r\n</cfdi:Comprobante>\r\n"_s},
         {u"MetodoPago="_s, u"FormaPago="_s, u" TipoCambio="_s, u"CondicionesDePago="_s, u"TimbreFiscalDigital"_s}},
        {"totales en cero",
         [](Recibo &r) { r.totales = QVariantList(11, u"0"_s); }, true, {u"|01|2.0|0.00|2023-01-05T13:45:10|"_s},
         {u"<pago20:Totales MontoTotalPagos=\"0.00\"/>"_s}, {}},
        {"sin totales",
         [](Recibo &r) { r.totales.clear(); }, false, {u"|01|2.0|2023-01-05T13:45:10|"_s}, {},
         {u"pago20:Totales"_s}},
        {"tasa cero, exento y redondeo",
         [](Recibo &r) {
             // Neither the string nor the file shows the first two entries, 0.004 and -5, so
             // TotalRetenciones is absent. The null IVA0 tax shows as 0.00 because its base of 500
             // is given.
             r.totales = {u"0.004"_s, u"-5"_s, QVariant(), QVariant(), QVariant(), u"100"_s, u"8"_s, u"500"_s,
                          QVariant(), u"300"_s, u"908"_s};
         },
         true, {u"|01|2.0|100.00|8.00|500.00|0.00|300.00|908.00|2023-"_s},
         {u"<pago20:Totales TotalTrasladosBaseIVA8=\"100.00\" TotalTrasladosImpuestoIVA8=\"8.00\" "
          "TotalTrasladosBaseIVA0=\"500.00\" TotalTrasladosImpuestoIVA0=\"0.00\" "
          "TotalTrasladosBaseIVAExento=\"300.00\" MontoTotalPagos=\"908.00\"/>"_s},
         {u"TotalRetenciones"_s}},
        {"impuesto de tasa cero sin base",
         [](Recibo &r) { r.totales[8] = u"5"_s; }, true, {u"|160.00|1160.00|2023-"_s}, {},
         {u"IVA0"_s}},
        {"dólares con equivalencia",
         [](Recibo &r) {
             // " usd " is trimmed and upper-cased. The exchange rate 17.1234567 becomes 17.123457
             // and the equivalence 0.0584 becomes 0.058400, both at six places.
             Pago &p = r.pagos[0];
             p.moneda = u" usd "_s;
             p.tipoCambio = u"17.1234567"_s;
             p.monto = u"67.74"_s;
             p.relacionados[0].equivalencia = u"0.0584"_s;
         },
         true, {u"|03|USD|17.123457|67.74|"_s, u"|A|15|MXN|0.058400|1|1160.00|"_s},
         {u"MonedaP=\"USD\" TipoCambioP=\"17.123457\" Monto=\"67.74\""_s, u"EquivalenciaDR=\"0.058400\""_s}, {}},
        {"dólares sin tipo de cambio ni equivalencia",
         [](Recibo &r) {
             // With no exchange rate, TipoCambioP is left out of the file and the string. The
             // related document's equivalence then shows as 0.000001.
             r.pagos[0].moneda = u"USD"_s;
             r.pagos[0].monto = u"67.74"_s;
         },
         true, {u"|03|USD|67.74|"_s, u"|A|15|MXN|0.000001|1|"_s}, {u"MonedaP=\"USD\" Monto=\"67.74\""_s},
         {u"TipoCambioP"_s}},
        {"pesos con tipo de cambio guardado",
         [](Recibo &r) { r.pagos[0].tipoCambio = u"17.5"_s; }, true, {u"|03|MXN|1|1160.00|"_s}, {}, {}},
        {"moneda sin decimales",
         [](Recibo &r) {
             // The yen has no decimals, so 1234.56 appears as 1235.00. The rate appears as
             // 0.150000, and the related document's equivalence as 1, because both currencies are
             // JPY.
             Pago &p = r.pagos[0];
             p.moneda = u"JPY"_s;
             p.tipoCambio = u"0.15"_s;
             p.monto = u"1234.56"_s;
             p.relacionados[0].moneda = u"JPY"_s;
             p.relacionados[0].equivalencia = u"3"_s;
             p.relacionados[0].saldoAnterior = u"1234.56"_s;
             p.relacionados[0].pagado = u"1234.56"_s;
         },
         true, {u"|JPY|0.150000|1235.00|"_s, u"|15|JPY|1|1|1235.00|1235.00|0.00|02|"_s}, {}, {}},
        {"moneda desconocida",
         [](Recibo &r) {
             // The amount 10.555 is written as 10.56 and the rate 2 as 2.000000. The schema still
             // rejects the receipt because of the currency.
             r.pagos[0].moneda = u"ZZZ"_s;
             r.pagos[0].tipoCambio = u"2"_s;
             r.pagos[0].monto = u"10.555"_s;
         },
         false, {u"|03|ZZZ|2.000000|10.56|"_s}, {}, {}},
        {"cuentas y cortes",
         [largo](Recibo &r) {
             // The bank's 34-character prefix plus 266 x's is 300 characters. In the string the
             // double space collapses, while the file keeps it and escapes the quotes, brackets
             // and ampersand. The 60-digit beneficiary account keeps its first 50 digits, and the
             // ordering account is left out of the file.
             Pago &p = r.pagos[0];
             p.numOperacion = largo;
             p.rfcOrdenante = u"XEXX010101000"_s;
             p.banco = QString(u"BANCO  DEL \"NORTE\" <S.A.> & 'CIA' "_s + QString(300, u'x'));
             p.cuentaOrdenante = u"123456789"_s;
             p.rfcBeneficiario = u"BBA830831LJ2"_s;
             p.cuentaBeneficiario = QString(QString(50, u'1') + QString(10, u'2'));
         },
         true,
         {u"|1160.00|"_s + largo.left(100) + u"|XEXX010101000|BANCO DEL \"NORTE\" <S.A.> & 'CIA' "_s +
              QString(266, u'x') + u"|BBA830831LJ2|"_s + QString(50, u'1') + u"|"_s + Uuid},
         {u"NumOperacion=\""_s + QString(99, u'7') + u"&amp;\""_s,
          u"NomBancoOrdExt=\"BANCO  DEL &quot;NORTE&quot; &lt;S.A.&gt; &amp; &apos;CIA&apos; x"_s,
          u"CtaBeneficiario=\""_s + QString(50, u'1') + u"\""_s},
         {u"CtaOrdenante"_s}},
        {"caracteres que XML no admite",
         [](Recibo &r) { r.pagos[0].numOperacion = u"OP\x01-1\x0B" "2\t3"_s; }, true, {u"|1160.00|OP-12 3|"_s},
         {u"NumOperacion=\"OP-12&#9;3\""_s}, {}},
        {"cadena de pago completa",
         [](Recibo &r) {
             // The trailing space in "01 " is dropped, and the certificate text goes out in Base64
             // in both the string and the file.
             Pago &p = r.pagos[0];
             p.tipoCadena = u"01 "_s;
             p.certificado = u"CERT"_s;
             p.cadena = u"||1|2||"_s;
             p.sello = u"QUJD"_s;
             p.cuentaOrdenante = u"0123456789"_s;
         },
         true, {u"|1160.00|0123456789|01|Q0VSVA==|||1|2|||QUJD|"_s},
         {u"CtaOrdenante=\"0123456789\" TipoCadPago=\"01\" CertPago=\"Q0VSVA==\" CadPago=\"||1|2||\" "
          "SelloPago=\"QUJD\">"_s},
         {}},
        {"cadena de pago sin sello",
         [](Recibo &r) {
             // Without a payment seal, none of the chain's four attributes reach the file, and the
             // string goes straight from the amount to the document id.
             Pago &p = r.pagos[0];
             p.tipoCadena = u"01"_s;
             p.certificado = u"CERT"_s;
             p.cadena = u"||1|2||"_s;
         },
         true, {u"|1160.00|"_s + Uuid}, {}, {u"TipoCadPago"_s, u"CertPago"_s, u"CadPago"_s}},
        {"forma de pago fuera del catálogo",
         [](Recibo &r) { r.pagos[0].forma = u"77"_s; }, false, {u"|2023-01-05T13:45:10|77|MXN|"_s}, {}, {}},
        {"objeto 01 con impuestos",
         [](Recibo &r) { r.pagos[0].relacionados[0].objeto = u"01"_s; }, true,
         {u"|0.00|01|1000.000000|002|Tasa|0.160000|160.000000||"_s}, {u" ObjetoImpDR=\"01\"/>\r\n"_s},
         {u"ImpuestosDR"_s}},
        {"objeto 02 sin impuestos",
         [](Recibo &r) { r.pagos[0].relacionados[0].impuestos.clear(); }, true,
         {u"|0.00|02|1000.000000|002|Tasa|"_s},
         {u"\t\t\t\t<pago20:ImpuestosDR>\r\n\t\t\t\t</pago20:ImpuestosDR>\r\n\t\t\t</pago20:DoctoRelacionado>"_s}, {}},
        {"traslado exento del documento y retenciones",
         [](Recibo &r) {
             // The exempt transfer writes only its base, tax and factor. The document's retention
             // also appears at the payment level as a RetencionP holding just the tax and its
             // amount.
             Relacionado &d = r.pagos[0].relacionados[0];
             d.impuestos = {{u"Traslado"_s, u"1000"_s, u"002"_s, u"Exento"_s, QVariant(), QVariant()},
                            {u"Retencion"_s, QVariant(), u"001"_s, u"Tasa"_s, u"0.1"_s, u"100"_s}};
             r.pagos[0].impuestos << ImpuestoP{false, 1, QVariant(), u"001"_s, QVariant(), QVariant(), u"100"_s};
         },
         true,
         {u"|02|0.000001|001|Tasa|0.100000|100.000000|1000.000000|002|Exento|001|100.000000|1000.000000|002|"_s},
         {u"<pago20:TrasladoDR BaseDR=\"1000.000000\" ImpuestoDR=\"002\" TipoFactorDR=\"Exento\"/>"_s,
          u"\t\t\t<pago20:ImpuestosP>\r\n\t\t\t<pago20:RetencionesP>\r\n\t\t\t\t<pago20:RetencionP\r\n "
          "ImpuestoP=\"001\" ImporteP=\"100.000000\"/>\r\n\t\t\t\t</pago20:RetencionesP>\r\n\t\t\t"
          "<pago20:TrasladosP>"_s},
         {}},
        {"traslados del pago exento y sin factor",
         [](Recibo &r) {
             // The exempt transfer loses its rate and amount, and the one without a factor gets an
             // empty factor with 0.000000 for rate and amount; the schema rejects the result.
             r.pagos[0].impuestos = {
                 {true, 1, u"500"_s, u"002"_s, u"Exento"_s, u"0.16"_s, u"80"_s},
                 {true, 1, u"600"_s, u"002"_s, QVariant(), QVariant(), QVariant()}};
         },
         false, {u"|500.000000|002|Exento|600.000000|002||0.000000|0.000000||"_s}, {}, {}},
        {"impuestos de otra partida",
         [](Recibo &r) {
             // Only the tax whose partidaRp equals the payment's partida, 70000, is read. The rows
             // tied to its control 70001 or to no partida are left out, so the string equals the
             // base one.
             Pago &p = r.pagos[0];
             p.partida = 70000;
             p.control = 70001;
             p.relacionados[0].control = 70001;
             p.impuestos[0].partidaRp = 70000;
             p.impuestos << ImpuestoP{true, 70001, u"9"_s, u"003"_s, u"Tasa"_s, u"0.08"_s, u"0.72"_s}
                         << ImpuestoP{true, QVariant(), u"9"_s, u"003"_s, u"Tasa"_s, u"0.08"_s, u"0.72"_s};
         },
         true, {Pagos15 + u"||"_s}, {}, {u"\"003\""_s}},
        {"documento sin serie ni folio",
         [](Recibo &r) {
             // An empty series and a null folio drop both attributes, and the instalment number 2
             // shows in the string.
             r.pagos[0].relacionados[0].serieF = u""_s;
             r.pagos[0].relacionados[0].folioF = QVariant();
             r.pagos[0].relacionados[0].parcialidad = 2;
         },
         true, {u"|"_s + Uuid + u"|MXN|1|2|1160.00|"_s}, {u"IdDocumento=\""_s + Uuid + u"\" MonedaDR=\"MXN\""_s},
         {u" Serie=\"A\""_s}},
        {"dos pagos",
         [](Recibo &r) {
             // The second payment's date "2023-02-01 08:00:00" is written as 2023-02-01T08:00:00.
             // The totals at positions 3, 4 and 10 are doubled to match the two payments.
             Pago otro = r.pagos[0];
             otro.partida = 2;
             otro.control = 2;
             otro.fecha = u"2023-02-01 08:00:00"_s;
             otro.forma = u"01"_s;
             otro.relacionados[0].control = 2;
             otro.relacionados[0].idDocumento = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
             otro.relacionados[0].parcialidad = 2;
             otro.impuestos[0].partidaRp = 2;
             r.pagos << otro;
             r.totales[3] = u"2000"_s;
             r.totales[4] = u"320"_s;
             r.totales[10] = u"2320"_s;
         },
         true,
         {u"|2.0|2000.00|320.00|2320.00|2023-01-05T13:45:10|03|MXN|1|1160.00|AAAAAAAA-"_s,
          u"|160.000000|2023-02-01T08:00:00|01|MXN|1|1160.00|BBBBBBBB-1111-2222-3333-444444444444|A|15|MXN|1|2|"_s},
         {u"\t\t\t</pago20:Pago>\r\n\t\t<pago20:Pago FechaPago=\"2023-02-01T08:00:00\""_s},
         {}},
        {"receptor genérico y textos a escapar",
         [](Recibo &r) {
             // The string trims, collapses and upper-cases the name, while the file keeps the
             // inner double space and escapes it. The one related CFDI of type 04 appears in both.
             r.rfc = u"XAXX010101000"_s;
             r.nombre = u" juan  & 'pérez' <ñ> "_s;
             r.relacionados = {{u"04"_s, u"BBBBBBBB-1111-2222-3333-444444444444"_s}};
         },
         true, {u"|01|64000|04|BBBBBBBB-1111-2222-3333-444444444444|"_s,
                u"|XAXX010101000|JUAN & 'PÉREZ' <Ñ>|64000|616|CP01|"_s},
         {u"Nombre=\"JUAN  &amp; &apos;PÉREZ&apos; &lt;Ñ&gt;\""_s,
          u"\t <cfdi:CfdiRelacionados TipoRelacion=\"04\">\r\n"_s},
         {}},
        {"receptor nacional",
         [](Recibo &r) {
             // The string carries 86991 as this receiver's postal code, whereas the foreign
             // receiver of the base case carries 64000.
             r.rfc = u"URE180429TM6"_s;
             r.nombre = u"UNIVERSIDAD ROBOTICA ESPAÑOLA"_s;
         },
         true, {u"|URE180429TM6|UNIVERSIDAD ROBOTICA ESPAÑOLA|86991|601|CP01|"_s}, {}, {}},
        {"clase fuera del catálogo",
         [](Recibo &r) { r.tipo = u"Z"_s; }, false, {u"|0|XXX|0||01|PPD|64000|"_s},
         {u" TipoDeComprobante=\"\" Exportacion=\"01\" MetodoPago=\"PPD\""_s}, {}},
        {"clase N",
         [](Recibo &r) { r.tipo = u"N"_s; }, true, {u"|0|XXX|0|N|01|PPD|64000|"_s},
         {u" TipoDeComprobante=\"N\" Exportacion=\"01\" MetodoPago=\"PPD\" LugarExpedicion=\"64000\""_s}, {}},
        {"sucursal sin código postal propio",
         [](Recibo &r) {
             // With the branch's postal code set to '0', both the place of issue and the generic
             // receiver's fiscal address come out as 99999.
             QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CP = '0'"_s));
             r.rfc = u"XAXX010101000"_s;
         },
         true, {u"|P|01|99999|"_s, u"|XAXX010101000|CLIENTE EXTRANJERO|99999|616|"_s},
         {u" LugarExpedicion=\"99999\">"_s, u" DomicilioFiscalReceptor=\"99999\""_s}, {}},
        {"sin complemento",
         [](Recibo &r) { r.complemento = u"crpagos2.0"_s; }, false, {Recibo15 + u"||"_s}, {},
         {u"cfdi:Complemento"_s, u"pago20:Pagos"_s}},
    };
    // The rows are the cross product of engines and cases, and NombreFila gives each one a
    // distinct tag.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << c.cambio << c.valido << c.enCadena << c.enXml
                                                       << c.fueraDeXml;
}

// Each receipt, saved and written, passes the authority's own tools: its
// XSLT gives the stored string byte for byte, the seal verifies over that
// output and its schema accepts the file.
void tst_Pagos40::recibos()
{
    QFETCH(CambioRecibo, cambio);
    QFETCH(bool, valido);
    QFETCH(QStringList, enCadena);
    QFETCH(QStringList, enXml);
    QFETCH(QStringList, fueraDeXml);
    Recibo r;
    // The change is applied before insertion, so the rows already hold the altered receipt.
    cambio(r);
    QVERIFY(FabricaPagos::Insertar(r));
    QString ruta;
    QVERIFY(Guardar(r, ruta));
    // The file is named after the series and folio inside the row's output folder.
    QCOMPARE(ruta, QDir(m_salida->path()).filePath(u"P15.xml"_s));
    const QByteArray bytes = LeerArchivo(ruta);
    // The file starts with the three-byte UTF-8 BOM, followed by the declaration and a CRLF before
    // the root.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante "));
    // Matching counts mean every LF is preceded by a CR.
    QCOMPARE(bytes.count("\r\n"), bytes.count("\n"));
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList{u"P15.xml"_s});
    // The three BOM bytes are skipped before the text is decoded.
    const QString xml = QString::fromUtf8(bytes.mid(3));
    const QString cadena = Cadena(r);
    // With no WHERE clause, this relies on the sealed receipt being the only row.
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    QVERIFY(xml.contains(u" Sello=\""_s + sello + u"\""_s));
    // valido tells Comprobar whether the schema should accept the file; every other check is
    // required in both cases.
    const QString fallo = FabricaPagos::Comprobar(ruta, cadena, sello, m_datos.path(), valido);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    for (const QString &pieza : enCadena)
        QVERIFY2(cadena.contains(pieza), qPrintable(cadena));
    for (const QString &pieza : enXml)
        QVERIFY2(xml.contains(pieza), qPrintable(xml));
    for (const QString &pieza : fueraDeXml)
        QVERIFY2(!xml.contains(pieza), qPrintable(xml));
}

void tst_Pagos40::complemento_data()
{
    AgregarMotores();
}

// The complement's own entries: the whole string of the worked receipt, and
// nothing at all for any other marker.
void tst_Pagos40::complemento()
{
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    QString cadena, nodo;
    ErrorBD error;
    // The marker must be exactly "CRPagos2.0" for the string and the node to be produced.
    QVERIFY(Mod_CadenaV40_PagosV20::GenerarCadenaPagos20(u"P"_s, 15, u"CRPagos2.0"_s, cadena, error));
    QCOMPARE(cadena, Pagos15);
    QVERIFY(Mod_ArchivoXML40_PagosV20::GenerarNodoPagos20(u"P"_s, 15, u"CRPagos2.0"_s, nodo, error));
    QVERIFY(nodo.startsWith(u"\t<pago20:Pagos Version=\"2.0\">\r\n\t\t<pago20:Totales "_s));
    QVERIFY(nodo.endsWith(u"\t\t\t</pago20:Pago>\r\n\t\t\t</pago20:Pagos>\r\n"_s));

    // Another marker reads nothing: not even a missing table stops it.
    QVERIFY(Ejecutar(u"DROP TABLE RECEPCION_PAGOS"_s));
    // A trailing space, lower case, a missing version or an empty marker all return success with
    // empty output. This happens even after the table is dropped, so the marker is checked before
    // any read.
    for (const QString &otro : {u"CRPagos2.0 "_s, u"crpagos2.0"_s, u"CRPagos"_s, QString()}) {
        QVERIFY(Mod_CadenaV40_PagosV20::GenerarCadenaPagos20(u"P"_s, 15, otro, cadena, error));
        QCOMPARE(cadena, QString());
        QVERIFY(Mod_ArchivoXML40_PagosV20::GenerarNodoPagos20(u"P"_s, 15, otro, nodo, error));
        QCOMPARE(nodo, QString());
    }
    // The exact marker now has to read the dropped table, so the call fails and reports an error.
    QVERIFY(!Mod_CadenaV40_PagosV20::GenerarCadenaPagos20(u"P"_s, 15, u"CRPagos2.0"_s, cadena, error));
    QVERIFY(error.hay());
}

void tst_Pagos40::segundaLlamada_data()
{
    AgregarMotores();
}

// A receipt's string is built once: a second call leaves its row as it was
// and adds no second DATOS_RESPONSE row.
void tst_Pagos40::segundaLlamada()
{
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    // The DATOS_RESPONSE row already exists before the first call, so that call must not add a
    // second one.
    QVERIFY(Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES ('P', 15)"_s));
    QVERIFY(Mod_Cadena_40::GenerarCadenaOriginalPago40(u"P"_s, 15));
    const QString consulta = u"SELECT QUE || '|' || CADENAORIG || '|' || NOCERTIFICADO || '|' || QUIEN || '|' || "
                             "DONDE || '|' || CUANDO FROM DATOSELECTRONICA"_s;
    const QStringList antes = Textos(consulta);
    QCOMPARE(antes.size(), 1);
    // The stored row holds the receipt string, the certificate number, and the user and place of
    // the first call.
    QVERIFY(antes.first().startsWith(u"A|"_s + Recibo15 + Pagos15 + u"||"_s + u"|30001000000500003416|CAJERO|CAJA1|"_s));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE"_s), 1);

    // The certificate, the payer's name and the session user all change, yet the second call must
    // leave the row exactly as it was.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET CERTIFICADO = '30001000000500000001'"_s));
    QVERIFY(Ejecutar(u"UPDATE PAGOS_FAC SET NOMBRE = 'OTRO'"_s));
    ModEstandar::UsuarioSesion = u"OTRO"_s;
    QVERIFY(Mod_Cadena_40::GenerarCadenaOriginalPago40(u"P"_s, 15));
    QCOMPARE(Textos(consulta), antes);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE"_s), 1);

    // A receipt whose row is missing gets its DATOS_RESPONSE row once.
    QVERIFY(Ejecutar(u"DELETE FROM DATOS_RESPONSE"_s));
    QVERIFY(Ejecutar(u"DELETE FROM DATOSELECTRONICA"_s));
    // Once both rows are gone, the call writes the string again and adds exactly one
    // DATOS_RESPONSE row.
    QVERIFY(Mod_Cadena_40::GenerarCadenaOriginalPago40(u"P"_s, 15));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = 'P' AND FOLIO = 15"_s), 1);
}

void tst_Pagos40::ordenInverso_data()
{
    AgregarMotores();
}

// Rows stored in another order, or read under another time zone, give the
// same string and the same file.
void tst_Pagos40::ordenInverso()
{
    Recibo r;
    Relacionado &d = r.pagos[0].relacionados[0];
    // The two retentions have different taxes, so any reordering of rows would show in the string.
    d.impuestos << ImpuestoDR{u"Retencion"_s, u"1000"_s, u"001"_s, u"Tasa"_s, u"0.1"_s, u"100"_s}
                << ImpuestoDR{u"Retencion"_s, u"1000"_s, u"002"_s, u"Tasa"_s, u"0.106667"_s, u"106.67"_s};
    // The copy is a second related document under partida 2, and it keeps the same taxes.
    Relacionado otro = d;
    otro.partida = 2;
    otro.idDocumento = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
    r.pagos[0].relacionados << otro;
    r.pagos[0].impuestos << ImpuestoP{false, 1, QVariant(), u"001"_s, QVariant(), QVariant(), u"100"_s}
                         << ImpuestoP{true, 1, u"50"_s, u"002"_s, u"Tasa"_s, u"0.08"_s, u"4"_s};
    // The second payment is a full copy whose related documents and taxes are moved to partida and
    // control 2.
    Pago segundo = r.pagos[0];
    segundo.partida = 2;
    segundo.control = 2;
    for (Relacionado &x : segundo.relacionados)
        x.control = 2;
    for (ImpuestoP &x : segundo.impuestos)
        x.partidaRp = 2;
    r.pagos << segundo;
    // The related CFDIs are deliberately out of order, with types 04 and 01 mixed.
    r.relacionados = {{u"04"_s, u"B"_s}, {u"01"_s, u"C"_s}, {u"01"_s, u"A"_s}};
    // Every table the receipt touches is emptied at the start of each round, so only that round's
    // rows are read.
    const QStringList tablas = {u"PAGOS_FAC"_s, u"Totales_pagos"_s, u"RECEPCION_PAGOS"_s, u"PAGOS_DETDR"_s,
                                u"Impuestos_pagos_dr"_s, u"Impuestos_retencionesp"_s, u"Impuestos_trasladosp"_s,
                                u"COMP_RELACIONADOS"_s, u"DATOSELECTRONICA"_s, u"DATOS_RESPONSE"_s};
    QByteArray archivos[2];
    QString cadenas[2];
    const QByteArray tz = qgetenv("TZ");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const QString &t : tablas)
            QVERIFY(Ejecutar(u"DELETE FROM "_s + t));
        // The second round inserts the rows in the other order.
        QVERIFY(FabricaPagos::Insertar(r, vuelta == 1));
        // The time zone changes only around the save, and it is restored before QVERIFY so that a
        // failure cannot leak it into later rows.
        if (vuelta == 1)
            qputenv("TZ", "America/Mexico_City");
        QString ruta;
        const bool guardado = Guardar(r, ruta);
        if (tz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", tz);
        QVERIFY(guardado);
        cadenas[vuelta] = Cadena(r);
        archivos[vuelta] = LeerArchivo(ruta);
    }
    // The issue time stays 10:20:30, so the stored time is not shifted by the time zone.
    QVERIFY(cadenas[0].contains(u"|2023-01-05T10:20:30|"_s));
    QVERIFY(cadenas[0].contains(u"|1000.000000|001|Tasa|0.100000|100.000000|1000.000000|002|Tasa|0.106667|"_s));
    QCOMPARE(cadenas[1], cadenas[0]);
    QCOMPARE(archivos[1], archivos[0]);
}

void tst_Pagos40::errores_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "serie desconocida")) << u"serie"_s << u"Ninguna sucursal declara la serie Z"_s;
        QTest::newRow(NombreFila(motor, "carpeta que no existe"))
            << u"carpeta"_s << u"No existe la carpeta de salida de la serie P"_s;
        // An empty message means only that some error is reported; its text is not compared.
        QTest::newRow(NombreFila(motor, "tabla que falta")) << u"tabla"_s << QString();
        QTest::newRow(NombreFila(motor, "moneda sin decimales")) << u"decimales"_s
                                                               << u"La moneda MXN no tiene decimales"_s;
    }
}

// A writer that cannot finish leaves the previous file as it was and says why.
void tst_Pagos40::errores()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    QString ruta;
    QVERIFY(Guardar(r, ruta));
    const QByteArray antes = LeerArchivo(ruta);
    QString serie = u"P"_s;
    // Each case breaks one thing: an unknown series, a missing output folder, a currency without
    // decimals, or a dropped tax table.
    if (caso == u"serie"_s)
        serie = u"Z"_s;
    else if (caso == u"carpeta"_s)
        QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAPAG = ?"_s, {QVariant(m_salida->path() + u"/no/hay/"_s)}));
    else if (caso == u"decimales"_s)
        QVERIFY(Ejecutar(u"UPDATE CAT_MONEDA SET DECIMALES = NULL WHERE C_MONEDA = 'MXN'"_s));
    else
        QVERIFY(Ejecutar(u"DROP TABLE Impuestos_trasladosp"_s));
    // The new name would change the file, so an identical file proves nothing was rewritten.
    QVERIFY(Ejecutar(u"UPDATE PAGOS_FAC SET NOMBRE = 'OTRO'"_s));
    ErrorBD error;
    QString otra;
    // No tree is given here, so the writer reads the rows itself and runs into the fault.
    QVERIFY(!Mod_ArchivoXML_40::GenerarXMLPagoCFDI40(serie, 15, QString(), &otra, &error));
    QVERIFY(error.hay());
    if (!mensaje.isEmpty())
        QCOMPARE(error.descripcion(), mensaje);
    QCOMPARE(LeerArchivo(ruta), antes);
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList{u"P15.xml"_s});

    // Nor is a string stored for a receipt the same fault stops.
    QVERIFY(Ejecutar(u"DELETE FROM DATOSELECTRONICA"_s));
    QVERIFY(Ejecutar(u"DELETE FROM DATOS_RESPONSE"_s));
    // A missing output folder only stops the file, so the string for that case may still be stored
    // along with its one DATOS_RESPONSE row.
    QVERIFY(!Mod_Cadena_40::GenerarCadenaOriginalPago40(serie, 15, &error) || caso == u"carpeta"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE"_s), caso == u"carpeta"_s ? 1 : 0);
}

void tst_Pagos40::timbrar_data()
{
    AgregarMotores();
}

// A stamped receipt is rewritten with the stamp after its complement, kept
// as issued, and its later writings give the same bytes.
void tst_Pagos40::timbrar()
{
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    QString ruta;
    QVERIFY(Guardar(r, ruta));
    const QByteArray sinTimbre = LeerArchivo(ruta);
    QVERIFY(QFile::remove(ruta));
    // The seal is read before stamping because the substitute stamp repeats it as SelloCFD.
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    int llamadas = 0;
    bool timbra = false;
    // The substitute counts its calls and succeeds only for this file, series and folio while
    // timbra is set; on success it stores a UUID and the stamp.
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &archivo, const QString &serie, int folio) {
        ++llamadas;
        if (archivo != ruta || serie != u"P"_s || folio != 15 || !timbra)
            return false;
        const QString tfd =
            u"<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" "
            "xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
            "http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd\" "
            "Version=\"1.1\" UUID=\"5FB2822E-396D-4725-8521-CDC4BDD20CCF\" FechaTimbrado=\"2023-01-05T10:21:00\" "
            "RfcProvCertif=\"SPR190613I52\" SelloCFD=\"%1\" NoCertificadoSAT=\"30001000000500003456\" "
            "SelloSAT=\"QUJD\"/>"_s.arg(sello);
        return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = '5FB2822E-396D-4725-8521-CDC4BDD20CCF', TIMBRADO = ?"_s,
                        {tfd});
    };
    MensajesGrabadora grabadora;
    // Not stamped: the unstamped file stays.
    QVERIFY(!Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(u"P"_s, 15, u"PAGO"_s));
    QCOMPARE(LeerArchivo(ruta), sinTimbre);
    // "Pago" does not reach the stamping call, so after two attempts only one call has been
    // counted.
    QVERIFY(!Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(u"P"_s, 15, u"Pago"_s));
    QCOMPARE(llamadas, 1);

    timbra = true;
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(u"P"_s, 15, u"PAGO"_s));
    // A successful stamp records no messages.
    QCOMPARE(grabadora.textos(), QStringList());
    const QByteArray bytes = LeerArchivo(ruta);
    // The stamp follows the closing Pagos element after a blank line, inside the Complemento.
    QVERIFY(bytes.contains("\t\t\t</pago20:Pagos>\r\n\r\n\t\t<tfd:TimbreFiscalDigital "
                           "xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\" xsi:schemaLocation=\""));
    QVERIFY(bytes.endsWith(" SelloSAT=\"QUJD\"/>\r\n</cfdi:Complemento>\r\n</cfdi:Comprobante>\r\n"));
    // The stored issued XML is byte for byte the file on disk.
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA"_s).toByteArray(), bytes);
    const QString fallo = FabricaPagos::Comprobar(ruta, Cadena(r), sello, m_datos.path(), true);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    // A renewed certificate, another legal name and another postal code do
    // not change the issued receipt.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET ARCHCERTIFICADO = 'nada.cer', Denominacion = 'OTRA SA'"_s));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CP = '01000'"_s));
    QVERIFY(QFile::remove(ruta));
    QString otra;
    QVERIFY(Mod_ArchivoXML_40::GenerarXMLPagoCFDI40(u"P"_s, 15, QString(), &otra));
    QCOMPARE(otra, ruta);
    QCOMPARE(LeerArchivo(ruta), bytes);
}

// A save that passes the tree its string came from writes both the sealed
// and the stamped receipt from it, the stamp after the complement, byte for
// byte as reading the rows again writes them.
void tst_Pagos40::timbrarDesdeArbol()
{
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    ComprobanteCfdi40::Lectura arbol;
    ErrorBD error;
    // Sealing fills the tree with the string it was built from, which the next check depends on.
    QVERIFY2(FabricaCfdi::SellarDocumento(r.serie, r.folio, true, &error, &arbol), qPrintable(error.descripcion()));
    QVERIFY(!arbol.cadena.isEmpty());
    const QString sello = Valor(u"SELECT SELLO FROM DATOSELECTRONICA"_s).toString();
    QString enviado, ruta;
    // The substitute keeps the path and the content it is sent, then stores a stamp built from the
    // seal.
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &archivo, const QString &, int) {
        ruta = archivo;
        enviado = QString::fromUtf8(LeerArchivo(archivo));
        return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?"_s,
                        {FabricaTimbres::Opciones().uuid, FabricaTimbres::TimbreDeSello(sello)});
    };
    MensajesGrabadora grabadora;
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(r.serie, r.folio, u"PAGO"_s, &arbol));
    QCOMPARE(grabadora.textos(), QStringList());
    QVERIFY(enviado.contains(u"Sello=\""_s + sello + u"\""_s));
    // The file sent for stamping is already sealed but still has no stamp.
    QVERIFY(!enviado.contains(u"TimbreFiscalDigital"_s));

    const QByteArray bytes = LeerArchivo(ruta);
    QVERIFY(bytes.contains("\t\t\t</pago20:Pagos>\r\n\r\n\t\t<tfd:TimbreFiscalDigital "));
    ComprobanteCfdi40::Lectura leida;
    QVERIFY(ReciboCfdi40::Leer(r.serie, r.folio, ComprobanteCfdi40::Para::Archivo, leida, error));
    // The stamped file must equal what a fresh read of the rows writes for the file.
    QCOMPARE(bytes, ArbolCfdi::BytesXml(ArbolCfdi::TextoXml(leida.raiz)));
    const QString fallo = FabricaPagos::Comprobar(ruta, Cadena(r), sello, m_datos.path(), true);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

KANTELO_PRUEBA(tst_Pagos40)
#include "tst_Pagos40.moc"
