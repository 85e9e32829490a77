/*
 * Tests the 3.x XML writer Mod_ArchivoXML_32 and the Comprobante32 helpers behind it. The cases
 * cover formatted values, the files written for invoices and notes, refusals, output folders and
 * file names, stamped documents, and the browsers' duplicate and view commands reached through
 * Mod_Helper_CFDI40. Most cases save a document with FabricaCfdi32, seal it with the authority's
 * XSLT and write it. They then compare the file and its original string against that XSLT, the
 * schema and openssl. Browser cases install writer or print hooks, answer the save dialog through
 * DialogosGuion and collect messages with MensajesGrabadora, undoing the hooks with scope guards.
 * Database cases tag their rows with the engine first; init prepares a case from that tag and
 * cleanup tears it down.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi32.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi32/Comprobante32.h"
#include "cfdi/cfdi32/Mod_ArchivoXML_32.h"
#include "cfdi/cfdi32/RegistroCfdi32.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarTexto.h"
#include "output/Reporte.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace Qt::StringLiterals;
using FabricaCfdi32::Clase;
using FabricaCfdi32::Datos32;
using FabricaCfdi32::Documento;
using namespace FabricaCfdi32;

namespace {

using Cambio = std::function<void(Datos32 &)>;

} // namespace

// QFETCH of a Cambio needs the std::function type registered with the meta-type system.
Q_DECLARE_METATYPE(Cambio)

class tst_Cfdi32 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void facturas_data();
    void facturas();
    void valores_data();
    void valores();
    void duplicados_data();
    void duplicados();
    void serieYFolio_data();
    void serieYFolio();
    void notasEnNavegador_data();
    void notasEnNavegador();
    void rechazos_data();
    void rechazos();
    void carpetas_data();
    void carpetas();
    void timbrados_data();
    void timbrados();
    void nombres_data();
    void nombres();
    void patrones_data();
    void patrones();
    void addenda_data();
    void addenda();

private:
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // The output folder of each case, made by PrepararCaso and deleted in cleanup; default-named
    // files are written here.
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_Cfdi32::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_Cfdi32::init()
{
    // The engine is the tag's text before the first colon. An empty one returns before any
    // database or folder is prepared.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor.isEmpty())
        return;
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi33::PrepararCaso(m_base, motor, m_salida));
}

void tst_Cfdi32::cleanup()
{
    // Empties the database and deletes the case's output folder before the factory's own teardown.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_Cfdi32::facturas_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("enXml");

    struct Caso {
        QByteArray nombre;
        Cambio cambio;
        QString version;
        QStringList enXml;
    };
    // Hostil is held as a Cambio, so the combined rows can call it before their own changes.
    const Cambio hostil = &Hostil;
    // Each case pairs a change to the default Datos32 with the version its date should give and
    // texts the file must contain. The 3.2 row pins the declaration with CRLF, the namespace, the
    // root's attribute order, and amounts such as 0.01 retained and 16.00 transferred. The hostile
    // rows pin the escaped RFC.
    const QList<Caso> casos = {
        {"3.2", [](Datos32 &) {}, u"3.2"_s,
         {u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\""_s,
          u" version=\"3.2\" serie=\"A\" folio=\"125\" fecha=\"2012-01-01T00:00:00\""_s, u" metodoDePago=\"01\""_s,
          u" NumCtaPago=\"1234\""_s, u"\t\t<cfdi:RegimenFiscal Regimen="_s,
          u"\t<cfdi:Impuestos totalImpuestosRetenidos=\"0.01\" totalImpuestosTrasladados=\"16.00\">"_s,
          u"tasa=\"16.00\" importe=\"16.00\""_s, u"numero=\"12 3456\" fecha=\"2011-05-07\""_s,
          u"</cfdi:Comprobante>\r\n"_s}},
        {"3.0", [](Datos32 &x) { x.fecha = u"2011-12-31 23:59:59"_s; }, u"3.0"_s,
         {u" version=\"3.0\" serie=\"A\" folio=\"125\" fecha=\"2011-12-31T23:59:59\""_s, u"cfdv3.xsd"_s}},
        {"3.2 hostil", hostil, u"3.2"_s, {u"rfc=\"Ñ&amp;A800101AB1\""_s}},
        {"3.0 hostil",
         [hostil](Datos32 &x) {
             hostil(x);
             x.fecha = u"2011-12-31 23:59:59"_s;
         },
         u"3.0"_s, {u"rfc=\"Ñ&amp;A800101AB1\""_s}},
        {"nota de crédito 3.2", [](Datos32 &x) { x.clase = Clase::NotaCredito; }, u"3.2"_s,
         {u" tipoDeComprobante=\"egreso\""_s}},
        {"nota de crédito 3.0 hostil",
         [hostil](Datos32 &x) {
             hostil(x);
             x.clase = Clase::NotaCredito;
             x.fecha = u"2011-12-31 23:59:59"_s;
         },
         u"3.0"_s, {u" tipoDeComprobante=\"egreso\""_s}},
    };
    // The engines are listed here rather than taken from BaseDePrueba::Motores. pg rows reach
    // init's skip when no server is available.
    for (const char *motor : {"sqlite", "pg"})
        for (const Caso &c : casos)
            QTest::addRow("%s:%s", motor, c.nombre.constData()) << c.cambio << c.version << c.enXml;
}

void tst_Cfdi32::facturas()
{
    QFETCH(Cambio, cambio);
    QFETCH(QString, version);
    QFETCH(QStringList, enXml);
    Datos32 x;
    // The change runs before DeClase, so a row that switches the kind also gets that kind's
    // Documento.
    cambio(x);
    Documento d = DeClase(x.clase);
    QVERIFY(Guardar(x, d));
    QByteArray cadenaXslt;
    // Sealing with the version's XSLT fills cadenaXslt, the reference string for the comparison
    // below.
    QVERIFY(Sellar(d, Xslt(version), cadenaXslt));

    QString ruta, cadena;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(ruta, QDir(m_salida->path()).filePath(d.serie + QString::number(d.folio) + u".xml"_s));
    QVERIFY2(Mod_ArchivoXML_32::CadenaOriginal32(d.serie, d.folio, cadena, error), qPrintable(error.descripcion()));
    // The writer's own original string must match the XSLT's output exactly once that output is
    // decoded from UTF-8.
    QCOMPARE(cadena, QString::fromUtf8(cadenaXslt));

    const QByteArray bytes = FabricaTimbres::LeerArchivo(ruta);
    const QString texto = FabricaCfdi33::Texto(bytes);
    for (const QString &t : enXml)
        QVERIFY2(texto.contains(t), qPrintable(t + u"\n"_s + texto));
    // The authority's tools: the schema of the version on the file less its
    // addenda, the XSLT giving our very string, openssl the seal over it.
    const QString fallo = FalloHerramientas(ruta, version, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes, true));
    const QDomElement raiz = doc.documentElement();

    // Read back by a parser, the hostile values are what the chains give.
    const QDomElement receptor = raiz.firstChildElement(u"Receptor"_s);
    // As in the string, the receiver's RFC is only trimmed, while names and descriptions go
    // through Texto.
    QCOMPARE(receptor.attribute(u"rfc"_s), ModEstandar::SinBlancosAlrededor(x.rfc.toString()));
    QCOMPARE(receptor.attribute(u"nombre"_s), Comprobante32::Texto(x.nombre));
    const QDomElement concepto =
        raiz.firstChildElement(u"Conceptos"_s).firstChildElement(u"Concepto"_s);
    QCOMPARE(concepto.attribute(u"descripcion"_s), Comprobante32::Texto(x.descripcion));
}

void tst_Cfdi32::valores_data()
{
    QTest::addColumn<QString>("que");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("otro");
    QTest::addColumn<QString>("esperado");

    // MetodoDePago keeps the leading codes: "01 Efectivo" gives "01", and "02, 03" gives "02,03"
    // with the blank dropped. Text without digits passes through unchanged.
    QTest::newRow("método con clave") << u"metodo"_s << QVariant(u"01 Efectivo"_s) << QVariant() << u"01"_s;
    QTest::newRow("métodos con claves") << u"metodo"_s << QVariant(u"02, 03"_s) << QVariant() << u"02,03"_s;
    QTest::newRow("método sin dígitos")
        << u"metodo"_s << QVariant(u"Efectivo, cheque"_s) << QVariant() << u"Efectivo, cheque"_s;
    // Moneda fills a rate and a code. PESOS and M ignore the given rate (13.0512, 0) and give 1.00
    // with MXN. D rounds 13.0512 to 13.05 with USD. An unknown code is trimmed and kept. No
    // currency gives 1.00 with an empty code.
    QTest::newRow("pesos") << u"moneda"_s << QVariant(u"PESOS"_s) << QVariant(u"13.0512"_s) << u"1.00|MXN"_s;
    QTest::newRow("M") << u"moneda"_s << QVariant(u"M"_s) << QVariant(u"0"_s) << u"1.00|MXN"_s;
    QTest::newRow("dólares") << u"moneda"_s << QVariant(u"D"_s) << QVariant(u"13.0512"_s) << u"13.05|USD"_s;
    QTest::newRow("euros") << u"moneda"_s << QVariant(u"EUROS"_s) << QVariant(u"20"_s) << u"20.00|EUR"_s;
    QTest::newRow("otra") << u"moneda"_s << QVariant(u" YEN "_s) << QVariant(u"0.1"_s) << u"0.10|YEN"_s;
    QTest::newRow("sin moneda") << u"moneda"_s << QVariant() << QVariant(u"1"_s) << u"1.00|"_s;
    // FechaAduana accepts ISO or dd/mm/yyyy, so 07/05/2013 becomes 2013-05-07. It returns an empty
    // text for a date it cannot read, such as "mayo".
    QTest::newRow("aduana ISO") << u"aduana"_s << QVariant(u"2013-05-07"_s) << QVariant() << u"2013-05-07"_s;
    QTest::newRow("aduana dd/mm/aaaa") << u"aduana"_s << QVariant(u"07/05/2013"_s) << QVariant()
                                       << u"2013-05-07"_s;
    QTest::newRow("aduana ilegible") << u"aduana"_s << QVariant(u"mayo"_s) << QVariant() << QString();
    // The version switches at the start of 2012: the last second of 2011 gives 3.0, and midnight
    // on 2012-01-01 gives 3.2.
    QTest::newRow("último de 2011") << u"version"_s << QVariant(u"2011-12-31 23:59:59"_s) << QVariant()
                                    << u"3.0"_s;
    QTest::newRow("primero de 2012") << u"version"_s << QVariant(u"2012-01-01 00:00:00"_s) << QVariant()
                                     << u"3.2"_s;
    // FechaDelDocumento prefers the date inside a stored string, taking 2012-03-05T10:20:30 over
    // the row's 2012-01-01. Without a string it writes the row's date with a T in place of the
    // blank.
    QTest::newRow("fecha de la cadena")
        << u"fecha"_s << QVariant(u"||3.2|2012-03-05T10:20:30|ingreso|"_s) << QVariant(u"2012-01-01 00:00:00"_s)
        << u"2012-03-05T10:20:30"_s;
    QTest::newRow("fecha sin cadena") << u"fecha"_s << QVariant(QString()) << QVariant(u"2012-01-01 08:00:00"_s)
                                      << u"2012-01-01T08:00:00"_s;
    // Texto trims, collapses the double blank and lowercases accented capitals while leaving ASCII
    // ones, so "JOSÉ  PÉREZ" gives "JOSé PéREZ".
    QTest::newRow("nombre") << u"texto"_s << QVariant(u"JOSÉ  PÉREZ"_s) << QVariant() << u"JOSé PéREZ"_s;
    QTest::newRow("eñe") << u"texto"_s << QVariant(u" PEÑA "_s) << QVariant() << u"PEñA"_s;
}

void tst_Cfdi32::valores()
{
    QFETCH(QString, que);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, otro);
    QFETCH(QString, esperado);
    QString obtenido;
    // que selects one helper for each row; anything not listed falls through to Texto, which is
    // how the texto rows reach it.
    if (que == u"metodo"_s) {
        obtenido = Comprobante32::MetodoDePago(valor);
    } else if (que == u"moneda"_s) {
        QString tipo, moneda;
        Comprobante32::Moneda(valor, otro, tipo, moneda);
        obtenido = tipo + u'|' + moneda;
    } else if (que == u"aduana"_s) {
        obtenido = Comprobante32::FechaAduana(valor);
    } else if (que == u"version"_s) {
        obtenido = Comprobante32::Version(valor);
    } else if (que == u"fecha"_s) {
        obtenido = Comprobante32::FechaDelDocumento(valor.toString(), otro);
    } else {
        obtenido = Comprobante32::Texto(valor);
    }
    QCOMPARE(obtenido, esperado);
}

void tst_Cfdi32::duplicados_data()
{
    QTest::addColumn<bool>("nota");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<QVariant>("cadena"); // the stored string put in its place; invalid: the sealed one
    QTest::addColumn<QString>("escritor");

    // sellada is an invalid QVariant, which leaves the sealed string in place. ninguna is a valid
    // but null QString, so the UPDATE below stores NULL in CADENAORIG.
    const QVariant sellada;
    const QVariant ninguna = QVariant(QMetaType::fromType<QString>());
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // escritor is the one writer the browser's command must call. A sealed 3.x string sends
        // the document to its kind's 3.x writer even when VERSION is empty or says 3.3. A stored
        // 3.3 string sends it to CFDI33. With the string cleared, the credit note still goes to
        // NotaCredito32 while the invoice goes to CFDI33.
        QTest::addRow("%s:nota 3.2 de versión vacía", m.constData())
            << true << u"2012-01-01 00:00:00"_s << QVariant(QString()) << sellada << u"NotaCredito32"_s;
        QTest::addRow("%s:factura 3.0 de versión 3.3", m.constData())
            << false << u"2011-12-31 23:59:59"_s << QVariant(u"3.3"_s) << sellada << u"Factura32"_s;
        QTest::addRow("%s:factura 3.2", m.constData())
            << false << u"2012-01-01 00:00:00"_s << QVariant(u"3.3"_s) << sellada << u"Factura32"_s;
        QTest::addRow("%s:nota sellada en 3.3", m.constData())
            << true << u"2018-01-01 00:00:00"_s << QVariant(u"3.3"_s)
            << QVariant(u"||3.3|NC|7|2018-01-01T00:00:00|"_s) << u"CFDI33"_s;
        QTest::addRow("%s:nota 3.3 sin cadena", m.constData())
            << true << u"2012-01-01 00:00:00"_s << QVariant(u"3.3"_s) << ninguna << u"NotaCredito32"_s;
        QTest::addRow("%s:factura 3.3 sin cadena", m.constData())
            << false << u"2012-01-01 00:00:00"_s << QVariant(u"3.3"_s) << ninguna << u"CFDI33"_s;
    }
}

// The browsers' command follows the family the stored string names; without
// one, the version column's route stands.
void tst_Cfdi32::duplicados()
{
    QFETCH(bool, nota);
    QFETCH(QString, fecha);
    QFETCH(QVariant, version);
    QFETCH(QVariant, cadena);
    QFETCH(QString, escritor);

    Datos32 x;
    x.fecha = fecha;
    x.version = version;
    Documento d = nota ? FabricaCfdi33::NotaCredito() : FabricaCfdi33::Factura();
    QVERIFY(Guardar(x, d));
    QByteArray sellada;
    // The XSLT follows the date, not the VERSION column, which these rows set to disagree with it.
    QVERIFY(Sellar(d, Xslt(fecha.startsWith(u"2011"_s) ? u"3.0"_s : u"3.2"_s), sellada));
    // Only a valid QVariant replaces the stored string; the other rows keep the sealed one.
    if (cadena.isValid())
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CADENAORIG = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {cadena, d.serie, d.folio}));

    RegistroCfdi32::RegistrarVentanas();
    QStringList llamados;
    // anotar wraps a writer so that each call is recorded by name and then passed on. A null
    // writer counts as success, which lets CFDI33 be observed without writing a 3.3 file.
    const auto anotar = [&llamados](const QString &nombre, Mod_ArchivoXML_33::EscritorXml escritor) {
        return [&llamados, nombre, escritor](const QString &serie, int folio, const QString &archivo, QString *ruta,
                                             ErrorBD *error) {
            llamados << nombre;
            return !escritor || escritor(serie, folio, archivo, ruta, error);
        };
    };
    Mod_ArchivoXML_33::GenerarXMLFactura32 = anotar(u"Factura32"_s, Mod_ArchivoXML_33::GenerarXMLFactura32);
    Mod_ArchivoXML_33::GenerarXMLNotaCredito32 =
        anotar(u"NotaCredito32"_s, Mod_ArchivoXML_33::GenerarXMLNotaCredito32);
    Mod_ArchivoXML_33::GenerarXMLCFDI33 = anotar(u"CFDI33"_s, nullptr);
    // On any exit, including an early failed check, the guard nulls all three hooks, so no wrapper
    // holding a reference to llamados outlives the case.
    const auto olvidar = qScopeGuard([] {
        Mod_ArchivoXML_33::GenerarXMLFactura32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLCFDI33 = nullptr;
    });
    QTemporaryDir destino;
    DialogosGuion dialogos;
    const QString nombre = u"Duplicado"_s + d.serie + QString::number(d.folio) + u".xml"_s;
    // The save dialog answers with this path, so a written duplicate lands in destino.
    dialogos.archivo = destino.filePath(nombre);
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::GeneraDuplicadoXML(d.serie, d.folio, nota ? u"NOTA"_s : u"FACTURA"_s);
    // Exactly one writer must be called for each command; a second call or a fallback would
    // lengthen the list.
    QCOMPARE(llamados, QStringList{escritor});
    // Before it, the browser's own notice of an unstamped document.
    QCOMPARE(grabadora.textos().value(grabadora.textos().size() - 1), u"Documento Generado "_s + nombre);
    // Only the credit note with its string cleared goes on to the file check. The rows that keep
    // the sealed string stop once routing and the message are confirmed.
    if (escritor == u"CFDI33"_s || !cadena.isValid())
        return;
    QByteArray esperado;
    QString carpeta;
    ErrorBD error;
    // XMLCFDI32 builds the expected bytes from the rows. The duplicate must be identical to them
    // and carry the version its date gives.
    QVERIFY2(Mod_ArchivoXML_32::XMLCFDI32(d.serie, d.folio, esperado, carpeta, error),
             qPrintable(error.descripcion()));
    QCOMPARE(FabricaTimbres::LeerArchivo(dialogos.archivo), esperado);
    QVERIFY(FabricaCfdi33::Texto(esperado).contains(fecha.startsWith(u"2011"_s) ? u" version=\"3.0\""_s
                                                                                 : u" version=\"3.2\""_s));
}

void tst_Cfdi32::serieYFolio_data()
{
    QTest::addColumn<int>("clase");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("tipo"); // the kind the browser passes
    QTest::addColumn<bool>("timbrada");

    const QString d2012 = u"2012-01-01 00:00:00"_s;
    const QString d2011 = u"2011-12-31 23:59:59"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // clase is stored as an int, and tipo is the text the browser passes for the kind. The
        // credit, invoice and discount rows are stamped; the debit note and the 3.0 invoice are
        // not.
        QTest::addRow("%s:nota de crédito 3.2 timbrada", m.constData())
            << int(Clase::NotaCredito) << d2012 << u"NOTA"_s << true;
        QTest::addRow("%s:factura 3.2 timbrada", m.constData())
            << int(Clase::Factura) << d2012 << u"FACTURA"_s << true;
        QTest::addRow("%s:nota de descuento 3.2 timbrada", m.constData())
            << int(Clase::NotaDescuento) << d2012 << u"NOTADESCUENTO"_s << true;
        QTest::addRow("%s:nota de cargo 3.2", m.constData())
            << int(Clase::NotaCargo) << d2012 << u"NOTACARGO"_s << false;
        QTest::addRow("%s:factura 3.0", m.constData()) << int(Clase::Factura) << d2011 << u"FACTURA"_s << false;
    }
}

// The browsers' duplicate of an older document names it on its root; the
// series and folio stay out of the sealed string, so the authority's
// schema, XSLT and the seal still accept the file.
void tst_Cfdi32::serieYFolio()
{
    QFETCH(int, clase);
    QFETCH(QString, fecha);
    QFETCH(QString, tipo);
    QFETCH(bool, timbrada);

    Datos32 x;
    x.clase = Clase(clase);
    x.fecha = fecha;
    Documento d = DeClase(x.clase);
    // Folio 301 gives a file name the checks below spell out, Duplicado plus the series plus
    // 301.xml.
    d.folio = 301;
    QVERIFY(Guardar(x, d));
    const QString version = fecha.startsWith(u"2011"_s) ? u"3.0"_s : u"3.2"_s;
    QByteArray cadena;
    QVERIFY(Sellar(d, Xslt(version), cadena));
    QString esquema;
    if (timbrada) {
        const QString sello =
            Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
                .toString();
        // Stamping is simulated in the row with a UUID and a TFD built from the stored seal. The
        // schema used below is extended with the stamp's schema.
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {FabricaTimbres::Opciones().uuid, FabricaTimbres::Timbre10DeSello(sello), d.serie,
                          d.folio}));
        esquema = EsquemaConTimbre(m_salida->path(), Esquema(version));
    }

    RegistroCfdi32::RegistrarVentanas();
    const auto olvidar = qScopeGuard([] {
        Mod_ArchivoXML_33::GenerarXMLFactura32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = nullptr;
    });
    QTemporaryDir destino;
    DialogosGuion dialogos;
    const QString nombre = u"Duplicado"_s + d.serie + u"301.xml"_s;
    dialogos.archivo = destino.filePath(nombre);
    MensajesGrabadora grabadora;
    // Any question the command raises is answered yes.
    grabadora.Responder(Mensajes::Respuesta::Si);
    Mod_Helper_CFDI40::GeneraDuplicadoXML(d.serie, d.folio, tipo);
    QCOMPARE(grabadora.textos().value(grabadora.textos().size() - 1), u"Documento Generado "_s + nombre);

    const QByteArray bytes = FabricaTimbres::LeerArchivo(dialogos.archivo);
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes, true));
    const QDomElement raiz = doc.documentElement();
    // The defaults make a missing attribute show up as a readable mismatch.
    QCOMPARE(raiz.attribute(u"serie"_s, u"(sin serie)"_s), d.serie);
    QCOMPARE(raiz.attribute(u"folio"_s, u"(sin folio)"_s), u"301"_s);
    // The complement appears only in stamped rows.
    QCOMPARE(raiz.firstChildElement(u"Complemento"_s).isNull(), !timbrada);
    // Where the writers put them: after the version, before the date.
    const QString texto = FabricaCfdi33::Texto(bytes);
    // serie and folio must sit between version and fecha on the root.
    QVERIFY2(texto.contains(u" version=\""_s + version + u"\" serie=\""_s + d.serie +
                            u"\" folio=\"301\" fecha=\""_s),
             qPrintable(texto.left(400)));
    // The XSLT string sealed before the duplicate must still match, so naming serie and folio on
    // the root leaves the original string and the seal unchanged.
    const QString fallo =
        FalloHerramientas(dialogos.archivo, version, QString::fromUtf8(cadena), m_salida->path(), esquema);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

void tst_Cfdi32::notasEnNavegador_data()
{
    QTest::addColumn<int>("clase");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("timbrada");
    QTest::addColumn<bool>("duplicado"); // else the view
    QTest::addColumn<QString>("tipo");   // the kind the browser passes
    QTest::addColumn<QString>("impresion");
    QTest::addColumn<QString>("fallo"); // of the duplicate, after the document's name; empty: written

    const int cargo = int(Clase::NotaCargo);
    const int descuento = int(Clase::NotaDescuento);
    const QString d2012 = u"2012-01-01 00:00:00"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // impresion is what the print hook records: tipoNota, opcion, abierto or cerrado, and the
        // version. An unstamped debit note gives "2 0 abierto 3.3", and a stamped discount note
        // gives "3 0 abierto 3.3"; duplicate rows print nothing.
        QTest::addRow("%s:ver nota de cargo sin timbrar", m.constData())
            << cargo << d2012 << false << false << u"NOTACARGO"_s << u"2 0 abierto 3.3"_s << QString();
        QTest::addRow("%s:ver nota de descuento timbrada", m.constData())
            << descuento << d2012 << true << false << u"NOTADESCUENTO"_s << u"3 0 abierto 3.3"_s << QString();
        QTest::addRow("%s:duplicado de nota de cargo 3.2", m.constData())
            << cargo << d2012 << false << true << u"NOTACARGO"_s << QString() << QString();
        QTest::addRow("%s:duplicado de nota de descuento 3.0", m.constData())
            << descuento << u"2011-12-31 23:59:59"_s << false << true << u"NOTADESCUENTO"_s << QString()
            << QString();
        // A discount note passed as NOTACARGO is refused. The reason follows the document's name
        // in the "No se pudo generar el XML del CFDI" message.
        QTest::addRow("%s:duplicado de otra clase de nota", m.constData())
            << descuento << d2012 << false << true << u"NOTACARGO"_s << QString()
            << u": la serie ND es de NOTASDESC, no de NOTASCARGO"_s;
    }
}

// The browsers' view and duplicate of an older debit or discount note: the
// 3.3 note layout of the kind, never an offer to stamp it (the version
// column may say 4.0), and its XML written again by the 3.x note writer of
// its kind, which the authority's schema, string and seal accept.
void tst_Cfdi32::notasEnNavegador()
{
    QFETCH(int, clase);
    QFETCH(QString, fecha);
    QFETCH(bool, timbrada);
    QFETCH(bool, duplicado);
    QFETCH(QString, tipo);
    QFETCH(QString, impresion);
    QFETCH(QString, fallo);

    Datos32 x;
    x.clase = Clase(clase);
    x.fecha = fecha;
    x.version = u"4.0"_s;
    Documento d = DeClase(x.clase);
    QVERIFY(Guardar(x, d));
    const QString version = fecha.startsWith(u"2011"_s) ? u"3.0"_s : u"3.2"_s;
    QByteArray cadena;
    QVERIFY(Sellar(d, Xslt(version), cadena));
    // Only UUID is filled here; that alone decides whether the unstamped notice appears.
    if (timbrada)
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {FabricaTimbres::Opciones().uuid, d.serie, d.folio}));
    QStringList impresiones;
    // The print hook records its Impresion instead of printing and reports success; the guard
    // below clears it on exit.
    Reporte::ImprimeNotaCredito = [&impresiones](const FilasDocumento &, const Reporte::Impresion &i,
                                                 ErrorBD &) {
        impresiones << u"%1 %2 %3 %4"_s.arg(i.tipoNota)
                           .arg(i.opcion)
                           .arg(i.MustStateOpen ? u"abierto"_s : u"cerrado"_s, i.version);
        return true;
    };
    const auto olvidar = qScopeGuard([] { Reporte::ImprimeNotaCredito = nullptr; });
    QTemporaryDir destino;
    DialogosGuion dialogos;
    const QString documento = d.serie + QString::number(d.folio);
    dialogos.archivo = destino.filePath(u"Duplicado"_s + documento + u".xml"_s);
    MensajesGrabadora grabadora;
    grabadora.Responder(Mensajes::Respuesta::Si);
    if (duplicado)
        Mod_Helper_CFDI40::GeneraDuplicadoXML(d.serie, d.folio, tipo);
    else
        Mod_Helper_CFDI40::VisualizarCFDI(d.serie, d.folio, tipo);

    // Expected messages in order: the unstamped notice comes first whenever UUID is empty, for the
    // view and the duplicate alike, followed by the duplicate's outcome.
    QStringList mensajes;
    if (!timbrada)
        mensajes
            << u"El CFDI no está timbrado, no se puede mandar a Timbrar ya que no se soporta el timbrado "
               u"para la versión 3.3, solo se visualizará"_s;
    if (duplicado)
        mensajes << (fallo.isEmpty() ? u"Documento Generado Duplicado"_s + documento + u".xml"_s
                                     : u"No se pudo generar el XML del CFDI "_s + documento + fallo);
    QCOMPARE(grabadora.textos(), mensajes);
    QCOMPARE(impresiones, impresion.isEmpty() ? QStringList() : QStringList{impresion});
    if (!duplicado)
        return;
    // A refused duplicate leaves no file at the dialog's path.
    QCOMPARE(QFileInfo::exists(dialogos.archivo), fallo.isEmpty());
    if (!fallo.isEmpty())
        return;
    const QString texto = FabricaCfdi33::Texto(FabricaTimbres::LeerArchivo(dialogos.archivo));
    QVERIFY(texto.contains(u" version=\""_s + version + u"\""_s));
    const QString herramientas =
        FalloHerramientas(dialogos.archivo, version, QString::fromUtf8(cadena), m_salida->path());
    QVERIFY2(herramientas.isEmpty(), qPrintable(herramientas));
}

void tst_Cfdi32::rechazos_data()
{
    QTest::addColumn<QString>("cambio"); // a statement on the sealed document A125
    QTest::addColumn<QString>("motivo");
    struct Caso {
        const char *nombre, *cambio, *motivo;
    };
    // Each statement breaks one requirement of A125, and motivo is a fragment the reason must
    // contain. Examples: a second header under another SUCURSAL, TOTAL changed after sealing so
    // the stored seal no longer fits, and a certificate path leading out of the data folder.
    const Caso casos[] = {
        {"dos encabezados",
         "INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, FECHA, RFC, NOMBRE) "
         "VALUES ('S2', 'A', 125, '2012-01-01 00:00:00', 'XAXX010101000', 'OTRO')",
         "hay más de un documento A125"},
        {"sin método de pago", "UPDATE FACTURAS SET METODOPAGO = ' '", "el documento no tiene método de pago"},
        {"sin lugar", "UPDATE FACTURAS SET LUGAREXPEDICION = NULL", "el documento no tiene lugar de expedición"},
        {"sin régimen", "UPDATE FACTURAS SET REGIMEN = NULL", "el documento no tiene régimen fiscal"},
        {"sin RFC del receptor", "UPDATE FACTURAS SET RFC = '  '", "el documento no tiene RFC del receptor"},
        {"sin unidad", "UPDATE DETFAC SET UNIDAD = NULL", "el documento no tiene unidad en una línea"},
        {"sin importe", "UPDATE DETFAC SET IMPORTE = NULL", "no tiene cantidad, precio o importe"},
        {"fecha aduanal ilegible", "UPDATE DATOSADUANALES SET FECHAPEDIMENTO = 'mayo'",
         "los datos aduanales del artículo \"T-1\" no tienen número o fecha que se pueda leer"},
        {"addenda de nombre malo",
         "INSERT INTO ADDENDA (SERIE, FOLIO, PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO) "
         "VALUES ('A', 125, 1, '1Pedido', 'Numero', '1')",
         "no puede ser nombre de un elemento XML"},
        {"certificado de otro número", "UPDATE DATOSELECTRONICA SET NOCERTIFICADO = '00001000000000000001'",
         "00001000000000000001"},
        {"datos cambiados tras sellar", "UPDATE FACTURAS SET TOTAL = 117",
         "el sello guardado no corresponde a los datos del documento"},
        {"certificado ilegible", "UPDATE VARSIS SET ARCHCERTIFICADO = 'sat.key'",
         "no está el archivo del certificado 30001000000500003416 con que se selló el documento (se buscó en sat.key)"},
        {"certificado fuera de la carpeta de datos", "UPDATE VARSIS SET ARCHCERTIFICADO = '../sat.cer'",
         "el certificado \"../sat.cer\" no es un archivo de la carpeta de datos"},
        {"sin carpeta", "UPDATE SUCURSALES SET RUTAFACT = NULL", "No existe la carpeta de salida de la serie A"},
        {"carpeta que no existe", "UPDATE SUCURSALES SET RUTAFACT = '/no/existe/kantelo'",
         "No existe la carpeta de salida de la serie A"},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::addRow("%s:%s", motor.toLatin1().constData(), c.nombre)
                << QString::fromUtf8(c.cambio) << QString::fromUtf8(c.motivo);
}

// The first failure ends the writer with its reason, and the file written
// before stays as it was.
void tst_Cfdi32::rechazos()
{
    QFETCH(QString, cambio);
    QFETCH(QString, motivo);
    const Documento d = FabricaCfdi33::Factura();
    // Sellada stores and seals A125, so this first write must succeed and gives the file to
    // compare against later.
    QVERIFY(Sellada(d));
    QString ruta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    const QByteArray antes = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY(!antes.isEmpty());

    QVERIFY(Ejecutar(cambio));
    QString otraRuta;
    // The refused write gets a fresh ruta. The earlier file must stay byte for byte the same, so a
    // refusal neither truncates nor rewrites it.
    QVERIFY(!Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &otraRuta, &error));
    QVERIFY2(error.descripcion().contains(motivo), qPrintable(error.descripcion()));
    QCOMPARE(FabricaTimbres::LeerArchivo(ruta), antes);
}

void tst_Cfdi32::carpetas_data()
{
    QTest::addColumn<QString>("clafiel"); // the series' RUTA there; "-": no row
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("esperado"); // under the case's folder
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // "-" inserts no CLAFIEL row, and blanks insert a row with an empty path; both fall back
        // to the branch folder. A given name, padded with blanks, wins over the CLAFIEL folder.
        QTest::addRow("%s:de la sucursal", m.constData()) << u"-"_s << QString() << u"A125.xml"_s;
        QTest::addRow("%s:CLAFIEL en blanco", m.constData()) << u"  "_s << QString() << u"A125.xml"_s;
        QTest::addRow("%s:de CLAFIEL", m.constData()) << u"clafiel"_s << QString() << u"clafiel/A125.xml"_s;
        QTest::addRow("%s:archivo dado", m.constData()) << u"clafiel"_s << u" otro.xml "_s << u"otro.xml"_s;
    }
}

// The series' folder in CLAFIEL wins over the branch's; a given file name
// over both.
void tst_Cfdi32::carpetas()
{
    QFETCH(QString, clafiel);
    QFETCH(QString, archivo);
    QFETCH(QString, esperado);
    const Documento d = FabricaCfdi33::Factura();
    QVERIFY(Sellada(d));
    const QDir salida(m_salida->path());
    // The table must start empty, so the only CLAFIEL row is the one inserted here.
    QVERIFY(ClafielVacio());
    if (clafiel != u"-"_s) {
        const bool carpeta = !clafiel.trimmed().isEmpty();
        if (carpeta)
            QVERIFY(salida.mkpath(clafiel));
        // The folder is stored with a trailing slash. Using cleanPath on both sides removes any
        // doubled slash that joining it with the name may produce.
        QVERIFY(Ejecutar(u"INSERT INTO CLAFIEL (SERIE, RUTA) VALUES ('A', ?)"_s,
                         {carpeta ? salida.filePath(clafiel) + u"/"_s : clafiel}));
    }
    // The given name is padded with blanks on both sides, so the writer must trim it before use.
    const QString dado = archivo.isEmpty() ? QString() : u" "_s + salida.filePath(archivo.trimmed()) + u" "_s;
    QString ruta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, dado, &ruta, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(QDir::cleanPath(ruta), QDir::cleanPath(salida.filePath(esperado)));
    QVERIFY(!FabricaTimbres::LeerArchivo(ruta).isEmpty());
}

void tst_Cfdi32::timbrados_data()
{
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"timbre 1.0", "copia emitida", "timbre de otro sello", "dos timbres"})
            QTest::addRow("%s:%s", motor.toLatin1().constData(), caso) << QString::fromLatin1(caso);
}

// A stamped document through the browsers' command: its copy as issued when
// kept; else written from its rows with its stored TFD 1.0, which must repeat
// this document's seal, in the complement ahead of the addenda.
void tst_Cfdi32::timbrados()
{
    QFETCH(QString, caso);
    Datos32 x;
    x.addenda = u"<&>"_s;
    Documento d = FabricaCfdi33::Factura();
    QVERIFY(Guardar(x, d));
    const QString xslt = Xslt(u"3.2"_s);
    QByteArray cadena;
    QVERIFY(Sellar(d, xslt, cadena));
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio}).toString();
    FabricaTimbres::Opciones otro;
    // otro carries a selloCFD different from the document's seal, so the stamp built from it
    // belongs to another document.
    otro.selloCfd = u"QUJD"_s;
    QString timbre = FabricaTimbres::Timbre10DeSello(caso == u"timbre de otro sello"_s ? QString() : sello,
                                                     caso == u"timbre de otro sello"_s ? otro
                                                                                       : FabricaTimbres::Opciones());
    QVERIFY(!timbre.isEmpty());
    // Two copies of the same TFD are wrapped in one parent, which the writer must refuse because
    // there is not a single TimbreFiscalDigital.
    if (caso == u"dos timbres"_s)
        timbre = u"<tfd:Timbres xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\">"_s + timbre + timbre +
                 u"</tfd:Timbres>"_s;
    // A minimal issued copy beginning with the UTF-8 byte-order mark. The "copia emitida" row must
    // get these bytes back unchanged instead of a rebuilt file.
    const QByteArray emitido = "\xEF\xBB\xBF<cfdi:Comprobante version=\"3.2\" emitido=\"1\"/>\r\n";
    // The null QByteArray QVariant stores XMLEMITIDO as a typed NULL in every row except "copia
    // emitida".
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?, XMLEMITIDO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                     {FabricaTimbres::Opciones().uuid, timbre,
                      caso == u"copia emitida"_s ? QVariant(emitido) : QVariant(QMetaType::fromType<QByteArray>()),
                      d.serie, d.folio}));

    RegistroCfdi32::RegistrarVentanas();
    const auto olvidar = qScopeGuard([] {
        Mod_ArchivoXML_33::GenerarXMLFactura32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = nullptr;
    });
    DialogosGuion dialogos;
    dialogos.archivo = QDir(m_salida->path()).filePath(u"DuplicadoA125.xml"_s);
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::GeneraDuplicadoXML(d.serie, d.folio, u"FACTURA"_s);
    const QString ultimo = grabadora.textos().value(grabadora.textos().size() - 1);
    const QByteArray bytes = FabricaTimbres::LeerArchivo(dialogos.archivo);
    // A TFD that does not repeat the seal, or more than one TFD, ends the command with its reason
    // and no file.
    if (caso == u"timbre de otro sello"_s || caso == u"dos timbres"_s) {
        QCOMPARE(ultimo, u"No se pudo generar el XML del CFDI A125: "_s +
                             (caso == u"dos timbres"_s ? u"no hay un solo TimbreFiscalDigital"_s
                                                       : u"el timbre no corresponde al sello del documento"_s));
        QVERIFY(!QFileInfo::exists(dialogos.archivo));
        return;
    }
    QCOMPARE(ultimo, u"Documento Generado DuplicadoA125.xml"_s);
    if (caso == u"copia emitida"_s) {
        QCOMPARE(bytes, emitido);
        return;
    }
    const QString texto = FabricaCfdi33::Texto(bytes);
    // Rebuilt from the rows, the TFD goes into the complement ahead of the addenda, keeps version
    // 1.0 and carries this document's seal as selloCFD.
    const qsizetype complemento = texto.indexOf(u"\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital "_s);
    const qsizetype addenda = texto.indexOf(u"\t<cfdi:Addenda>"_s);
    QVERIFY2(complemento > 0 && addenda > complemento, qPrintable(texto));
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes, true));
    const QDomElement tfd =
        doc.documentElement().firstChildElement(u"Complemento"_s).firstChildElement(u"TimbreFiscalDigital"_s);
    QCOMPARE(tfd.attribute(u"version"_s), u"1.0"_s);
    QCOMPARE(tfd.attribute(u"selloCFD"_s), sello);
    const QString fallo =
        FalloEsquema(bytes, EsquemaConTimbre(m_salida->path(), Esquema(u"3.2"_s)),
                     m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // The stamp is no part of the string the seal covers.
    QByteArray deArchivo, errores;
    // xsltproc must exit with 0, and its output must equal the sealed string.
    QCOMPARE(FabricaTimbres::Herramienta(u"xsltproc"_s, {xslt, dialogos.archivo}, &deArchivo, &errores), 0);
    QCOMPARE(deArchivo, cadena);
}

void tst_Cfdi32::nombres_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QString>("esperado"); // the file's name, or the reason it is refused
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // A negative folio keeps its sign, giving A-7.xml, and blanks around the series are
        // trimmed, giving B3.xml. A series containing a slash, a backslash or .. is refused with
        // the exact reason.
        QTest::addRow("%s:folio negativo", m.constData()) << u"A"_s << -7 << u"A-7.xml"_s;
        QTest::addRow("%s:serie con blancos", m.constData()) << u" B "_s << 3 << u"B3.xml"_s;
        QTest::addRow("%s:serie que sube", m.constData())
            << u"../A"_s << 125 << u"la serie \"../A\" no puede dar nombre a un archivo de su carpeta"_s;
        QTest::addRow("%s:serie con barra", m.constData())
            << u"X/A"_s << 125 << u"la serie \"X/A\" no puede dar nombre a un archivo de su carpeta"_s;
        QTest::addRow("%s:serie con barra invertida", m.constData())
            << u"..\\A"_s << 125 << u"la serie \"..\\A\" no puede dar nombre a un archivo de su carpeta"_s;
    }
}

// The default name is the trimmed series and the folio; a series that
// would put the file in another folder is refused and nothing is written.
void tst_Cfdi32::nombres()
{
    QFETCH(QString, serie);
    QFETCH(int, folio);
    QFETCH(QString, esperado);
    Documento d = FabricaCfdi33::Factura();
    d.serie = serie;
    d.folio = folio;
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = ?"_s, {serie}));
    QVERIFY(Sellada(d));
    QString ruta;
    ErrorBD error;
    const bool escrito = Mod_ArchivoXML_32::EscribirXMLCFDI32(serie, folio, QString(), &ruta, &error);
    const QDir salida(m_salida->path());
    if (esperado.endsWith(u".xml"_s)) {
        QVERIFY2(escrito, qPrintable(error.descripcion()));
        QCOMPARE(ruta, salida.filePath(esperado));
        // A written file starts with the UTF-8 byte-order mark before the XML declaration.
        QVERIFY(FabricaTimbres::LeerArchivo(ruta).startsWith("\xEF\xBB\xBF<?xml"));
        return;
    }
    QVERIFY(!escrito);
    QCOMPARE(error.descripcion(), esperado);
    QVERIFY(ruta.isEmpty());
    // On refusal ruta stays empty, nothing named after the series exists in the folder, and no XML
    // file appears one level up, where ../A would have led.
    QVERIFY(!QFileInfo::exists(salida.filePath(serie + QString::number(folio) + u".xml"_s)));
    QCOMPARE(QDir(salida.filePath(u".."_s)).entryList({u"*.xml"_s}), QStringList());
}

void tst_Cfdi32::patrones_data()
{
    QTest::addColumn<QStringList>("cambios"); // statements on the stored invoice A125 before its seal
    QTest::addColumn<QStringList>("enXml");
    QTest::addColumn<QStringList>("fuera"); // texts the file must not hold
    const QString otraLinea =
        u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, CONTROL, ARTICULO, CANTIDAD, UNIDAD, DESCRIPCION, PRECIO, "
        u"IMPORTE) VALUES ('A', 125, 2, 2, '%1', 1, 'PIEZA', 'OTRA', 5, 5)"_s;
    struct Caso {
        const char *nombre;
        QStringList cambios, enXml, fuera;
    };
    // The writer must round and format as follows. importe 2.675 becomes 2.68 while valorUnitario
    // keeps 2.675; 1.23456 becomes 1.2346; a 16.4 rate is written as 16.00; a null tax total
    // becomes 0.00; ' D ' at 13.0512 becomes USD at 13.05. A three-digit account leaves NumCtaPago
    // out, and a tab-only country drops Domicilio. A repeated article repeats its customs data.
    const QList<Caso> casos = {
        {"importe 2.675 en dos decimales",
         {u"UPDATE DETFAC SET IMPORTE = 2.675, PRECIO = 2.675, CANTIDAD = 1"_s,
          u"UPDATE FACTURAS SET SUBTOTAL = 2.675"_s},
         {u" subTotal=\"2.68\""_s, u"valorUnitario=\"2.675\" importe=\"2.68\""_s},
         {}},
        {"cantidad con cuatro decimales", {u"UPDATE DETFAC SET CANTIDAD = 1.23456"_s}, {u"cantidad=\"1.2346\""_s}, {}},
        {"retenciones que suman un centavo", {}, {u"totalImpuestosRetenidos=\"0.01\""_s,
          u"<cfdi:Retencion impuesto=\"IVA\" importe=\"0.00\"/>"_s}, {}},
        {"sin total de impuestos", {u"UPDATE FACTURAS SET TOTALIMPUESTO = NULL"_s},
         {u"totalImpuestosTrasladados=\"0.00\""_s, u"impuesto=\"IVA\" tasa=\"16.00\" importe=\"0.00\""_s}, {}},
        {"tasa de IVA entera", {u"UPDATE FACTURAS SET PORCENTAJEIVA = 16.4"_s}, {u"tasa=\"16.00\""_s}, {}},
        {"dólares", {u"UPDATE FACTURAS SET MONEDA = ' D ', TIPOCAMBIO = 13.0512"_s},
         {u" TipoCambio=\"13.05\" Moneda=\"USD\""_s}, {}},
        {"cuenta de tres dígitos", {u"UPDATE FACTURAS SET NUMCTAPAG = ' 123 '"_s}, {}, {u"NumCtaPago"_s}},
        {"método sin clave", {u"UPDATE FACTURAS SET METODOPAGO = 'Efectivo, cheque'"_s},
         {u" metodoDePago=\"Efectivo, cheque\""_s}, {}},
        {"misma mercancía en dos líneas", {otraLinea.arg(u"T-1"_s)},
         {u"<cfdi:InformacionAduanera numero=\"12 3456\" fecha=\"2011-05-07\" aduana=\"NUEVO LAREDO\"/>\r\n"
          u"\t\t</cfdi:Concepto>\r\n\t\t<cfdi:Concepto cantidad=\"1.00\" unidad=\"PIEZA\" noIdentificacion=\"T-1\""
          u" descripcion=\"OTRA\" valorUnitario=\"5.00\" importe=\"5.00\">\r\n"
          u"\t\t<cfdi:InformacionAduanera numero=\"12 3456\""_s},
         {}},
        {"otra mercancía sin aduana", {otraLinea.arg(u"T-2"_s)},
         {u"noIdentificacion=\"T-2\" descripcion=\"OTRA\" valorUnitario=\"5.00\" importe=\"5.00\"/>"_s}, {}},
        {"receptor sin país", {u"UPDATE FACTURAS SET PAIS = '\t'"_s}, {}, {u"<cfdi:Domicilio "_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::addRow("%s:%s", motor.toLatin1().constData(), c.nombre) << c.cambios << c.enXml << c.fuera;
}

// The numbers and texts as the version writes them, in file and string
// alike: the authority's tools agree on every row.
void tst_Cfdi32::patrones()
{
    QFETCH(QStringList, cambios);
    QFETCH(QStringList, enXml);
    QFETCH(QStringList, fuera);
    Documento d = FabricaCfdi33::Factura();
    // The changes run after the save and before the seal, so the seal and the tools both cover the
    // changed rows.
    QVERIFY(Guardar(Datos32(), d));
    for (const QString &cambio : cambios)
        QVERIFY(Ejecutar(cambio));
    QByteArray cadena;
    QVERIFY(Sellar(d, Xslt(u"3.2"_s), cadena));
    QString ruta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    const QString texto = FabricaCfdi33::Texto(FabricaTimbres::LeerArchivo(ruta));
    for (const QString &t : enXml)
        QVERIFY2(texto.contains(t), qPrintable(t + u"\n"_s + texto));
    for (const QString &t : fuera)
        QVERIFY2(!texto.contains(t), qPrintable(t + u"\n"_s + texto));
    const QString fallo = FalloHerramientas(ruta, u"3.2"_s, QString::fromUtf8(cadena), m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

void tst_Cfdi32::addenda_data()
{
    QTest::addColumn<QVariantList>("filas"); // PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO, one row after another
    QTest::addColumn<QString>("bloque");     // the file's addenda lines; empty: refused
    const QString comun = u"\t\t<cfdi:Addenda> \r\n\t\t\t<cfdi:Documento>\r\n\t\t\t\t<Pedido>\r\n"_s;
    const QString cierre = u"\t\t\t\t</Pedido>\r\n\t\t\t</cfdi:Documento>\r\n\t\t</cfdi:Addenda> \r\n"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // The rows are given out of PARTIDA order, and the file must list them as 1 Numero, 2
        // Fecha, 3 Planta.
        QTest::addRow("%s:tres campos fuera de orden", m.constData())
            << QVariantList{2, u"Pedido"_s, u"Fecha"_s, u"2013-05-01"_s, 1, u"Pedido"_s, u"Numero"_s, u"4500"_s,
                            3, u"Pedido"_s, u"Planta"_s, u"Norte"_s}
            << comun + u"\t\t\t\t\t<Numero>4500</Numero>\r\n\t\t\t\t\t<Fecha>2013-05-01</Fecha>\r\n"
                       u"\t\t\t\t\t<Planta>Norte</Planta>\r\n"_s + cierre;
        // The second row names Otro, but its field still goes under Pedido, the first row's name.
        // "Ñ&<" is escaped once to "ñ&amp;&lt;", and a null value gives an empty element.
        QTest::addRow("%s:solo el primer nombre", m.constData())
            << QVariantList{1, u"Pedido"_s, u"Numero"_s, u"Ñ&<"_s, 2, u"Otro"_s, u"Vacio"_s, QVariant()}
            << comun + u"\t\t\t\t\t<Numero>ñ&amp;&lt;</Numero>\r\n\t\t\t\t\t<Vacio></Vacio>\r\n"_s + cierre;
        // A field name containing a blank cannot be an element name, so the write is refused.
        QTest::addRow("%s:campo con un blanco", m.constData())
            << QVariantList{1, u"Pedido"_s, u"Planta Norte"_s, u"1"_s} << QString();
    }
}

// The discount note's addenda: the first row's name around every field in
// PARTIDA order, each escaped once; a name no element can carry is refused.
void tst_Cfdi32::addenda()
{
    QFETCH(QVariantList, filas);
    QFETCH(QString, bloque);
    Datos32 x;
    x.clase = Clase::NotaDescuento;
    Documento d = DeClase(x.clase);
    QVERIFY(Guardar(x, d));
    QByteArray cadena;
    QVERIFY(Sellar(d, Xslt(u"3.2"_s), cadena));
    // filas is flat, with four values per row. The condition i + 3 < size stops before an
    // incomplete tail; e.g. twelve values give rows at 0, 4 and 8.
    for (qsizetype i = 0; i + 3 < filas.size(); i += 4)
        QVERIFY(Ejecutar(u"INSERT INTO ADDENDA (SERIE, FOLIO, PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO) "
                         u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                         {d.serie, d.folio, filas.at(i), filas.at(i + 1), filas.at(i + 2), filas.at(i + 3)}));
    QString ruta;
    ErrorBD error;
    // The discount-note writer is called directly, without the browser's routing.
    const bool escrito = Mod_ArchivoXML_33::GenerarXMLNotaDescuento32(d.serie, d.folio, QString(), &ruta, &error);
    if (bloque.isEmpty()) {
        QVERIFY(!escrito);
        QCOMPARE(error.descripcion(), u"el campo de la addenda \"Planta Norte\" no puede ser nombre de un elemento XML"_s);
        return;
    }
    QVERIFY2(escrito, qPrintable(error.descripcion()));
    const QString texto = FabricaCfdi33::Texto(FabricaTimbres::LeerArchivo(ruta));
    // The block must follow the taxes immediately and close the document, keeping the blank before
    // CRLF on the two Addenda lines.
    QVERIFY2(texto.contains(u"\t</cfdi:Impuestos>\r\n"_s + bloque + u"</cfdi:Comprobante>\r\n"_s), qPrintable(texto));
    const QString fallo = FalloHerramientas(ruta, u"3.2"_s, QString::fromUtf8(cadena), m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // Whole, the schema's strict wildcard refuses the addenda's own element,
    // which is why the tools judge the file less its addenda.
    QByteArray salida, errores;
    QVERIFY(FabricaTimbres::Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, Esquema(u"3.2"_s), ruta}, &salida,
                                        &errores) != 0);
    QVERIFY2(errores.contains("strict wildcard"), errores.constData());
}

KANTELO_PRUEBA(tst_Cfdi32)
#include "tst_Cfdi32.moc"
