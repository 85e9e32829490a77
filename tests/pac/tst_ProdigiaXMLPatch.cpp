/*
 * Tests the two entry points of ProdigiaXMLPatch. AjustarNamespacesXML takes CFDI text and moves
 * each complement's namespace declaration and schema location up to the root. AjustarArchivoXML
 * rewrites a file in place with one XML declaration, CRLF line ends and two blanks per level.
 * String results are compared in canonical form through xmllint, so attribute and namespace order
 * cannot fail a row, while file results are compared byte for byte. The payment case checks that
 * the authority's original string is the same before and after the rewrite and that the result
 * passes schema validation. Broken input must come back unchanged.
 */
#include "ArchivosSat.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "RutasFuentes.h"

#include "pac/ProdigiaXMLPatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace T = FabricaTimbres;

namespace {

// The xsi declaration that every root in the namespace rows carries, so inputs and expected
// outputs repeat it with identical text.
const QString Xsi = u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_s;

// The canonical form (attributes in a fixed order), so that a comparison
// does not depend on the order a library writes attributes in.
QByteArray Canonico(const QString &texto, const QString &carpeta)
{
    const QString ruta = carpeta + u"/c14n.xml"_s;
    QByteArray salida;
    // Every call writes to the same file name in the folder, so each result must be used before
    // the next call. An empty result stands for a failed write or a document xmllint rejects,
    // which is why the expected form is checked for emptiness before it is compared.
    if (!T::EscribirArchivo(ruta, texto.toUtf8()) || T::Herramienta(u"xmllint"_s, {u"--c14n"_s, ruta}, &salida) != 0)
        return {};
    return salida;
}

// A payment CFDI 3.3 fixture kept under the test sources; it is copied before use, never rewritten
// where it lies.
QString DatosPago10()
{
    return RutasFuentes::Pruebas() + u"/pac/datos/pago10-cfdi33.xml"_s;
}

} // namespace

class tst_ProdigiaXMLPatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cases read the authority's published files.
    void initTestCase() { USAR_ARCHIVOS_SAT(); }
    // Each _data function adds rows, and QTest runs the matching slot once per row, fetching its
    // columns with QFETCH.
    void espaciosDeNombres_data();
    void espaciosDeNombres();
    void indentacion_data();
    void indentacion();
    void pago10Cfdi33();
    void archivoQueNoCarga();
};

void tst_ProdigiaXMLPatch::espaciosDeNombres_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("salida"); // compared in canonical form
    QTest::addColumn<QString>("error");
    // The root opening tag, declaring only cfdi with its own location pair; rows append their body
    // to it.
    const QString raiz = u"<cfdi:Comprobante xmlns:cfdi=\"urn:c\" "_s + Xsi + u" xsi:schemaLocation=\"urn:c c.xsd\">"_s;
    // With no complement nothing moves, so output equals input.
    QTest::newRow("sin complementos")
        << raiz + u"<cfdi:Emisor Rfc=\"X\"/></cfdi:Comprobante>"_s
        << raiz + u"<cfdi:Emisor Rfc=\"X\"/></cfdi:Comprobante>"_s << QString();
    // The pago10 declaration leaves Pagos for the root, and Pagos' location pair is appended after
    // the root's pair. The child keeps no xsi:schemaLocation of its own.
    QTest::newRow("pago10")
        << raiz + u"<cfdi:Complemento><pago10:Pagos xmlns:pago10=\"urn:p\" xsi:schemaLocation=\"urn:p p.xsd\" "
                  "Version=\"1.0\"/></cfdi:Complemento></cfdi:Comprobante>"_s
        << u"<cfdi:Comprobante xmlns:cfdi=\"urn:c\" xmlns:pago10=\"urn:p\" "_s + Xsi +
               u" xsi:schemaLocation=\"urn:c c.xsd urn:p p.xsd\"><cfdi:Complemento><pago10:Pagos Version=\"1.0\"/>"
               "</cfdi:Complemento></cfdi:Comprobante>"_s
        << QString();
    // The table's order, not the document's: pago10 before implocal.
    QTest::newRow("dos complementos en el orden de la tabla")
        << raiz + u"<cfdi:Complemento><implocal:ImpuestosLocales xmlns:implocal=\"urn:i\" xsi:schemaLocation=\"urn:i i.xsd\"/>"
                  "<pago10:Pagos xmlns:pago10=\"urn:p\" xsi:schemaLocation=\"urn:p p.xsd\"/></cfdi:Complemento>"
                  "</cfdi:Comprobante>"_s
        << u"<cfdi:Comprobante xmlns:cfdi=\"urn:c\" xmlns:implocal=\"urn:i\" xmlns:pago10=\"urn:p\" "_s + Xsi +
               u" xsi:schemaLocation=\"urn:c c.xsd urn:p p.xsd urn:i i.xsd\"><cfdi:Complemento><implocal:ImpuestosLocales/>"
               "<pago10:Pagos/></cfdi:Complemento></cfdi:Comprobante>"_s
        << QString();
    // A complement with a declaration but no location: only the xmlns moves, and the root's
    // location list stays as it was.
    QTest::newRow("sólo la declaración")
        << raiz + u"<cfdi:Complemento><ine:INE xmlns:ine=\"urn:n\"/></cfdi:Complemento></cfdi:Comprobante>"_s
        << u"<cfdi:Comprobante xmlns:cfdi=\"urn:c\" xmlns:ine=\"urn:n\" "_s + Xsi +
               u" xsi:schemaLocation=\"urn:c c.xsd\"><cfdi:Complemento><ine:INE/></cfdi:Complemento></cfdi:Comprobante>"_s
        << QString();
    // Complements under cfdi:ComplementoConcepto are handled too, even when the document has no
    // cfdi:Complemento at all.
    QTest::newRow("iedu en un concepto sin complemento")
        << raiz + u"<cfdi:Conceptos><cfdi:Concepto><cfdi:ComplementoConcepto><iedu:instEducativas xmlns:iedu=\"urn:e\" "
                  "xsi:schemaLocation=\"urn:e e.xsd\" CURP=\"X\"/></cfdi:ComplementoConcepto></cfdi:Concepto>"
                  "</cfdi:Conceptos></cfdi:Comprobante>"_s
        << u"<cfdi:Comprobante xmlns:cfdi=\"urn:c\" xmlns:iedu=\"urn:e\" "_s + Xsi +
               u" xsi:schemaLocation=\"urn:c c.xsd urn:e e.xsd\"><cfdi:Conceptos><cfdi:Concepto><cfdi:ComplementoConcepto>"
               "<iedu:instEducativas CURP=\"X\"/></cfdi:ComplementoConcepto></cfdi:Concepto></cfdi:Conceptos>"
               "</cfdi:Comprobante>"_s
        << QString();
    // The same element under cfdi:Addenda is left where it is, declaration included.
    QTest::newRow("complemento fuera de cfdi:Complemento")
        << raiz + u"<cfdi:Addenda><pago10:Pagos xmlns:pago10=\"urn:p\"/></cfdi:Addenda></cfdi:Comprobante>"_s
        << raiz + u"<cfdi:Addenda><pago10:Pagos xmlns:pago10=\"urn:p\"/></cfdi:Addenda></cfdi:Comprobante>"_s
        << QString();
    const QString sinUbicacion = u"<cfdi:Comprobante xmlns:cfdi=\"urn:c\" "_s + Xsi +
                                 u"><cfdi:Complemento><pago10:Pagos xmlns:pago10=\"urn:p\" xsi:schemaLocation=\"urn:p p.xsd\"/>"
                                 "</cfdi:Complemento></cfdi:Comprobante>"_s;
    // A root without xsi:schemaLocation cannot receive the location. The call reports this message
    // naming the complement and leaves the text as it was.
    QTest::newRow("raíz sin xsi:schemaLocation")
        << sinUbicacion << sinUbicacion
        << u"La raíz del CFDI no tiene xsi:schemaLocation para el complemento pago10:Pagos"_s;
}

// The complements' declarations end up on the root, their locations
// appended in the table's order; a second pass changes nothing more.
void tst_ProdigiaXMLPatch::espaciosDeNombres()
{
    QFETCH(QString, entrada);
    QFETCH(QString, salida);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QString motivo;
    // motivo receives the failure reason and stays empty on success.
    const QString ajustado = ProdigiaXMLPatch::AjustarNamespacesXML(entrada, &motivo);
    QCOMPARE(motivo, error);
    // On failure the exact input string must come back, not merely an equivalent document.
    if (!error.isEmpty())
        QCOMPARE(ajustado, entrada);
    const QByteArray esperado = Canonico(salida, dir.path());
    QVERIFY(!esperado.isEmpty());
    QCOMPARE(Canonico(ajustado, dir.path()), esperado);
    // A second pass, without the reason pointer, must give the same canonical form: already moved
    // locations are not appended twice.
    QCOMPARE(Canonico(ProdigiaXMLPatch::AjustarNamespacesXML(ajustado), dir.path()), esperado);
}

void tst_ProdigiaXMLPatch::indentacion_data()
{
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QByteArray>("salida");
    // Expected file: a single-quoted declaration, CRLF after every line including the last, and
    // two blanks per nesting level.
    const QByteArray seis = "<?xml version='1.0' encoding='UTF-8'?>\r\n<a>\r\n  <b>t</b>\r\n  <c>\r\n    <d>t</d>\r\n"
                            "  </c>\r\n</a>\r\n";
    QTest::newRow("seis líneas") << QByteArray("<a><b>t</b><c><d>t</d></c></a>") << seis;
    // The input's own declaration, tabs, single blanks and LF line ends are all discarded; the
    // result is byte-identical to the first row.
    QTest::newRow("con declaración y blancos propios")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n\t<b>t</b>\n <c> <d>t</d>\n</c></a>\n")
        << seis;
    // Empty elements stay self-closing on a line of their own.
    QTest::newRow("elemento vacío en una línea")
        << QByteArray("<a><b/><c><d/></c></a>")
        << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\r\n<a>\r\n  <b/>\r\n  <c>\r\n    <d/>\r\n  </c>\r\n</a>\r\n");
    // A root whose only content is text stays on one line with its text.
    QTest::newRow("raíz con sólo texto") << QByteArray("<a>t</a>")
                                        << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\r\n<a>t</a>\r\n");
}

// The file rewritten with one declaration and two blanks a level.
void tst_ProdigiaXMLPatch::indentacion()
{
    QFETCH(QByteArray, entrada);
    QFETCH(QByteArray, salida);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"x.xml"_s);
    QVERIFY(T::EscribirArchivo(ruta, entrada));
    QString error;
    // QVERIFY2 prints the reason the call gave if it fails.
    QVERIFY2(ProdigiaXMLPatch::AjustarArchivoXML(ruta, &error), qPrintable(error));
    QCOMPARE(T::LeerArchivo(ruta), salida);
}

// A payment CFDI 3.3 rewritten keeps its original string and stays valid.
void tst_ProdigiaXMLPatch::pago10Cfdi33()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"P7.xml"_s);
    // Works on a copy in the temporary folder, so the in-place rewrite leaves the fixture
    // untouched.
    QVERIFY(QFile::copy(DatosPago10(), ruta));
    const QStringList cadena = {T::RutaSat(u"cfd/3/cadenaoriginal_3_3/cadenaoriginal_3_3.xslt"_s), ruta};
    QByteArray antes, despues, errores;
    // xsltproc applies the authority's original-string stylesheet. The prefix check confirms the
    // stylesheet ran on the expected document before the rewrite.
    QCOMPARE(T::Herramienta(u"xsltproc"_s, cadena, &antes), 0);
    QVERIFY(antes.startsWith("||3.3|P|7|"));
    QVERIFY(ProdigiaXMLPatch::AjustarArchivoXML(ruta));
    const QByteArray bytes = T::LeerArchivo(ruta);
    QVERIFY(bytes.startsWith("<?xml version='1.0' encoding='UTF-8'?>\r\n<cfdi:Comprobante "));
    // Exactly one declaration: the file's own is replaced, not kept next to the new one.
    QCOMPARE(bytes.count("<?xml"), 1);
    // Pagos sits at four blanks and its first Pago child at six, two blanks per level.
    QVERIFY(bytes.contains("\r\n    <pago10:Pagos Version=\"1.0\">\r\n      <pago10:Pago "));
    QCOMPARE(T::Herramienta(u"xsltproc"_s, cadena, &despues), 0);
    // An unchanged original string shows that the rewrite altered nothing the stylesheet reads.
    QCOMPARE(despues, antes);
    // Schema validation through xmllint; its standard error is collected in errores and printed if
    // validation fails.
    QVERIFY2(T::Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, T::RutaSat(u"cfdi33-completo.xsd"_s), ruta},
                            nullptr, &errores) == 0,
             errores.constData());
    // The root's location list now ends with the Pagos pair after the CFDI pair, so the pair moved
    // from Pagos to the root.
    QVERIFY(bytes.contains(
        "http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv33.xsd http://www.sat.gob.mx/Pagos "
        "http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos10.xsd\""));
}

void tst_ProdigiaXMLPatch::archivoQueNoCarga()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"roto.xml"_s);
    // Malformed input: b is never closed.
    QVERIFY(T::EscribirArchivo(ruta, "<a><b></a>"));
    // A file that does not parse makes the call return false and leaves the bytes on disk exactly
    // as written.
    QVERIFY(!ProdigiaXMLPatch::AjustarArchivoXML(ruta));
    QCOMPARE(T::LeerArchivo(ruta), QByteArray("<a><b></a>"));
    // Text that is not XML is returned as given; the reason pointer is optional.
    QCOMPARE(ProdigiaXMLPatch::AjustarNamespacesXML(u"no es XML"_s), u"no es XML"_s);
}

KANTELO_PRUEBA(tst_ProdigiaXMLPatch)
#include "tst_ProdigiaXMLPatch.moc"
