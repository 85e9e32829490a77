/*
 * Tests the stamping call to a provider and the recovery path that follows an "already stamped"
 * answer. It uses three fake servers: one that stamps, one for recovery whose address is stored in
 * the settings, and one that never answers. init prepares the engine with the account credentials
 * and a sealed document A-17 written from Archivo. Each test queues answers, calls the module,
 * then checks the request bytes, the HTTP status and PAC message the module leaves behind, the
 * rows stored, and any messages shown to the user. encabezado calls the header save alone to check
 * how the provider's header is cut into DATOS_RESPONSE columns.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "SobresAteb.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/ModPAC.h"
#include "pac/ModPacAteb.h"
#include "pac/ModTimbre.h"
#include "pac/Mod_MultiPac.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace S = SobresAteb;

namespace {

// The UUID that DATOSELECTRONICA must hold after a successful stamp.
const QString Uuid = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
// Passed to TimbrarAteb and expected verbatim as the request's SOAPAction header.
const QString Accion = u"http://tempuri.org/GeneraTimbre"_s;
const QString Usuario = u"usuario-ateb"_s;
// The quote, ampersand and angle brackets must all be escaped in the SOAP body and still read back
// equal.
const QString Clave = u"clave O'Brien & <x>"_s;
// UTF-8 "Ñ", "Ó" and "Á" carry bytes 0x80-0x9F, which a single-byte reading loses.
const QByteArray Archivo =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cfdi:Comprobante Nombre=\"PE\xC3\x91"
    "A "
    "\xC3\x93PTICA \xC3\x81LAMO\">\r\n</cfdi:Comprobante>\r\n";
// The expected message texts for each kind of failed try; each is appended to "Error: <status>: …"
// in the rows that use it.
const QString kSinConexion =
    u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
const QString kSinNombre = u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;
const QString kOtroFallo = u"Hubo un problema al Recuperar los datos XML enviados "_s;
const QString kNoXml =
    u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: 1 Razon:  "_s;
// The provider's "already stamped" result. It is not read as a refusal, and in recuperacion it
// sends the call on to the recovery service.
const QString kYaTimbrado = u"<R Error=\"307\" Descripcion=\"El documento ya fue timbrado.\"/>"_s;

using Preparacion = std::function<bool()>;

} // namespace

// Lets a std::function be stored in a test column so that each row can change the database before
// the call.
Q_DECLARE_METATYPE(Preparacion)

class tst_ModPacAteb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void timbre_data();
    void timbre();
    void fallos_data();
    void fallos();
    void recuperacion_data();
    void recuperacion();
    void recuperarTimbre_data();
    void recuperarTimbre();
    void encabezado_data();
    void encabezado();
    void encabezadoFallidoNoDetieneElTimbre_data() { AgregarMotores(); }
    void encabezadoFallidoNoDetieneElTimbre();

private:
    // Turns a row's key into the address used by the call.
    QString Direccion(const QString &clave);

    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<ServidorFalso> m_ateb;
    std::unique_ptr<ServidorFalso> m_rec;
    // This server answers nothing once init has called Callar, which produces the timeout row.
    std::unique_ptr<ServidorFalso> m_mudo;
    // The path of the sealed test document, set in init.
    QString m_ruta;
};

void tst_ModPacAteb::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    // The stamps built by FabricaTimbres need the SAT seal from the data folder.
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_ModPacAteb::init()
{
    // The engine is the text before the first colon of the row's tag.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    USAR_BASE(m_base, motor, false);
    QVERIFY(S::Preparar(m_base, motor, m_salida, Usuario, Clave));
    m_ruta = m_salida->path() + u"/A17.xml"_s;
    // The file is written from the Archivo bytes, so its CRLFs and multibyte letters can be
    // compared with what was sent.
    QVERIFY(S::DocumentoSellado(u"A"_s, 17, m_ruta, Archivo));
    m_ateb = std::make_unique<ServidorFalso>();
    m_rec = std::make_unique<ServidorFalso>();
    m_mudo = std::make_unique<ServidorFalso>();
    QVERIFY(m_ateb->Iniciar());
    QVERIFY(m_rec->Iniciar());
    QVERIFY(m_mudo->Iniciar());
    // Set once, so the server never answers for the whole test.
    m_mudo->Callar();
    // Every test starts with recovery pointed at m_rec; rows that need another address change the
    // setting themselves.
    Ajustes::Almacen().setValue(u"Servicios/DireccionRecuperacionAteb"_s, m_rec->Direccion());
    FabricaTimbres::OlvidarIntento();
}

void tst_ModPacAteb::cleanup()
{
    m_ateb.reset();
    m_rec.reset();
    m_mudo.reset();
    S::Terminar(m_base, m_salida);
}

QString tst_ModPacAteb::Direccion(const QString &clave)
{
    // "servidor" adds the service path so that the request path can be checked. Any unknown key,
    // the empty one included, is used as the address itself.
    if (clave == u"servidor"_s)
        return m_ateb->Direccion() + u"/ws/Timbrado.asmx"_s;
    if (clave == u"cerrado"_s)
        return ServidorFalso::DireccionCerrada(u"/ws"_s);
    if (clave == u"mudo"_s)
        return m_mudo->Direccion();
    return clave;
}

void tst_ModPacAteb::timbre_data()
{
    QTest::addColumn<bool>("comoElemento");
    QTest::addColumn<bool>("conEncabezado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The two rows cover a stamp sent as escaped text with a header, and a stamp sent as an
        // element with no header.
        QTest::newRow(NombreFila(motor, "timbre como texto, con encabezado")) << false << true;
        QTest::newRow(NombreFila(motor, "timbre como elemento, sin encabezado")) << true << false;
    }
}

// The file goes byte for byte with the account of VARSIS; the stamp comes
// back stored, and the provider's header with it.
void tst_ModPacAteb::timbre()
{
    QFETCH(bool, comoElemento);
    QFETCH(bool, conEncabezado);
    // A stamp built from the fixed seal; an empty one would mean the test setup broke.
    const QString tfd = FabricaTimbres::TimbreDeSello(S::SelloFijo);
    QVERIFY(!tfd.isEmpty());
    m_ateb->ResponderXml(200,
                         S::RespuestaTimbre(tfd, conEncabezado ? S::Encabezado() : QString(), comoElemento));

    QVERIFY(ModPAC::TimbrarAteb(m_ruta, u"A"_s, 17, Accion, Direccion(u"servidor"_s)));
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, QString());
    // EstadoHTTP holds the status of the last answer as text.
    QCOMPARE(Mod_MultiPac::EstadoHTTP, u"200"_s);
    QCOMPARE(ModPAC::RutaXMLTimbrado, m_ruta);
    QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(),
             tfd);
    QCOMPARE(Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(), Uuid);

    QCOMPARE(m_ateb->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_ateb->Peticiones().first();
    QCOMPARE(p.ruta, QByteArray("/ws/Timbrado.asmx"));
    QCOMPARE(p.encabezado("SOAPAction"), Accion.toUtf8());
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(S::Elemento(p.cuerpo, u"UserName"_s), Usuario);
    QCOMPARE(S::Elemento(p.cuerpo, u"Password"_s), Clave);
    // The CFDI inside the body must match the file byte for byte, CRLFs and multibyte letters
    // included.
    QCOMPARE(S::Cfdi(p.cuerpo), Archivo);
    QVERIFY(p.cuerpo.contains("<AuthenticationHeader xmlns=\"http://tempuri.org/\">"));
    QVERIFY(p.cuerpo.contains("<GeneraTimbre xmlns=\"http://tempuri.org/\">"));

    if (conEncabezado) {
        // The header is stored whole, and its values are also split into their own columns.
        QCOMPARE(S::ColumnaRespuesta(u"ENCABEZADO"_s), S::Encabezado());
        const QStringList valores = {S::ColumnaRespuesta(u"TRACKID"_s),    S::ColumnaRespuesta(u"ESTATUS"_s), S::ColumnaRespuesta(u"ID"_s),
                                     S::ColumnaRespuesta(u"DETAIL"_s),     S::ColumnaRespuesta(u"XMLNS"_s),   S::ColumnaRespuesta(u"CFDIID"_s),
                                     S::ColumnaRespuesta(u"RFCRECEPTOR"_s)};
        QCOMPARE(valores, (QStringList{u"T-81"_s, u"OK"_s, u"9"_s, u"Timbrado correcto"_s,
                                       u"http://tempuri.org/"_s, u"A17"_s, u"URE180429TM6"_s}));
    } else {
        // Without a header, nothing is written to ENCABEZADO for the document.
        QVERIFY(Valor(u"SELECT ENCABEZADO FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 17"_s).isNull());
    }
}

void tst_ModPacAteb::fallos_data()
{
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    // Runs before the call to change the database for this row.
    QTest::addColumn<Preparacion>("preparar");
    QTest::addColumn<QString>("estadoHttp");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<bool>("rechazo");
    const Preparacion nada = [] { return true; };
    // The message for status 500: the status text, then "Al Timbrar la Factura: " with series and
    // folio joined, as in A17.
    const QString estado500 =
        u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: A17"_s;
    // A result with two elements that each carry a Descripcion; the message lists both, quoted, on
    // CRLF lines under the document name.
    const QByteArray dosDescripcion = S::RespuestaTimbre(
        u"<Resultado Error=\"1\"><I Descripcion=\"Sello inválido\" /><J Descripcion=\"RFC "
        "no registrado\">x</J></Resultado>"_s);
    const QString problema = u"Problema: \r\nDocumento: A17\r\n\"Sello inválido\" \r\n\"RFC no registrado\""_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "dos Descripcion"))
            << u"servidor"_s << 200 << dosDescripcion << nada << u"200"_s << problema << 1 << true;
        // The provider's report of an error is its refusal whatever the status.
        QTest::newRow(NombreFila(m, "500 con Error"))
            << u"servidor"_s << 500 << dosDescripcion << nada << u"500"_s << estado500 + u' ' + problema << 1
            << true;
        // Its report that it stamped before, or a stamp, is not: it may hold one.
        QTest::newRow(NombreFila(m, "500 con ya timbrado"))
            << u"servidor"_s << 500 << S::RespuestaTimbre(kYaTimbrado) << nada << u"500"_s << estado500 << 1
            << false;
        QTest::newRow(NombreFila(m, "500 con timbre"))
            << u"servidor"_s << 500 << S::RespuestaTimbre(FabricaTimbres::TimbreDeSello(S::SelloFijo)) << nada
            << u"500"_s << estado500 << 1 << false;
        // An empty result under status 500 is not a refusal either.
        QTest::newRow(NombreFila(m, "500 con resultado vacío"))
            << u"servidor"_s << 500 << S::RespuestaTimbre(QString()) << nada << u"500"_s << estado500 << 1
            << false;
        // An envelope that is not well formed gives the XML error text; the status is still that
        // of the answer.
        QTest::newRow(NombreFila(m, "respuesta que no es XML"))
            << u"servidor"_s << 200 << QByteArray("<soap:Envelope><sin cierre") << nada << u"200"_s
            << kNoXml + u"…"_s << 1 << false;
        QTest::newRow(NombreFila(m, "timbre ilegible"))
            << u"servidor"_s << 200 << S::RespuestaTimbre(u"<TimbreFiscalDigital/>"_s) << nada << u"200"_s
            << u"Error al obtener los datos del timbre"_s << 1 << false;
        QTest::newRow(NombreFila(m, "500"))
            << u"servidor"_s << 500 << QByteArray("<fault/>") << nada << u"500"_s << estado500 << 1 << false;
        QTest::newRow(NombreFila(m, "404"))
            << u"servidor"_s << 404 << QByteArray() << nada << u"404"_s
            << u"Error Codigo de Estado Web Service Status: 404: Not FoundAl Timbrar la Factura: A17"_s << 1
            << false;
        // With the port closed no request arrives, and the status becomes the code that the
        // message also carries.
        QTest::newRow(NombreFila(m, "puerto cerrado"))
            << u"cerrado"_s << 0 << QByteArray() << nada << u"12029"_s << u"Error: 12029: …"_s + kSinConexion
            << 0 << false;
        // The reserved .invalid domain never resolves.
        QTest::newRow(NombreFila(m, "nombre sin resolver"))
            << u"https://nohay.invalid/ws"_s << 0 << QByteArray() << nada << u"12007"_s
            << u"Error: 12007: …"_s + kSinNombre << 0 << false;
        // An empty address gives the same status and message as a name that cannot be resolved.
        QTest::newRow(NombreFila(m, "sin dirección")) << QString() << 0 << QByteArray() << nada << u"12007"_s
                                                      << u"Error: 12007: …"_s + kSinNombre << 0 << false;
        // The silent server leads to a timeout, reported with the generic retrieval text.
        QTest::newRow(NombreFila(m, "tiempo agotado")) << u"mudo"_s << 0 << QByteArray() << nada << u"12002"_s
                                                       << u"Error: 12002: …"_s + kOtroFallo << 0 << false;
        // Plain http to another host is refused before sending, and the status is left empty.
        QTest::newRow(NombreFila(m, "http fuera de esta máquina"))
            << u"http://timbrado.example.com/ws"_s << 0 << QByteArray() << nada << QString()
            << u"La dirección del servicio debe usar https: http://timbrado.example.com/ws"_s << 0 << false;
        // A NULL user in VARSIS stops the call before any request, with the shared no-account
        // text.
        QTest::newRow(NombreFila(m, "usuario Null"))
            << u"servidor"_s << 200 << QByteArray()
            << Preparacion([] { return Ejecutar(u"UPDATE VARSIS SET USUARIOPAC = NULL"_s); }) << QString()
            << ModPAC::TextoSinCuenta << 0 << false;
        QTest::newRow(NombreFila(m, "sin fila en VARSIS"))
            << u"servidor"_s << 200 << QByteArray()
            << Preparacion([] { return Ejecutar(u"DELETE FROM VARSIS"_s); }) << QString()
            << ModPAC::TextoSinCuenta << 0 << false;
        // The test body writes this empty file when the expected message ends with vacio.xml.
        QTest::newRow(NombreFila(m, "archivo vacío"))
            << u"servidor"_s << 200 << QByteArray() << Preparacion([] { return true; }) << QString()
            << u"No se pudo leer el archivo del CFDI: …vacio.xml"_s << 0 << false;
    }
}

// Every way a try fails leaves its own text, the status the dispatcher
// judges it by, and nothing stored.
void tst_ModPacAteb::fallos()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(Preparacion, preparar);
    QFETCH(QString, estadoHttp);
    QFETCH(QString, mensaje);
    QFETCH(int, peticiones);
    QFETCH(bool, rechazo);
    QVERIFY(preparar());
    // A status of 0 means no answer is queued, as in the rows where no request arrives.
    if (estado)
        m_ateb->ResponderXml(estado, cuerpo);
    QString ruta = m_ruta;
    if (mensaje.endsWith(u"vacio.xml"_s)) {
        ruta = m_salida->path() + u"/vacio.xml"_s;
        // The file is opened for writing and closed at the end of the block, so it stays empty.
        QFile vacio(ruta);
        QVERIFY(vacio.open(QIODevice::WriteOnly));
    }
    // Records what would be shown to the user; no failed stamp may show anything.
    MensajesGrabadora grabadora;
    QVERIFY(!ModPAC::TimbrarAteb(ruta, u"A"_s, 17, Accion, Direccion(direccion)));
    QCOMPARE(Mod_MultiPac::EstadoHTTP, estadoHttp);
    QVERIFY2(S::Coincide(ModPAC::MensajePAC, mensaje), qPrintable(ModPAC::MensajePAC));
    QCOMPARE(m_ateb->Peticiones().size(), peticiones);
    // Only rows whose provider error report was read are marked as refusals.
    QCOMPARE(Mod_MultiPac::RechazoLeido, rechazo);
    QVERIFY(!ModPAC::TimbradoExitoso);
    QVERIFY(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).isNull());
    // No failed stamp may fall back to recovery.
    QCOMPARE(m_rec->Peticiones().size(), 0);
    QCOMPARE(grabadora.textos(), QStringList());
}

void tst_ModPacAteb::recuperacion_data()
{
    QTest::addColumn<int>("estado");
    // The marker "timbre" stands for a recovery answer that carries the real stamp.
    QTest::addColumn<QByteArray>("cuerpo"); // the recovery's answer; "timbre": the stamp
    QTest::addColumn<QString>("direccion"); // of the recovery; "servidor": the fake one
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("peticiones");
    // The start of every recovery failure message; a reported error adds its quoted description.
    const QString problema = u"ProblemaRec: \r\nDocumento: A17"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "timbre recuperado"))
            << 200 << QByteArray("timbre") << u"servidor"_s << true << QString() << 1;
        QTest::newRow(NombreFila(m, "la recuperación informa un error"))
            << 200 << S::RespuestaRecuperacion(u"<R Error=\"1\" Descripcion=\"No existe el CFDI\"/>"_s)
            << u"servidor"_s << false << problema + u"\r\n\"No existe el CFDI\""_s << 1;
        QTest::newRow(NombreFila(m, "resultado vacío"))
            << 200 << S::RespuestaRecuperacion(QString()) << u"servidor"_s << false << problema << 1;
        QTest::newRow(NombreFila(m, "500 de la recuperación"))
            << 500 << QByteArray("<fault/>") << u"servidor"_s << false << problema << 1;
        // With an empty recovery address no request is sent, and the message is the same as for
        // the other recovery failures.
        QTest::newRow(NombreFila(m, "recuperación sin dirección"))
            << 200 << QByteArray() << QString() << false << problema << 0;
    }
}

// The provider's "already stamped" asks the same provider for its stamp,
// sending the file as one line with its bytes unchanged.
void tst_ModPacAteb::recuperacion()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, direccion);
    QFETCH(bool, resultado);
    QFETCH(QString, mensaje);
    QFETCH(int, peticiones);
    const QString tfd = FabricaTimbres::TimbreDeSello(S::SelloFijo);
    // The stamping server always answers "already stamped", which sends the call to recovery.
    m_ateb->ResponderXml(200, S::RespuestaTimbre(kYaTimbrado));
    m_rec->ResponderXml(estado, cuerpo == "timbre" ? S::RespuestaRecuperacion(tfd) : cuerpo);
    Ajustes::Almacen().setValue(u"Servicios/DireccionRecuperacionAteb"_s,
                                direccion == u"servidor"_s ? m_rec->Direccion() : direccion);

    QCOMPARE(ModPAC::TimbrarAteb(m_ruta, u"A"_s, 17, Accion, Direccion(u"servidor"_s)), resultado);
    QCOMPARE(ModPAC::MensajePAC, mensaje);
    QCOMPARE(ModPAC::TimbradoExitoso, resultado);
    // The status stays that of the stamping answer, which was not a refusal.
    QCOMPARE(Mod_MultiPac::EstadoHTTP, u"200"_s);
    QVERIFY(!Mod_MultiPac::RechazoLeido);
    QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(),
             resultado ? tfd : QString());
    QCOMPARE(m_rec->Peticiones().size(), peticiones);
    if (peticiones) {
        const ServidorFalso::Peticion &p = m_rec->Peticiones().first();
        // The recovery path is fixed under whatever address is configured.
        QCOMPARE(p.ruta, QByteArray("/wsTimbradoRec.asmx"));
        QCOMPARE(p.encabezado("SOAPAction"), QByteArray("http://tempuri.org/GeneraTimbreRec"));
        QCOMPARE(S::Elemento(p.cuerpo, u"UserName"_s), Usuario);
        QCOMPARE(S::Elemento(p.cuerpo, u"Password"_s), Clave);
        QByteArray enUnaLinea = Archivo;
        // Recovery sends the file with its CRLFs removed and every other byte kept.
        enUnaLinea.replace("\r\n", "");
        QCOMPARE(S::Cfdi(p.cuerpo), enUnaLinea);
    }
}

void tst_ModPacAteb::recuperarTimbre_data()
{
    // 0 means no answer is queued, for the rows where the call never reaches the server.
    QTest::addColumn<int>("estado"); // 0: the server is not asked
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("direccion"); // "servidor": the fake one
    QTest::addColumn<Preparacion>("preparar");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<QStringList>("avisos");
    const Preparacion nada = [] { return true; };
    // The result string for every failure of the recovery call.
    const QString error = u"Error"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "texto del resultado"))
            << 200 << S::RespuestaRecuperacion(u"<tfd:T a=\"1\"/>"_s) << u"servidor"_s << nada
            << u"<tfd:T a=\"1\"/>"_s << QString() << 1 << QStringList();
        QTest::newRow(NombreFila(m, "resultado vacío"))
            << 200 << S::RespuestaRecuperacion(QString()) << u"servidor"_s << nada << QString() << QString()
            << 1 << QStringList();
        // A well-formed envelope with no result element gives its own coded message.
        QTest::newRow(NombreFila(m, "sin elemento de resultado"))
            << 200 << QByteArray("<soap:Envelope><soap:Body/></soap:Envelope>") << u"servidor"_s << nada
            << error << u" Error: 91\r\nDescripciónNo se encontró el elemento GeneraTimbreRecResult"_s << 1
            << QStringList();
        QTest::newRow(NombreFila(m, "no es XML")) << 200 << QByteArray("<a") << u"servidor"_s << nada << error
                                                  << kNoXml + u"…"_s << 1 << QStringList();
        QTest::newRow(NombreFila(m, "500"))
            << 500 << QByteArray() << u"servidor"_s << nada << error
            << u"Error Codigo de Estado Web Service Status: 500: Internal Server Error"_s << 1
            << QStringList();
        QTest::newRow(NombreFila(m, "puerto cerrado"))
            << 0 << QByteArray() << ServidorFalso::DireccionCerrada() << nada
            << error << QString() << 0 << QStringList();
        // The refusal message shows the full recovery URL, with the service path added.
        QTest::newRow(NombreFila(m, "http fuera de esta máquina"))
            << 0 << QByteArray() << u"http://rec.example.com"_s << nada << error
            << u"La dirección del servicio debe usar https: http://rec.example.com/wsTimbradoRec.asmx"_s << 0
            << QStringList();
        // A NULL password stops the call before any request. The message keeps its earlier value,
        // and a single exclamation notice is shown.
        QTest::newRow(NombreFila(m, "contraseña Null"))
            << 0 << QByteArray() << u"servidor"_s
            << Preparacion([] { return Ejecutar(u"UPDATE VARSIS SET PASSWORDPAC = NULL"_s); }) << error
            << u"previo"_s << 0
            << QStringList{u"ZORVATFAC | Debe especificar usuario y contraseña para timbrado"_s};
        // A missing VARSIS row fails in the same way, but shows no notice.
        QTest::newRow(NombreFila(m, "sin fila en VARSIS"))
            << 0 << QByteArray() << u"servidor"_s
            << Preparacion([] { return Ejecutar(u"DELETE FROM VARSIS"_s); }) << error << u"previo"_s << 0
            << QStringList();
    }
}

// The recovery's own results and texts; the dispatcher's status stays that
// of the stamping request.
void tst_ModPacAteb::recuperarTimbre()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, direccion);
    QFETCH(Preparacion, preparar);
    QFETCH(QString, resultado);
    QFETCH(QString, mensaje);
    QFETCH(int, peticiones);
    QFETCH(QStringList, avisos);
    QVERIFY(preparar());
    if (estado)
        m_rec->ResponderXml(estado, cuerpo);
    Ajustes::Almacen().setValue(u"Servicios/DireccionRecuperacionAteb"_s,
                                direccion == u"servidor"_s ? m_rec->Direccion() : direccion);
    // The markers show whether the recovery call writes a message and prove it leaves the status
    // alone.
    ModPAC::MensajePAC = u"previo"_s;
    Mod_MultiPac::EstadoHTTP = u"200"_s;
    MensajesGrabadora grabadora;
    QCOMPARE(ModPacRec::RecuperarTimbre(m_ruta, u"A"_s, 17), resultado);
    QVERIFY2(S::Coincide(ModPAC::MensajePAC, mensaje), qPrintable(ModPAC::MensajePAC));
    QCOMPARE(m_rec->Peticiones().size(), peticiones);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), avisos);
    QCOMPARE(Mod_MultiPac::EstadoHTTP, u"200"_s);
}

void tst_ModPacAteb::encabezado_data()
{
    QTest::addColumn<QString>("encabezado");
    QTest::addColumn<int>("filas"); // DATOS_RESPONSE rows of the document before
    QTest::addColumn<QStringList>("valores");
    // Thirteen values, in the order of the columns listed in encabezado.
    const QStringList todos = {u"T-81"_s,
                               u"2023-01-05T10:21:00"_s,
                               u"10.0.0.7"_s,
                               u"77"_s,
                               u"OK"_s,
                               u"9"_s,
                               u"Timbrado correcto"_s,
                               u"Pruebas"_s,
                               u"http://tempuri.org/"_s,
                               u"A17"_s,
                               u"2023-01-05T10:21:01"_s,
                               u"EKU9003173C9"_s,
                               u"URE180429TM6"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "todos los valores")) << S::Encabezado() << 1 << todos;
        // Indices 4 and 5 are ESTATUS and ID in that order.
        QStringList sinId = todos;
        sinId[4].clear(); // Estatus ends where " ID=" would start
        sinId[5].clear();
        QTest::newRow(NombreFila(m, "sin ID"))
            << QString(S::Encabezado()).replace(u" ID=\"9\""_s, QString()) << 1 << sinId;
        QStringList apostrofo = todos;
        apostrofo[6] = u"Timbrado d'Ana"_s;
        // An apostrophe in DETAIL must be stored as it is, and two existing rows must both be
        // updated.
        QTest::newRow(NombreFila(m, "apóstrofo, dos filas"))
            << QString(S::Encabezado()).replace(u"Timbrado correcto"_s, u"Timbrado d'Ana"_s) << 2
            << apostrofo;
        // With no row for the document, one is inserted.
        QTest::newRow(NombreFila(m, "sin fila")) << S::Encabezado() << 0 << todos;
    }
}

// The header's values are cut by their markers into every row of the
// document; a missing end leaves only that value empty.
void tst_ModPacAteb::encabezado()
{
    QFETCH(QString, encabezado);
    QFETCH(int, filas);
    QFETCH(QStringList, valores);
    QVERIFY(Ejecutar(u"DELETE FROM DATOS_RESPONSE"_s));
    for (int i = 0; i < filas; ++i)
        QVERIFY(Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES ('A', 17)"_s));
    // A row for a neighbouring folio that must stay unchanged.
    QVERIFY(Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, TRACKID) VALUES ('A', 18, 'otro')"_s));
    QVERIFY(ModPAC::GuardarEncabezadoRespuesta(encabezado, u"A"_s, 17));
    const QStringList columnas = {
        u"TRACKID"_s,   u"REQUESTDATETIME"_s, u"IPCALLER"_s,   u"CLIENTEID"_s, u"ESTATUS"_s,
        u"ID"_s,        u"DETAIL"_s,          u"AMBIENTE"_s,   u"XMLNS"_s,     u"CFDIID"_s,
        u"FECHAHORA"_s, u"RFCEMISOR"_s,       u"RFCRECEPTOR"_s};
    // Existing rows are updated and one is inserted only when there was none: 0 rows before gives
    // 1, while 2 rows before stay 2.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 17"_s),
             qMax(filas, 1));
    // Every row of the document gets the same header.
    QCOMPARE(ValorEntero(
                 u"SELECT COUNT(DISTINCT ENCABEZADO) FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 17"_s),
             1);
    QCOMPARE(S::ColumnaRespuesta(u"ENCABEZADO"_s), encabezado);
    QStringList leidos;
    for (const QString &c : columnas)
        leidos.append(S::ColumnaRespuesta(c));
    QCOMPARE(leidos, valores);
    QCOMPARE(Valor(u"SELECT TRACKID FROM DATOS_RESPONSE WHERE FOLIO = 18"_s).toString(), u"otro"_s);
}

// The header is the provider's record; a database that refuses it does not
// lose the stamp.
void tst_ModPacAteb::encabezadoFallidoNoDetieneElTimbre()
{
    // Dropping the table makes the header save fail after the stamp is stored.
    QVERIFY(Ejecutar(u"DROP TABLE DATOS_RESPONSE"_s));
    const QString tfd = FabricaTimbres::TimbreDeSello(S::SelloFijo);
    m_ateb->ResponderXml(200, S::RespuestaTimbre(tfd, S::Encabezado()));
    QVERIFY(ModPAC::TimbrarAteb(m_ruta, u"A"_s, 17, Accion, Direccion(u"servidor"_s)));
    QCOMPARE(ModPAC::MensajePAC, QString());
    QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(),
             tfd);
}

KANTELO_PRUEBA(tst_ModPacAteb)
#include "tst_ModPacAteb.moc"
