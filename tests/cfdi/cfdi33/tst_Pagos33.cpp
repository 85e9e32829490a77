/*
 * Tests how 3.3 payment receipts (series P, folio 15) are written as XML and as an original chain.
 * Every data row runs once per database engine, and `init` prepares a fresh case and output folder
 * for that engine. `recibos` builds the base receipt, applies the row's change, inserts and seals
 * it, and writes it. It then checks that expected pieces are in the chain and the XML and that
 * unwanted ones are absent, and rewrites from rows inserted the other way round to compare bytes.
 * `rechazos` alters stored rows after sealing and expects the write to fail with a reason while
 * leaving an earlier file untouched. `duplicado` drives the duplicate command through a wrapped
 * writer hook that counts its calls; `cleanup` clears that hook.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi33/Mod_ArchivoXML_33Escritura.h"
#include "cfdi/cfdi33/RegistroCfdi33.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "core/base/MensajesGrabadora.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using FabricaCfdi33::Documento;
using FabricaCfdi33::Pagado;
using FabricaCfdi33::Pago;

using Cambio = std::function<void(Documento &)>;
// Registers the change callback type so QTest can carry it as a data column in `recibos_data` and
// `rechazos_data`.
Q_DECLARE_METATYPE(Cambio)

namespace {

// A second payment of the base receipt, in dollars, settling its own
// document.
void DosPagos(Documento &d)
{
    // Partida and control 2 tie this payment to the document added below. 10 dollars at 19.5 gives
    // 195 in the document's pesos, which is both the previous balance and the amount paid, so the
    // remaining balance is 0.00.
    Pago otro;
    otro.partida = 2;
    otro.control = 2;
    otro.moneda = u"Dolar americano"_s;
    otro.tipoCambio = u"19.5"_s;
    otro.monto = u"10"_s;
    otro.forma = u"Efectivo"_s;
    Pagado suyo;
    suyo.partida = 2;
    suyo.control = 2;
    suyo.id = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
    suyo.folio = 126;
    suyo.tipoCambio = u"19.5"_s;
    suyo.anterior = u"195"_s;
    suyo.pagado = u"195"_s;
    d.pagos << otro;
    d.pagados << suyo;
}

} // namespace

// Each test slot has a matching `_data` slot that adds one row per engine from
// `BaseDePrueba::Motores`, so every case runs against every available engine.
class tst_Pagos33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recibos_data();
    void recibos();
    void rechazos_data();
    void rechazos();
    void duplicado_data();
    void duplicado();

private:
    // Database used by every case; `cleanup` empties it after each row.
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Output folder filled in by `FabricaCfdi33::PrepararCaso` for each row. It is reset in
    // `cleanup`, and `recibos` expects the written file `P15.xml` inside it.
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_Pagos33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_Pagos33::init()
{
    // The engine is the data tag's text before the first colon, for example "pg" from "pg:un
    // pago". PostgreSQL rows are skipped rather than failed when no server is available.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi33::PrepararCaso(m_base, motor, m_salida));
}

void tst_Pagos33::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
    // The hook installed in `duplicado` captures that test's locals by reference, so it must not
    // outlive the row.
    Mod_ArchivoXML_33::GenerarXMLPagoCFDI33 = nullptr;
}

void tst_Pagos33::recibos_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<bool>("timbrar");
    QTest::addColumn<QStringList>("enCadena");
    QTest::addColumn<QStringList>("enXml");
    QTest::addColumn<QStringList>("fueraDeXml");
    QTest::addColumn<bool>("valido"); // the schema accepts it

    // One table row; `valido` defaults to true, so only cases the Pagos 1.0 schema rejects need to
    // set it.
    struct Caso {
        QByteArray nombre;
        Cambio cambio;
        bool timbrar;
        QStringList enCadena, enXml, fueraDeXml;
        bool valido = true;
    };
    const QList<Caso> casos = {
        {"un pago",
         [](Documento &) {},
         true,
         {u"||3.3|P|15|2019-03-01T10:20:30|30001000000500003416|0|XXX|0|P|64000|EKU9003173C9|ESCUELA KEMPER "
          u"URGATE|"
          u"601|URE180429TM6|UNIVERSIDAD ROBOTICA "
          u"ESPAñOLA|P01|84111506|1|ACT|Pago|0|0|1.0|2019-03-02T09:15:00|03|MXN|"
          u"116.00|AAAAAAAA-1111-2222-3333-444444444444|A|125|MXN|PPD|1|116.00|116.00|0.00||"_s},
         {u"xmlns:pago10=\"http://www.sat.gob.mx/Pagos\""_s,
          u"http://www.sat.gob.mx/Pagos http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos10.xsd\""_s,
          u"\t<cfdi:Conceptos>\r\n\t\t<cfdi:Concepto ClaveProdServ=\"84111506\" Cantidad=\"1\" "
          u"ClaveUnidad=\"ACT\" "
          u"Descripcion=\"Pago\" ValorUnitario=\"0\" "
          u"Importe=\"0\">\r\n\t\t</cfdi:Concepto>\r\n\t</cfdi:Conceptos>\r\n"
          u"<cfdi:Complemento>\r\n\t<pago10:Pagos Version=\"1.0\">\r\n<pago10:Pago "
          u"FechaPago=\"2019-03-02T09:15:00\" "
          u"FormaDePagoP=\"03\" MonedaP=\"MXN\" Monto=\"116.00\">\r\n\t<pago10:DoctoRelacionado "_s,
          u"</pago10:Pago>\r\n</pago10:Pagos>\r\n\t\t<tfd:TimbreFiscalDigital"_s,
          u"/>\r\n\t</cfdi:Complemento>\r\n</cfdi:Comprobante>\r\n"_s},
         {u"FormaPago="_s, u"MetodoPago="_s, u"TipoCambioP"_s, u"TipoCambioDR"_s, u"Descuento"_s}},
        {"dos pagos",
         [](Documento &d) { DosPagos(d); },
         true,
         {u"|MXN|116.00|AAAAAAAA-1111-2222-3333-444444444444|A|125|MXN|PPD|1|116.00|116.00|0.00|"
          u"2019-03-02T09:15:00|01|USD|19.500000|10.00|BBBBBBBB-1111-2222-3333-444444444444|A|126|MXN|19."
          u"500000|PPD|1|"
          u"195.00|195.00|0.00||"_s},
         {},
         {}},
        {"dos pagos sin enlace",
         [](Documento &d) {
             // Clearing the control leaves the related document unlinked. Its copy becomes a
             // second document (partida 2, folio 126) with the same UUID, and both end up under
             // the single payment in the chain.
             d.pagados[0].control = QVariant();
             d.pagados << d.pagados[0];
             d.pagados[1].partida = 2;
             d.pagados[1].folio = 126;
         },
         true,
         {u"|A|125|MXN|PPD|1|116.00|116.00|0.00|AAAAAAAA-1111-2222-3333-444444444444|A|126|"_s},
         {},
         {}},
        {"documento de la misma moneda con tipo de cambio",
         [](Documento &d) { d.pagados[0].tipoCambio = u"1"_s; },
         true,
         {},
         {},
         {u"TipoCambioDR"_s}},
        {"documento en otra moneda sin tipo de cambio",
         [](Documento &d) {
             // An exchange rate of "0" on a dollar document means no rate: the chain shows USD,
             // but the XML has no TipoCambioDR.
             d.pagados[0].moneda = u"Dolar americano"_s;
             d.pagados[0].tipoCambio = u"0"_s;
         },
         true,
         {u"|A|125|USD|PPD|"_s},
         {},
         {u"TipoCambioDR"_s}},
        {"pago en una exhibición",
         [](Documento &d) { d.pagados[0].metodo = u"Pago en una sola exhibición"_s; },
         true,
         {u"|A|125|MXN|PUE|116.00|"_s},
         {},
         {u"NumParcialidad"_s}},
        {"pago inicial y parcialidades",
         [](Documento &d) {
             // PIP is written as stored, with partiality 2. The schema check is expected to reject
             // the file, so the row passes `valido` false.
             d.pagados[0].metodo = u"Pago inicial y parcialidades"_s;
             d.pagados[0].parcialidad = 2;
         },
         true,
         {u"|A|125|MXN|PIP|2|116.00|"_s},
         {},
         {},
         false}, // Pagos 1.0 knows only PUE and PPD
        {"parcialidad cero",
         [](Documento &d) { d.pagados[0].parcialidad = 0; },
         true,
         {u"|A|125|MXN|PPD|116.00|"_s},
         {},
         {u"NumParcialidad"_s}},
        {"importes cero y negativo",
         [](Documento &d) {
             // Zero and negative amounts are left out, so the chain goes from the partiality
             // number straight to the end, as in "|1||".
             d.pagados[0].anterior = u"0"_s;
             d.pagados[0].pagado = u"0"_s;
             d.pagados[0].insoluto = u"-1"_s;
         },
         true,
         {u"|A|125|MXN|PPD|1||"_s},
         {},
         {u"ImpSaldoAnt"_s, u"ImpPagado"_s, u"ImpSaldoInsoluto"_s}},
        {"serie en blanco y folio nulo",
         [](Documento &d) {
             // A blank series and a null folio drop both attributes, so in the chain the UUID is
             // followed directly by the currency.
             d.pagados[0].serie = u"  "_s;
             d.pagados[0].folio = QVariant();
         },
         true,
         {u"|AAAAAAAA-1111-2222-3333-444444444444|MXN|PPD|"_s},
         {},
         {u" Serie=\"\""_s, u" Folio=\"\""_s}},
        {"yenes",
         [](Documento &d) {
             // Yen amounts are written without decimals ("116"), while the exchange rate keeps six
             // ("0.140000").
             d.pagos[0].moneda = u"Yen"_s;
             d.pagos[0].tipoCambio = u"0.14"_s;
             d.pagados[0].moneda = u"Yen"_s;
         },
         true,
         {u"|03|JPY|0.140000|116|AAAA"_s, u"|A|125|JPY|PPD|1|116|116|0||"_s},
         {},
         {}},
        {"cadena de pago",
         [](Documento &d) {
             // The XML keeps the spaces before the operation number, but the chain shows "123".
             // The chain type " SPEI " is written as code "01", and the certificate text "CERT"
             // appears as "Q0VSVA==" in both outputs.
             d.pagos[0].numOperacion = u"  123"_s;
             d.pagos[0].tipoCadena = u" SPEI "_s;
             d.pagos[0].certificado = u"CERT"_s;
             d.pagos[0].cadena = u"cadena"_s;
             d.pagos[0].sello = u"c2VsbG8="_s;
         },
         true,
         {u"|116.00|123|01|Q0VSVA==|cadena|c2VsbG8=|"_s},
         {u"NumOperacion=\"  123\" TipoCadPago=\"01\" CertPago=\"Q0VSVA==\" CadPago=\"cadena\" SelloPago=\"c2VsbG8=\""_s},
         {}},
        {"cadena de pago incompleta",
         [](Documento &d) {
             // Without a seal, none of the three payment chain attributes is written at all.
             d.pagos[0].tipoCadena = u"SPEI"_s;
             d.pagos[0].certificado = u"CERT"_s;
             d.pagos[0].cadena = u"cadena"_s;
         },
         true,
         {},
         {},
         {u"TipoCadPago"_s, u"CertPago"_s, u"CadPago"_s}},
        {"versión guardada",
         [](Documento &d) { d.pagos[0].version = u"1.0"_s; },
         true,
         {u"|1.0|2019-03-02"_s},
         {},
         {}},
        {"sin timbre",
         [](Documento &) {},
         false,
         {},
         {u"</pago10:Pagos>\r\n\t</cfdi:Complemento>"_s},
         {u"tfd:TimbreFiscalDigital"_s}},
        {"sin complemento de pagos",
         [](Documento &d) { d.complemento.clear(); },
         true,
         {u"|Pago|0|0||"_s},
         {u"\t</cfdi:Conceptos>\r\n\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital"_s},
         {u"pago10:Pagos"_s}},
        {"addenda",
         [](Documento &d) {
             // The "&" in the value must come out escaped as "&amp;", and "Ñ" appears as "ñ" in
             // the addenda element.
             d.addenda = {{1, u"Recibo"_s, u"Referencia"_s, u"R & Ñ"_s}};
         },
         true,
         {},
         {u"\t\t\t\t<Recibo>\r\n\t\t\t\t\t<Referencia>R &amp; ñ</Referencia>\r\n"_s},
         {}},
    };
    // Case names are combined with the engine so that `init` can recover it from the tag.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre.constData()))
                << c.cambio << c.timbrar << c.enCadena << c.enXml << c.fueraDeXml << c.valido;
}

void tst_Pagos33::recibos()
{
    QFETCH(Cambio, cambio);
    QFETCH(bool, timbrar);
    QFETCH(QStringList, enCadena);
    QFETCH(QStringList, enXml);
    QFETCH(QStringList, fueraDeXml);
    QFETCH(bool, valido);

    // The change runs before insertion, so it shapes both the stored rows and the seal computed
    // from them.
    Documento d = FabricaCfdi33::Recibo();
    cambio(d);
    QVERIFY(FabricaCfdi33::Insertar(d));
    // The first flag decides whether a fiscal stamp is added; "sin timbre" turns it off, and its
    // XML closes the complement with no TimbreFiscalDigital.
    QVERIFY(FabricaCfdi33::Sellar(d, {timbrar, {}}));
    QString ruta, cadena;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_33::EscribirXMLPagoCFDI33(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    // The file name is series plus folio: "P" and 15 give P15.xml in the output folder.
    QCOMPARE(ruta, QDir(m_salida->path()).filePath(u"P15.xml"_s));
    QVERIFY(Mod_ArchivoXML_33::CadenaOriginalPago33(d.serie, d.folio, cadena, error));
    // An empty result means the file, its chain and the schema check all agree with `valido`.
    const QString fallo = FabricaCfdi33::FalloCfdi33(ruta, cadena, m_salida->path(), valido);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    const QString xml = FabricaCfdi33::Texto(FabricaTimbres::LeerArchivo(ruta));
    for (const QString &pieza : enCadena)
        QVERIFY2(cadena.contains(pieza), qPrintable(cadena + u"\nno tiene\n"_s + pieza));
    for (const QString &pieza : enXml)
        QVERIFY2(xml.contains(pieza), qPrintable(xml + u"\nno tiene\n"_s + pieza));
    for (const QString &pieza : fueraDeXml)
        QVERIFY2(!xml.contains(pieza), qPrintable(xml + u"\ntiene\n"_s + pieza));

    // Rows inserted the other way round write the same bytes.
    for (const char *tabla : {"PAGOS_FAC", "RECEPCION_PAGOS", "PAGOS_DETDR", "ADDENDA"})
        QVERIFY(Ejecutar(u"DELETE FROM "_s + QLatin1String(tabla)));
    // Reinserting with the flag stores the same document in the other row order, and writing it to
    // memory must give the same text as the file.
    QVERIFY(FabricaCfdi33::Insertar(d, true));
    QByteArray bytes;
    QString carpeta;
    QVERIFY2(Mod_ArchivoXML_33::XMLPagoCFDI33(d.serie, d.folio, bytes, carpeta, error),
             qPrintable(error.descripcion()));
    QCOMPARE(FabricaCfdi33::Texto(bytes), xml);
}

void tst_Pagos33::rechazos_data()
{
    QTest::addColumn<Cambio>("antes");
    QTest::addColumn<QString>("despues"); // a statement run after the seal
    QTest::addColumn<QString>("motivo");

    struct Caso {
        QByteArray nombre;
        Cambio antes;
        QString despues, motivo;
    };
    // Used by every current row; the damage comes from the SQL statement run after sealing.
    const Cambio nada = [](Documento &) {};
    const QList<Caso> casos = {
        {"pagos sin enlace", nada, u"UPDATE PAGOS_DETDR SET CONTROL_RP = NULL"_s,
         u"el documento relacionado AAAAAAAA-1111-2222-3333-444444444444 no dice a cuál de los pagos del "
         u"recibo "
         u"pertenece"_s},
        {"sin pagos", nada, u"DELETE FROM RECEPCION_PAGOS"_s, u"el recibo no tiene guardado ningún pago"_s},
        {"forma de pago desconocida", nada, u"UPDATE RECEPCION_PAGOS SET FORMADEPAGOP = 'Trueque'"_s,
         u"no se encontró la clave del SAT de la forma de pago \"Trueque\""_s},
        {"moneda del pago desconocida", nada, u"UPDATE RECEPCION_PAGOS SET MONEDAP = 'Doblones'"_s,
         u"no se encontró la clave del SAT de la moneda del pago \"Doblones\""_s},
        {"método del documento nulo", nada, u"UPDATE PAGOS_DETDR SET METODOPAGODR = NULL"_s,
         u"no se encontró la clave del SAT del método de pago del documento AAAAAAAA-"_s},
        {"monto cambiado tras el sello", nada, u"UPDATE RECEPCION_PAGOS SET MONTO = 117"_s,
         u"el sello guardado no corresponde a los datos del documento"_s},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre.constData())) << c.antes << c.despues << c.motivo;
}

void tst_Pagos33::rechazos()
{
    QFETCH(Cambio, antes);
    QFETCH(QString, despues);
    QFETCH(QString, motivo);

    // Two payments make an unlinked related document ambiguous, which is what the "pagos sin
    // enlace" row relies on.
    Documento d = FabricaCfdi33::Recibo();
    DosPagos(d);
    antes(d);
    QVERIFY(FabricaCfdi33::Insertar(d) && FabricaCfdi33::Sellar(d));
    QVERIFY(Ejecutar(despues));
    // Placing an earlier file at the target path lets the test check that a failed write leaves it
    // untouched.
    const QString anterior = QDir(m_salida->path()).filePath(u"P15.xml"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(anterior, "anterior"));
    ErrorBD error;
    // A null path pointer is passed because no path is expected when writing fails; only the
    // error's description is checked.
    QVERIFY(!Mod_ArchivoXML_33::EscribirXMLPagoCFDI33(d.serie, d.folio, QString(), nullptr, &error));
    QVERIFY2(error.descripcion().startsWith(motivo), qPrintable(error.descripcion()));
    QCOMPARE(FabricaTimbres::LeerArchivo(anterior), QByteArray("anterior"));
}

void tst_Pagos33::duplicado_data()
{
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"escrito", "como se emitió", "sello que no verifica"})
            QTest::newRow(NombreFila(motor, caso)) << QString::fromLatin1(caso);
}

// The browsers' command on a stored 3.3 receipt: the file the tools accept,
// the copy as issued when there is one, or the reason it cannot be written.
void tst_Pagos33::duplicado()
{
    QFETCH(QString, caso);
    Documento d = FabricaCfdi33::Recibo();
    QVERIFY(FabricaCfdi33::Insertar(d) && FabricaCfdi33::Sellar(d));
    RegistroCfdi33::RegistrarVentanas();
    int llamadas = 0;
    // Keeps the registered writer and installs a wrapper that counts calls and forwards to it.
    // This shows whether the duplicate was produced by writing or by copying the stored issued
    // XML.
    const Mod_ArchivoXML_33::EscritorXml escritor = Mod_ArchivoXML_33::GenerarXMLPagoCFDI33;
    Mod_ArchivoXML_33::GenerarXMLPagoCFDI33 = [&](const QString &serie, int folio, const QString &archivo,
                                                  QString *ruta, ErrorBD *error) {
        ++llamadas;
        return escritor(serie, folio, archivo, ruta, error);
    };
    const QByteArray emitido = "<?xml version=\"1.0\"?><cfdi:Comprobante/>";
    if (caso == u"como se emitió"_s)
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET XMLEMITIDO = ?"_s, {emitido}));
    if (caso == u"sello que no verifica"_s)
        QVERIFY(Ejecutar(u"UPDATE PAGOS_DETDR SET IMPPAGADO = 100"_s));

    QTemporaryDir destino;
    DialogosGuion dialogos;
    // The scripted dialogs give this path as the destination. Writing "anterior" there first shows
    // whether a refused duplicate leaves the file untouched.
    dialogos.archivo = destino.filePath(u"DuplicadoP15.xml"_s);
    const QByteArray anterior = "anterior";
    QVERIFY(FabricaTimbres::EscribirArchivo(dialogos.archivo, anterior));
    MensajesGrabadora grabadora;
    // Produces the duplicate of receipt P15; results are read back through the recorded messages
    // and the destination file.
    Mod_Helper_CFDI40::GeneraDuplicadoXML(u"P"_s, 15, u"PAGO"_s);
    if (caso == u"sello que no verifica"_s) {
        QCOMPARE(grabadora.textos(),
                 QStringList{
                     u"No se pudo generar el XML del CFDI P15: el sello guardado no corresponde a los datos "
                     u"del documento, que cambiaron después de sellarlo"_s});
        // A refused duplicate must not overwrite what was already at the destination.
        QCOMPARE(FabricaTimbres::LeerArchivo(dialogos.archivo), anterior);
        return;
    }
    QCOMPARE(grabadora.textos(), QStringList{u"Documento Generado DuplicadoP15.xml"_s});
    if (caso == u"como se emitió"_s) {
        // When an issued copy is stored, it is saved without calling the writer, and `cmp` exiting
        // with 0 shows the file matches it byte for byte.
        QCOMPARE(llamadas, 0);
        QVERIFY(FabricaTimbres::EscribirArchivo(destino.filePath(u"emitido.xml"_s), emitido));
        QCOMPARE(
            FabricaTimbres::Herramienta(u"cmp"_s, {dialogos.archivo, destino.filePath(u"emitido.xml"_s)}), 0);
        return;
    }
    // Without a stored copy, the writer runs exactly once. Its file is then checked against the
    // chain like any written receipt.
    QCOMPARE(llamadas, 1);
    QString cadena;
    ErrorBD error;
    QVERIFY(Mod_ArchivoXML_33::CadenaOriginalPago33(u"P"_s, 15, cadena, error));
    const QString fallo = FabricaCfdi33::FalloCfdi33(dialogos.archivo, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

KANTELO_PRUEBA(tst_Pagos33)
#include "tst_Pagos33.moc"
