/*
 * Tests sending a cancellation request through EnviarCancelacion to a local test server,
 * ServidorFalso, started once for the whole run. initTestCase also makes a self-signed key and
 * certificate with openssl, used later to sign acknowledgements. For each engine row, init builds
 * the fixture, sets the credit invoice's UUID and the service account, and writes the request file
 * with GenerarXMLCancelacion. Each test queues SOAP answers built by Respuesta around an Acuse and
 * calls Cancelar. It then checks the stored code and acknowledgement, the messages shown,
 * ModPAC::MensajePAC and whether the request file is still there.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "FabricaTimbres.h"
#include "FallaPrueba.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "VentanaErrores.h"

#include "cancel/ModCancelacion_Ateb.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/ModPAC.h"
#include "pki/XML_MakeSig.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModCancelacion_Ateb;
using Mensajes::Icono;

namespace {

// The UUID given to the credit invoice in init, and the one each acknowledgement names.
const QString Uuid = u"6F1C2A6E-0000-4000-8000-000000000128"_s;
// The credit invoice, folio 128 in the fixture. The request and acknowledgement files are named
// after series A and this folio, as in CancelXMLA128.xml.
constexpr qint32 Folio = FabricaCancelacion::Credito;

// An acknowledgement as the authority writes it, its lines ending in LF.
QString Acuse(const QString &estatus)
{
    // The note holds an apostrophe and "Ñ", and every line ends in LF. estatus compares the
    // written file with these exact bytes, so any re-encoding or line-end change fails it.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Acuse xmlns=\"http://cancelacfd.sat.gob.mx\" "
           u"Fecha=\"2026-12-16T10:00:00\" RfcEmisor=\"EKU9003173C9\">\n  <Folios>\n    <UUID>"_s +
           Uuid + u"</UUID>\n    <EstatusUUID>"_s + estatus + u"</EstatusUUID>\n  </Folios>\n  <Nota>O'NEIL AÑO</Nota>\n"
                                                         u"</Acuse>\n"_s;
}

// ATEB's answer; a null field is left out.
QByteArray Respuesta(const QString &codigoError, const QString &mensaje, const QString &acuse)
{
    QString campos;
    // A null value leaves its element out, while an empty string still writes an empty element.
    // toHtmlEscaped makes the acknowledgement travel as escaped text inside XmlAcuseSAT.
    const auto campo = [&](const QString &nombre, const QString &valor) {
        if (!valor.isNull())
            campos += u'<' + nombre + u'>' + valor.toHtmlEscaped() + u"</"_s + nombre + u'>';
    };
    campo(u"CodigoError"_s, codigoError);
    campo(u"Mensaje"_s, mensaje);
    campo(u"XmlAcuseSAT"_s, acuse);
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            u"xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><CancelaCFDIsResponse "
            u"xmlns=\"https://127.0.0.1/cancelaservices\"><CancelaCFDIsResult>"_s +
            campos + u"</CancelaCFDIsResult></CancelaCFDIsResponse></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

QStringList Guardado()
{
    // Gives the stored code first and the stored acknowledgement second, as estatus compares them.
    return FabricaCancelacion::CodigoYAcuse(u"A"_s, Folio);
}

} // namespace

class tst_CancelacionAteb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void desescapar_data();
    void desescapar();
    void enviado_data() { AgregarMotores(); }
    void enviado();
    void estatus_data();
    void estatus();
    void rechazo_data() { AgregarMotores(); }
    void rechazo();
    void acuseFirmado_data() { AgregarMotores(); }
    void acuseFirmado();
    void carpetaNoEscribible_data() { AgregarMotores(); }
    void carpetaNoEscribible();
    void nadaSeEnvia_data();
    void nadaSeEnvia();
    void reintentos_data();
    void reintentos();
    void falloLocalNoReenvia_data() { AgregarMotores(); }
    void falloLocalNoReenvia();

private:
    bool Cancelar();
    QString Solicitud() const { return m_salida->filePath(u"CancelXMLA128.xml"_s); }

    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    ServidorFalso m_ateb;
    QTemporaryDir m_llaves; // the authority's key, for acknowledgements it signs
};

void tst_CancelacionAteb::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
    QVERIFY(m_ateb.Iniciar());
    QVERIFY(m_llaves.isValid());
    // Makes an unencrypted RSA 2048 key (-nodes) and a self-signed certificate valid for two days.
    // acuseFirmado signs acknowledgements with them.
    QCOMPARE(FabricaTimbres::Herramienta(u"openssl"_s,
                                         {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                          u"-keyout"_s, m_llaves.filePath(u"k.pem"_s), u"-out"_s,
                                          m_llaves.filePath(u"c.pem"_s), u"-subj"_s, u"/CN=SAT"_s, u"-days"_s,
                                          u"2"_s}),
             0);
}

void tst_CancelacionAteb::init()
{
    // desescapar rows carry no engine prefix, so they run without a database or request file.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return;
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    // The request has to carry this UUID, so it is set before the request file is generated.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'A' AND FOLIO = ?"_s, {Uuid, Folio}));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET USUARIOPAC = 'usuario', PASSWORDPAC = 'clave'"_s));
    ErrorBD error;
    // Writes the signed request CancelXMLA128.xml into the output folder. Every test sends this
    // file.
    QVERIFY2(XML_MakeSig::GenerarXMLCancelacion(u"A"_s, Folio, u"FACTURAS"_s, &error),
             qPrintable(error.descripcion()));
    QVERIFY(QFile::exists(Solicitud()));
    PausaCancelacionAteb().guardar(0);
    // A marker, so a test can tell whether the call replaced MensajePAC or left it alone.
    ModPAC::MensajePAC = u"de antes"_s;
}

void tst_CancelacionAteb::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

bool tst_CancelacionAteb::Cancelar()
{
    // Sends the request to the test server's path with this SOAP action. The tests inspect both on
    // the server's side.
    return EnviarCancelacion(Solicitud(), u"A"_s, Folio, u"urn:CancelaCFDIs"_s,
                             m_ateb.Direccion() + u"/cancelaservices/cancelacfdi.asmx"_s);
}

void tst_CancelacionAteb::desescapar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("las cinco") << u"&lt;a b=&quot;1&quot; c=&apos;2&apos;&gt;&amp;"_s << u"<a b=\"1\" c='2'>&"_s;
    // A doubly escaped entity is decoded all the way: "&amp;lt;" becomes "<", not "&lt;".
    QTest::newRow("codificada dos veces") << u"&amp;lt;"_s << u"<"_s;
}

void tst_CancelacionAteb::desescapar()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(DesescaparXML(texto), esperado);
}

// What ATEB receives: its account, its namespace and the signed request,
// which the authority's tool still verifies once decoded.
void tst_CancelacionAteb::enviado()
{
    // An issuer whose RFC carries "Ñ": the signed request keeps it.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = 'ÑAÑ950101AA1'"_s));
    // The RFC changed after init wrote the request, so it is written again to carry "Ñ".
    ErrorBD error;
    QVERIFY2(XML_MakeSig::GenerarXMLCancelacion(u"A"_s, Folio, u"FACTURAS"_s, &error),
             qPrintable(error.descripcion()));
    m_ateb.ResponderXml(200, Respuesta(u""_s, u""_s, Acuse(u"201"_s)));
    const QByteArray archivo = FabricaTimbres::LeerArchivo(Solicitud());
    // Counting first means only this call's requests are checked, whatever earlier tests left.
    const qsizetype antes = m_ateb.Peticiones().size();
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    QCOMPARE(m_ateb.Peticiones().size(), antes + 1);
    const ServidorFalso::Peticion &p = m_ateb.Peticiones().last();
    QCOMPARE(p.ruta, QByteArray("/cancelaservices/cancelacfdi.asmx"));
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray("urn:CancelaCFDIs"));
    QDomDocument d;
    // Parsed with namespaces on, so namespaceURI below reports the service namespace and not an
    // empty one.
    QVERIFY(d.setContent(p.cuerpo, true));
    const QDomElement sobre = d.documentElement();
    const QDomElement cabecera =
        sobre.firstChildElement(u"Header"_s).firstChildElement(u"AuthenticationHeader"_s);
    QCOMPARE(cabecera.namespaceURI(), u"https://127.0.0.1/cancelaservices"_s);
    QCOMPARE(cabecera.firstChildElement(u"UserName"_s).text(), u"usuario"_s);
    QCOMPARE(cabecera.firstChildElement(u"Password"_s).text(), u"clave"_s);
    const QDomElement cancela = sobre.firstChildElement(u"Body"_s).firstChildElement(u"CancelaCFDIs"_s);
    QCOMPARE(cancela.namespaceURI(), u"https://127.0.0.1/cancelaservices"_s);
    // xmlBytes is the request in base64. The decoded bytes must have no UTF-8 byte order mark and
    // no line breaks, and must equal what BytesSolicitud makes from the file.
    const QByteArray bytes = QByteArray::fromBase64(cancela.firstChildElement(u"xmlBytes"_s).text().toLatin1());
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.contains('\n') && !bytes.contains('\r'));
    QCOMPARE(bytes, BytesSolicitud(archivo));
    QVERIFY(QString::fromUtf8(bytes).contains(u"ÑAÑ950101AA1"_s));
    const QString recibido = m_salida->filePath(u"recibido.xml"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(recibido, bytes));
    QByteArray salida, errores;
    // --insecure verifies the signature without checking the certificate chain, so the test's
    // self-made certificate is enough.
    QVERIFY2(FabricaTimbres::Herramienta(u"xmlsec1"_s, {u"--verify"_s, u"--insecure"_s, recibido}, &salida,
                                         &errores) == 0,
             errores.constData());
    // Handled: the request file goes.
    QVERIFY(!QFile::exists(Solicitud()));
}

void tst_CancelacionAteb::estatus_data()
{
    QTest::addColumn<QString>("estatus");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("conAcuse");
    QTest::addColumn<QString>("visto");
    const QString soporte =
        u"ZORVATFAC | Error al procesar la cancelacion, consulte soporte tecnico Zorvat: Detalles: "_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        // Status 201 stores code 211 along with the acknowledgement. " 202 " still counts as 202
        // despite its spaces. 203 and 205 store only the code. An unknown status such as 300 keeps
        // the earlier code "antes" and shows the support text.
        QTest::newRow(NombreFila(m, "201: en proceso")) << u"201"_s << u"211"_s << true
                                                       << u"Kantelo | El Documento Electronico ha sido Cancelalado"_s;
        QTest::newRow(NombreFila(m, "202")) << u" 202 "_s << u"202"_s << true
                                           << u"Kantelo | El UUID ha sido Previamente Cancelado"_s;
        QTest::newRow(NombreFila(m, "203")) << u"203"_s << u"203"_s << false
                                           << u"Kantelo | UUID No aplicable para cancelación"_s;
        QTest::newRow(NombreFila(m, "205")) << u"205"_s << u"205"_s << false << u"Kantelo | UUID No existe"_s;
        QTest::newRow(NombreFila(m, "otro")) << u"300"_s << u"antes"_s << false << soporte;
    }
}

// The authority's status in the acknowledgement decides the code; the
// acknowledgement is kept and written as received.
void tst_CancelacionAteb::estatus()
{
    QFETCH(QString, estatus);
    QFETCH(QString, codigo);
    QFETCH(bool, conAcuse);
    QFETCH(QString, visto);
    // Starting from "antes" and "previo" shows which rows overwrite the code and the
    // acknowledgement, and which leave them.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = 'antes', ACUSECANCELACION = 'previo' "
                     u"WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {Folio}));
    const QString acuse = Acuse(estatus);
    const QByteArray respuesta = Respuesta(u""_s, u""_s, acuse);
    m_ateb.ResponderXml(200, respuesta);
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    const QString archivo = m_salida->filePath(u"CancelXMLAcuseA128.xml"_s);
    QCOMPARE(Guardado(), (QStringList{codigo, conAcuse ? acuse : u"previo"_s}));
    QCOMPARE(QFile::exists(archivo), conAcuse);
    if (conAcuse)
        QCOMPARE(FabricaTimbres::LeerArchivo(archivo), acuse.toUtf8());
    QString esperado = visto;
    // For an unknown status the critical message ends with the whole raw answer from the server.
    if (visto.startsWith(u"ZORVATFAC"_s))
        esperado += QString::fromUtf8(respuesta);
    QCOMPARE(Vistos(mensajes, visto.startsWith(u"ZORVATFAC"_s) ? Icono::Critico : Icono::Ninguno),
             QStringList{esperado});
    QVERIFY(!QFile::exists(Solicitud()));
}

// A rejection: its message before the update, the code and the decoded
// answer stored, the request file gone.
void tst_CancelacionAteb::rechazo()
{
    // With a null acknowledgement, XmlAcuseSAT is left out. The "&" travels escaped, and both the
    // message and the stored answer must show it decoded.
    m_ateb.ResponderXml(200, Respuesta(u"305"_s, u"El certificado no es válido & caducó"_s, QString()));
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    QCOMPARE(Vistos(mensajes, Icono::Critico),
             QStringList{u"ZORVATFAC | Error al Procesar la Cancelacion: Detalles: 305 Mensaje: El certificado no es "
                         u"válido & caducó"_s});
    const QStringList guardado = Guardado();
    QCOMPARE(guardado.value(0), u"305"_s);
    QVERIFY(guardado.value(1).contains(u"<Mensaje>El certificado no es válido & caducó</Mensaje>"_s));
    // A rejection replaces the marker in MensajePAC with TextoSinDatosTimbre.
    QCOMPARE(ModPAC::MensajePAC, TextoSinDatosTimbre);
    QVERIFY(!QFile::exists(Solicitud()));
}

// The authority's signed acknowledgement, line feeds inside, still verifies
// from the column and from the file.
void tst_CancelacionAteb::acuseFirmado()
{
    QString plantilla = Acuse(u"201"_s);
    // Puts an empty enveloped Signature before the closing tag. xmlsec1 then fills in its digest,
    // value and certificate with the key and certificate made in initTestCase. The line feeds are
    // part of what is signed, so the column and the file must keep them unchanged to verify.
    plantilla.replace(
        u"</Acuse>"_s,
        u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        u"Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        u"Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/><Reference URI=\"\"><Transforms>"
        u"<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms>"
        u"<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference>"
        u"</SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>\n</Acuse>"_s);
    const QString rutaPlantilla = m_salida->filePath(u"plantilla.xml"_s);
    const QString rutaFirmado = m_salida->filePath(u"firmado.xml"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(rutaPlantilla, plantilla.toUtf8()));
    QByteArray errores;
    QVERIFY2(FabricaTimbres::Herramienta(u"xmlsec1"_s,
                                         {u"--sign"_s, u"--privkey-pem"_s,
                                          m_llaves.filePath(u"k.pem"_s) + u","_s + m_llaves.filePath(u"c.pem"_s),
                                          u"--output"_s, rutaFirmado, rutaPlantilla},
                                         nullptr, &errores) == 0,
             errores.constData());
    const QString firmado = QString::fromUtf8(FabricaTimbres::LeerArchivo(rutaFirmado));
    QVERIFY(firmado.contains(u'\n'));
    m_ateb.ResponderXml(200, Respuesta(u""_s, u""_s, firmado));
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    const QString columna = m_salida->filePath(u"columna.xml"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(columna, Guardado().value(1).toUtf8()));
    for (const QString &ruta : {columna, m_salida->filePath(u"CancelXMLAcuseA128.xml"_s)})
        QVERIFY2(FabricaTimbres::Herramienta(u"xmlsec1"_s, {u"--verify"_s, u"--insecure"_s, ruta}, nullptr,
                                             &errores) == 0,
                 qPrintable(ruta + u": "_s + QString::fromUtf8(errores)));
}

// An acknowledgement that cannot be written: the code stays, no success.
void tst_CancelacionAteb::carpetaNoEscribible()
{
    // Points the acknowledgement folder at one that does not exist. Writing fails, yet Cancelar
    // still succeeds and code 211 is stored.
    XML_MakeSig::CarpetaAcuseCancelacion = m_salida->filePath(u"no-existe/"_s);
    m_ateb.ResponderXml(200, Respuesta(u""_s, u""_s, Acuse(u"201"_s)));
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    QCOMPARE(Vistos(mensajes, Icono::Critico),
             QStringList{u"Kantelo | Fallo la Creacion del Archivo de Acuse de Cancelacion"_s});
    QCOMPARE(Guardado().value(0), u"211"_s);
}

void tst_CancelacionAteb::nadaSeEnvia_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("mensajePac");
    for (const QString &m : BaseDePrueba::Motores()) {
        // A plain http address is refused before anything is sent, and MensajePAC names it. A null
        // user or password gives TextoSinCuenta. In those two rows the test server's address is
        // used, so only the missing account stops the call.
        QTest::newRow(NombreFila(m, "http sin cifrar"))
            << u"http://ateb.example/cancelaservices/cancelacfdi.asmx"_s << QString()
            << u"La dirección del servicio debe usar https: http://ateb.example/cancelaservices/cancelacfdi.asmx"_s;
        QTest::newRow(NombreFila(m, "sin usuario")) << QString() << u"UPDATE VARSIS SET USUARIOPAC = NULL"_s
                                                    << TextoSinCuenta;
        QTest::newRow(NombreFila(m, "sin contraseña")) << QString() << u"UPDATE VARSIS SET PASSWORDPAC = NULL"_s
                                                       << TextoSinCuenta;
    }
}

// Nothing is sent, nothing stored, the request file stays.
void tst_CancelacionAteb::nadaSeEnvia()
{
    QFETCH(QString, url);
    QFETCH(QString, antes);
    QFETCH(QString, mensajePac);
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    const qsizetype enviadas = m_ateb.Peticiones().size();
    MensajesGrabadora mensajes;
    QVERIFY(!EnviarCancelacion(Solicitud(), u"A"_s, Folio, u"urn:CancelaCFDIs"_s,
                               url.isEmpty() ? m_ateb.Direccion() + u"/c.asmx"_s : url));
    QCOMPARE(m_ateb.Peticiones().size(), enviadas);
    QCOMPARE(ModPAC::MensajePAC, mensajePac);
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(QFile::exists(Solicitud()));
}

void tst_CancelacionAteb::reintentos_data()
{
    QTest::addColumn<QString>("servidor"); // "cerrado", "colgado" (reads and closes) or "xml"
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("mensajePac");
    for (const QString &m : BaseDePrueba::Motores()) {
        // "cerrado" sends to an address nobody listens on, so the server never counts those
        // attempts. "colgado" makes the server read each request and close the connection.
        QTest::newRow(NombreFila(m, "nadie contesta"))
            << u"cerrado"_s << QByteArray() << u"Sin conexión a internet"_s;
        QTest::newRow(NombreFila(m, "cierra tras leer"))
            << u"colgado"_s << QByteArray() << u"Sin conexión a internet"_s;
        QTest::newRow(NombreFila(m, "texto que no es XML"))
            << u"xml"_s << QByteArray("Servicio no disponible")
            << u"La respuesta de ATEB no trae el resultado de la cancelación: Servicio no disponible"_s;
        QTest::newRow(NombreFila(m, "acuse sin estatus"))
            << u"xml"_s << Respuesta(u""_s, u""_s, u"<Acuse><Folios/></Acuse>"_s) << QString();
    }
}

// A failed exchange goes again, three times at most, each reaching the
// service once; then False, the request file kept, the reason in MensajePAC.
void tst_CancelacionAteb::reintentos()
{
    QFETCH(QString, servidor);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, mensajePac);
    const bool cerrada = servidor == u"cerrado"_s;
    const qsizetype antes = m_ateb.Peticiones().size();
    // One answer is queued for each of the three attempts, so every attempt finds the same body.
    for (int i = 0; i < 3 && servidor == u"xml"_s; ++i)
        m_ateb.ResponderXml(200, cuerpo);
    if (servidor == u"colgado"_s)
        m_ateb.Colgar();
    MensajesGrabadora mensajes;
    QVERIFY(!EnviarCancelacion(Solicitud(), u"A"_s, Folio, u"urn:CancelaCFDIs"_s,
                               cerrada ? ServidorFalso::DireccionCerrada(u"/c.asmx"_s)
                                       : m_ateb.Direccion() + u"/c.asmx"_s));
    // Attempts to the closed address never reach the server, so its count is checked only in the
    // other rows.
    if (!cerrada)
        QCOMPARE(m_ateb.Peticiones().size(), antes + IntentosCancelacionAteb);
    if (!mensajePac.isNull())
        QCOMPARE(ModPAC::MensajePAC, mensajePac);
    else
        QVERIFY(ModPAC::MensajePAC.startsWith(u"La respuesta de ATEB no trae"_s));
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(QFile::exists(Solicitud()));
    // After a failed exchange the code column is still empty: nothing was stored.
    QCOMPARE(Guardado().value(0), QString());
}

// An answer already read is not sent again because the local update
// failed: the failure is told once.
void tst_CancelacionAteb::falloLocalNoReenvia()
{
    // Makes the update of DATOSELECTRONICA fail after the answer has been read. The test expects
    // one request, one error window, the status message shown first, and the request file removed.
    QVERIFY(FallarEnTabla(u"DATOSELECTRONICA"_s, u"UPDATE"_s));
    m_ateb.ResponderXml(200, Respuesta(u""_s, u""_s, Acuse(u"205"_s)));
    const qsizetype antes = m_ateb.Peticiones().size();
    MensajesGrabadora mensajes;
    CierreVentanaErrores ventana;
    QVERIFY(Cancelar());
    QCOMPARE(m_ateb.Peticiones().size(), antes + 1);
    QCOMPARE(ventana.veces, 1);
    QCOMPARE(mensajes.textos().first(), u"UUID No existe"_s);
    QVERIFY(!QFile::exists(Solicitud()));
}

KANTELO_PRUEBA(tst_CancelacionAteb)
#include "tst_CancelacionAteb.moc"
