/*
 * Drives ModValidaAltaAteb's client-registration call against a local ServidorFalso. It checks how
 * each HTTP status and SOAP body maps to the boolean result and to ErrorAltaAteb, and what request
 * goes out. It also checks how the call treats a missing address, a blank user or a plain-http
 * address, where the reseller account comes from, and how CodificarUTF8 spreads text into one
 * character per UTF-8 byte. init points the address setting at the fake server and seeds the
 * taxpayer globals and stale outcome texts. cleanup checks that the stamping outcomes were
 * untouched, then drops both settings groups and the server.
 */
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModStringConverter.h"
#include "core/db/Conexion.h"
#include "core/net/RutaXml.h"
#include "pac/ModPAC.h"
#include "pac/ModValidaAltaAteb.h"
#include "pac/Mod_MultiPac.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The data rows show that this exact fault text counts as success, even with blanks around it,
// while the same text without its last period does not.
const QByteArray kYaExiste = "Server was unable to process request. ---> El RFC ya existe como cliente para "
                             "BRENTAVO S.A DE C.V..";

// Wraps text as the faultstring of a SOAP server fault; the text goes in raw, without escaping.
QByteArray Falla(const QByteArray &texto)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>" +
           texto + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// Places usuario raw inside ClienteAdd2Result, so rows can pass a TimbradoUsr element, an empty
// one or an unrelated element.
QByteArray Resultado(const QByteArray &usuario)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<ClienteAdd2Response xmlns=\"http://tempuri.org/\"><ClienteAdd2Result>" +
           usuario + "</ClienteAdd2Result></ClienteAdd2Response></soap:Body></soap:Envelope>";
}

// Reads the text of the element at an XPath-like route in a parsed request.
QString Texto(const QDomDocument &documento, const QString &ruta)
{
    return RutaXml::Seleccionar(documento, ruta).toElement().text();
}

} // namespace

class tst_AltaClienteAteb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void respuestas_data();
    void respuestas();
    void falloDeTransporte_data();
    void falloDeTransporte();
    void sobreEnviado();
    void sinDireccionNoSeEnviaNada();
    void cuentaEnBlanco();
    void credencialesSoloPorCanalSeguro();
    void cuentaDeRevendedorEnAjustes();
    void codificarUTF8_data();
    void codificarUTF8();

private:
    // Created in init and deleted in cleanup, so each test starts with no recorded requests and no
    // canned answer.
    ServidorFalso *m_servidor = nullptr;
};

void tst_AltaClienteAteb::init()
{
    m_servidor = new ServidorFalso(this);
    QVERIFY(m_servidor->Iniciar());
    // Every call in these tests goes to the fake server unless a test overwrites or removes this
    // setting.
    Ajustes::Almacen().setValue(u"Servicios/DireccionAltaAteb"_s, m_servidor->Direccion());
    // A short wait, so the silent-server row finishes well under the 5000 ms bound checked in
    // falloDeTransporte.
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.4);
    ModEstandar::RFCContribuyente = u"AAA010101AAA"_s;
    // The blanks around the name are deliberate: sobreEnviado shows RazonSocial is sent trimmed.
    ModEstandar::NombreContribuyente = u"  Abarrotes Lupita  "_s;
    ModEstandar::CorreoContribuyente = u"lupita@example.com"_s;
    // Stale text, so each row proves the call overwrote ErrorAltaAteb, including clearing it on
    // success.
    ModValidaAltaAteb::ErrorAltaAteb = u"texto de una llamada anterior"_s;
    // Markers that cleanup compares, proving registration never touches the stamping outcome.
    Mod_MultiPac::EstadoHTTP = u"intacto"_s;
    ModPAC::MensajePAC = u"intacto"_s;
}

void tst_AltaClienteAteb::cleanup()
{
    // The stamping outcome belongs to the stamping calls alone.
    QCOMPARE(Mod_MultiPac::EstadoHTTP, u"intacto"_s);
    QCOMPARE(ModPAC::MensajePAC, u"intacto"_s);
    // Whole groups are removed so a namespace or reseller account set by one test cannot leak into
    // the next.
    Ajustes::Almacen().remove(u"Servicios"_s);
    Ajustes::Almacen().remove(u"Seguridad"_s);
    delete m_servidor;
    m_servidor = nullptr;
}

void tst_AltaClienteAteb::respuestas_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("error"); // "#inicio:" + text: the error starts with text

    // A null expected error means the call must leave ErrorAltaAteb empty.
    QTest::newRow("cliente creado") << 200 << Resultado("<TimbradoUsr>usr01</TimbradoUsr>") << true
                                    << QString();
    QTest::newRow("el RFC ya es cliente") << 500 << Falla(kYaExiste) << true << QString();
    QTest::newRow("ya es cliente, con blancos alrededor")
        << 500 << Falla("   " + kYaExiste + "  ") << true << QString();
    // Trace: the chopped text no longer matches the already-a-client text, so the result is false
    // and the error is the faultstring itself.
    QTest::newRow("ya es cliente, sin el último punto")
        << 500 << Falla(kYaExiste.chopped(1)) << false << QString::fromUtf8(kYaExiste.chopped(1));
    // The faultstring becomes the error with its surrounding blanks trimmed.
    QTest::newRow("otra falla, recortada")
        << 500 << Falla("  Usuario o contrasena invalidos ") << false << u"Usuario o contrasena invalidos"_s;
    // A fault body fails even with status 200, so the body decides and not the status alone.
    QTest::newRow("falla con 200") << 200 << Falla("RFC invalido") << false << u"RFC invalido"_s;
    // An empty faultstring and an empty TimbradoUsr both give an error beginning with "Error: 91",
    // CRLF and "Descripción"; only that prefix is compared.
    QTest::newRow("falla sin texto") << 500 << Falla("") << false << u"#inicio: Error: 91\r\nDescripción"_s;
    QTest::newRow("TimbradoUsr vacío")
        << 200 << Resultado("<TimbradoUsr/>") << false << u"#inicio: Error: 91\r\nDescripción"_s;
    // XML without TimbradoUsr, or text that is not XML, gives "ErrDescription: " followed by the
    // whole body.
    QTest::newRow("sin TimbradoUsr") << 200 << Resultado("<Otro>x</Otro>") << false
                                     << u"ErrDescription: "_s +
                                            QString::fromUtf8(Resultado("<Otro>x</Otro>"));
    QTest::newRow("no es XML") << 200 << QByteArray("<html>Servicio en mantenimiento") << false
                               << u"ErrDescription: <html>Servicio en mantenimiento"_s;
    QTest::newRow("500 que no es XML")
        << 500 << QByteArray("Runtime Error") << false << u"ErrDescription: Runtime Error"_s;
    // Statuses other than 200 and 500 give false with an empty error, whatever the body says.
    QTest::newRow("HTTP 404") << 404 << Resultado("<TimbradoUsr>usr01</TimbradoUsr>") << false << QString();
    QTest::newRow("HTTP 503") << 503 << Falla(kYaExiste) << false << QString();
}

void tst_AltaClienteAteb::respuestas()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(bool, resultado);
    QFETCH(QString, error);

    MensajesGrabadora grabadora;
    m_servidor->ResponderXml(estado, cuerpo);
    // Each call sends exactly one request, with no retry.
    QCOMPARE(ModValidaAltaAteb::AltaClienteAteb(u"revendedor1"_s, u"clave"_s), resultado);
    QCOMPARE(m_servidor->Peticiones().size(), 1);
    // "#inicio:" is eight characters, so mid(8) keeps the expected prefix, leading space included.
    if (error.startsWith(u"#inicio:"_s))
        QVERIFY2(ModValidaAltaAteb::ErrorAltaAteb.startsWith(error.mid(8)),
                 qPrintable(ModValidaAltaAteb::ErrorAltaAteb));
    else
        QCOMPARE(ModValidaAltaAteb::ErrorAltaAteb, error);
    // MensajeErrorAlta must mirror ErrorAltaAteb after every call, and no message box may be
    // raised.
    QCOMPARE(ModValidaAltaAteb::MensajeErrorAlta, ModValidaAltaAteb::ErrorAltaAteb);
    QVERIFY(grabadora.mensajes().isEmpty());
}

void tst_AltaClienteAteb::falloDeTransporte_data()
{
    QTest::addColumn<bool>("callado"); // false: nothing listens on the port
    QTest::newRow("nadie escucha") << false;
    QTest::newRow("no contesta a tiempo") << true;
}

void tst_AltaClienteAteb::falloDeTransporte()
{
    QFETCH(bool, callado);
    // True makes the fake server stay silent. False points the address at a port where nothing
    // listens.
    if (callado)
        m_servidor->Callar();
    else
        Ajustes::Almacen().setValue(u"Servicios/DireccionAltaAteb"_s,
                                    ServidorFalso::DireccionCerrada());
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(!ModValidaAltaAteb::AltaClienteAteb(u"revendedor1"_s, u"clave"_s));
    // A transport failure must return within five seconds and clear the stale error rather than
    // describe the failure.
    QVERIFY(reloj.elapsed() < 5000);
    QCOMPARE(ModValidaAltaAteb::ErrorAltaAteb, QString());
}

void tst_AltaClienteAteb::sobreEnviado()
{
    // The namespace drives both the SOAPAction header (namespace plus ClienteAdd2) and the xmlns
    // of ClienteAdd2.
    Ajustes::Almacen().setValue(u"Servicios/EspacioNombresAltaAteb"_s, u"http://ateb.example/admin/"_s);
    // "&" in the RFC, and "<", ">" and "€" in the name, check escaping and encoding on the way
    // out.
    ModEstandar::RFCContribuyente = u"P&A010101AAA"_s;
    ModEstandar::NombreContribuyente = u"  Peña <Hermanos> €  "_s;
    m_servidor->ResponderXml(200, Resultado("<TimbradoUsr>u</TimbradoUsr>"));
    // The password holds "<" and "&". Reading it back intact after parsing proves it was escaped
    // in the body.
    QVERIFY(ModValidaAltaAteb::AltaClienteAteb(u"revendedor1"_s, u"cl<ve&"_s));

    const ServidorFalso::Peticion &p = m_servidor->Peticiones().first();
    // The request path keeps the ?WSDL query from the configured address.
    QCOMPARE(p.ruta, QByteArray("/ws/AppAdmin.asmx?WSDL"));
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray("http://ateb.example/admin/ClienteAdd2"));
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    // Only the declaration's start, its version and a case-insensitive utf-8 are checked, not its
    // quoting.
    const QByteArray declaracion = p.cuerpo.left(p.cuerpo.indexOf("?>"));
    QVERIFY(declaracion.startsWith("<?xml "));
    QVERIFY(declaracion.contains("1.0") && declaracion.toLower().contains("utf-8"));
    // The raw bytes must carry the ampersand as an entity.
    QVERIFY(p.cuerpo.contains("<RFC>P&amp;A010101AAA</RFC>"));

    QDomDocument documento;
    QVERIFY(RutaXml::Cargar(documento, QString::fromUtf8(p.cuerpo)));
    const QString cabecera = u"/soap:Envelope/soap:Header/AuthenticationSoapHeader/"_s;
    const QString cuerpo = u"/soap:Envelope/soap:Body/ClienteAdd2/"_s;
    QCOMPARE(RutaXml::Seleccionar(documento, u"/soap:Envelope/soap:Body/ClienteAdd2"_s)
                 .toElement()
                 .attribute(u"xmlns"_s),
             u"http://ateb.example/admin/"_s);
    QCOMPARE(Texto(documento, cabecera + u"User"_s), u"revendedor1"_s);
    QCOMPARE(Texto(documento, cabecera + u"Password"_s), u"cl<ve&"_s);
    QCOMPARE(Texto(documento, cuerpo + u"RFC"_s), u"P&A010101AAA"_s);
    QCOMPARE(Texto(documento, cuerpo + u"ContactoEmail"_s), u"lupita@example.com"_s);
    // The service reads its values as UTF-8 bytes carried one per character.
    const QString nombre = Texto(documento, cuerpo + u"RazonSocial"_s);
    // ConvertirAAnsi turns each character back into one byte, so the result equals the trimmed
    // name's UTF-8 bytes; "€" alone accounts for three of them.
    QCOMPARE(ModStringConverter::ConvertirAAnsi(nombre), u"Peña <Hermanos> €"_s.toUtf8());
}

void tst_AltaClienteAteb::sinDireccionNoSeEnviaNada()
{
    MensajesGrabadora grabadora;
    Ajustes::Almacen().remove(u"Servicios/DireccionAltaAteb"_s);
    // With no address the call is treated as nothing to do: true, no error, no request and no
    // message.
    QVERIFY(ModValidaAltaAteb::DireccionServicio().isEmpty());
    QVERIFY(ModValidaAltaAteb::AltaClienteAteb(u"revendedor1"_s, u"clave"_s));
    QCOMPARE(ModValidaAltaAteb::ErrorAltaAteb, QString());
    QVERIFY(m_servidor->Peticiones().isEmpty());
    QVERIFY(grabadora.mensajes().isEmpty());
}

void tst_AltaClienteAteb::cuentaEnBlanco()
{
    // A whitespace-only user counts as missing and is refused before any request.
    QVERIFY(!ModValidaAltaAteb::AltaClienteAteb(u"  "_s, u"clave"_s));
    QCOMPARE(ModValidaAltaAteb::ErrorAltaAteb,
             u"Debe especificar usuario y contraseña Ateb ClienteADD2, ZORVATFAC"_s);
    QVERIFY(m_servidor->Peticiones().isEmpty());
}

void tst_AltaClienteAteb::credencialesSoloPorCanalSeguro()
{
    // A plain-http address is refused so the credentials are never sent over it, and the error
    // names https.
    Ajustes::Almacen().setValue(u"Servicios/DireccionAltaAteb"_s, u"http://ateb.example"_s);
    QVERIFY(!ModValidaAltaAteb::AltaClienteAteb(u"revendedor1"_s, u"clave"_s));
    QVERIFY(ModValidaAltaAteb::ErrorAltaAteb.contains(u"https"_s));

    Ajustes::Almacen().setValue(u"Servicios/DireccionAltaAteb"_s, u"ateb.example"_s);
    // A bare host is expanded with the https scheme, port 8016 and the service path.
    QCOMPARE(ModValidaAltaAteb::DireccionServicio(), u"https://ateb.example:8016/ws/AppAdmin.asmx?WSDL"_s);
}

void tst_AltaClienteAteb::cuentaDeRevendedorEnAjustes()
{
    // These defaults apply while the Seguridad group is absent, as cleanup leaves it; the settings
    // below override them.
    QCOMPARE(ModValidaAltaAteb::UsuarioRevendedor(), u"pavrokumi4"_s);
    QCOMPARE(ModValidaAltaAteb::PasswordRevendedor(), u"tambuvel8236"_s);
    Ajustes::Almacen().setValue(u"Seguridad/UsuarioRevendedorAteb"_s, u"otrousuar1"_s);
    Ajustes::Almacen().setValue(u"Seguridad/PasswordRevendedorAteb"_s, u"otraclave123"_s);
    QCOMPARE(ModValidaAltaAteb::UsuarioRevendedor(), u"otrousuar1"_s);
    QCOMPARE(ModValidaAltaAteb::PasswordRevendedor(), u"otraclave123"_s);
}

void tst_AltaClienteAteb::codificarUTF8_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes"); // the codes of the characters of the result

    QTest::newRow("ASCII sin cambio") << u"AAA010101AAA"_s << QByteArray("AAA010101AAA");
    QTest::newRow("Ñ, dos bytes") << u"Ñ"_s << QByteArray("\xC3\x91");
    QTest::newRow("€, tres bytes") << u"€"_s << QByteArray("\xE2\x82\xAC");
    // U+07FF is the highest code point that UTF-8 writes in two bytes.
    QTest::newRow("límite de dos bytes") << QString(QChar(0x07FF)) << QByteArray("\xDF\xBF");
    // The emoji is a surrogate pair in QString. Each half is encoded on its own as three bytes,
    // six in all instead of four.
    QTest::newRow("par suplente, cada mitad aparte")
        << QString::fromUcs4(U"\U0001F600", 1) << QByteArray("\xED\xA0\xBD\xED\xB8\x80");
}

void tst_AltaClienteAteb::codificarUTF8()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    const QString resultado = ModValidaAltaAteb::CodificarUTF8(texto);
    // One character per byte, so the length equals the byte count; ConvertirDesdeAnsi builds the
    // expected string from the same bytes.
    QCOMPARE(resultado.size(), bytes.size());
    QCOMPARE(resultado, ModStringConverter::ConvertirDesdeAnsi(bytes));
}

KANTELO_PRUEBA(tst_AltaClienteAteb)
#include "tst_AltaClienteAteb.moc"
