/*
 * Tests a provider's stamping client end to end against fake HTTP servers: taking the stamp
 * element out of a returned CFDI, the SOAP request the client builds, every failure path with its
 * message and HTTP status, and the dispatcher's retries when no provider row is active. Rows whose
 * data tag starts with a database engine each get a fresh database, output folder and sealed
 * document A17, plus two fake servers. The first server's address goes into the provider setting.
 * The second one's address is passed by the caller and must never be contacted. cleanup restores
 * the dispatcher's client table and clears the response hook that the tests can change.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "SobresAteb.h"
#include "SobresDfacture.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Transaccion.h"
#include "pac/ModPAC.h"
#include "pac/ModPacDfacture.h"
#include "pac/ModTimbre.h"
#include "pac/Mod_MultiPac.h"
#include "pac/RegistroPac.h"
#include "pki/ELECTRONICA.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace S = SobresAteb;
namespace D = SobresDfacture;
namespace T = FabricaTimbres;

namespace {

// Every stamp built by TimbreDeSello is expected to carry this UUID: it is compared with the
// stored UUID, and it is replaced in a response to make that response unusable.
const QString Uuid = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
// The SOAPAction the dispatcher passes; when it is non-empty the client sends it unchanged.
const QString Accion = u"urn:accion-de-pacs"_s;
const QString AccionPropia = u"http://tempuri.org/IWSTimbradoSOAP/TimbrarCFDI33"_s;
// Must come back unchanged from the user element of the request body.
const QString Usuario = u"DFA0101014X2"_s;
// Holds an apostrophe, an ampersand and angle brackets, so the request must escape them and still
// read back as the same text.
const QString Clave = u"cl'ave & <x>"_s;
// Starts with a space so it can be appended inside a start tag, or removed from one with
// QString::remove.
const QString Xsi = u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_s;
// Expected message for each 100 or 506 answer whose stamp cannot be used.
const QString ErrorDatos = u"Error al obtener los datos del timbre"_s;
// UTF-8 "Ñ", "Ó" and "Á" carry bytes 0x80-0x9F, which a single-byte reading loses.
const QByteArray UnaLinea = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cfdi:Comprobante Nombre=\"PE\xC3\x91"
                            "A \xC3\x93PTICA \xC3\x81LAMO\"><cfdi:Emisor/></cfdi:Comprobante>";
// Ending of the closed-port message, which follows "Error: 12029: …".
const QString kSinConexion =
    u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
// Ending of the unresolved-name message, which follows "Error: 12007: …".
const QString kSinNombre = u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;

using Preparacion = std::function<bool()>;

// Puts fin after the XML declaration, after the Comprobante start tag (the only ">< " with a quote
// before it) and at the end. For example, Lineas("\r\n") gives the declaration, CR LF, the start
// tag, CR LF, the Emisor and closing tags, and a final CR LF; removing those line ends gives
// UnaLinea again.
QByteArray Lineas(const QByteArray &fin)
{
    // UnaLinea is const, so it is copied before replace and append change the bytes in place.
    return QByteArray(UnaLinea)
        .replace("?>", QByteArray("?>" + fin))
        .replace("\"><", QByteArray("\">" + fin + "<"))
        .append(fin);
}

} // namespace

// Lets a std::function be a QTest data column, so a row can run its own setup step.
Q_DECLARE_METATYPE(Preparacion)

class tst_ModPacDfacture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void timbreDeCfdi_data();
    void timbreDeCfdi();
    void delEscritorAlTimbre_data();
    void delEscritorAlTimbre();
    void peticion_data();
    void peticion();
    void fallos_data();
    void fallos();
    void sinFilaActiva_data() { AgregarMotores(); }
    void sinFilaActiva();

private:
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Filled by S::Preparar in init and handed to S::Terminar in cleanup; it holds A17.xml and the
    // tool output files.
    std::unique_ptr<QTemporaryDir> m_salida;
    // Its address is stored as the provider setting. Replies are queued on it with ResponderXml,
    // and the requests it receives are read back.
    std::unique_ptr<ServidorFalso> m_pac;
    // Its address is passed by the caller as the service address; every test asserts that it gets
    // no request.
    std::unique_ptr<ServidorFalso> m_otro;
    QString m_ruta;
    // Built once from the fixed seal. It is reused by the failure rows and by the retry test.
    QString m_tfd;
    // Copy of the dispatcher's client table taken in init; it stays empty for rows without a
    // database, so cleanup only restores it when init got that far.
    QHash<QString, Mod_MultiPac::ClienteTimbrado> m_clientes;
};

void tst_ModPacDfacture::initTestCase()
{
    // The SAT schemas, certificates and tools must be present before anything else runs.
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
    m_tfd = T::TimbreDeSello(S::SelloFijo);
    QVERIFY(!m_tfd.isEmpty());
}

void tst_ModPacDfacture::init()
{
    // A tag such as "sqlite:rechazo" yields "sqlite". The timbreDeCfdi rows have no colon-led
    // engine name, so they skip all database setup.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // a test without a database
    USAR_BASE(m_base, motor, false);
    // Creates the output folder in m_salida and the account the stamping works with.
    QVERIFY(S::Preparar(m_base, motor, m_salida, u"usuario-ateb"_s, u"clave-ateb"_s));
    m_ruta = m_salida->path() + u"/A17.xml"_s;
    // A17 is written with CR LF line ends, so every request made from it shows whether the client
    // joined the lines.
    QVERIFY(S::DocumentoSellado(u"A"_s, 17, m_ruta, Lineas("\r\n")));
    m_pac = std::make_unique<ServidorFalso>();
    m_otro = std::make_unique<ServidorFalso>();
    QVERIFY(m_pac->Iniciar());
    QVERIFY(m_otro->Iniciar());
    // The fake server becomes the provider's address. The address the caller passes later must be
    // ignored in favour of this one.
    ModDfacture::DireccionDfacture().guardar(m_pac->Direccion());
    ModDfacture::UsuarioDfacture().guardar(Usuario);
    ModDfacture::PasswordDfacture().guardar(Clave);
    // Saved before any test changes the client table, so cleanup can put it back.
    m_clientes = Mod_MultiPac::Clientes();
    FabricaTimbres::OlvidarIntento();
}

void tst_ModPacDfacture::cleanup()
{
    // Empty means init returned before saving, so there is nothing to restore.
    if (!m_clientes.isEmpty())
        Mod_MultiPac::Clientes() = m_clientes;
    m_clientes.clear();
    // Cleared so the next row does not run a response hook left by an earlier one.
    ModPAC::ProcesarRespuestaTimbre = nullptr;
    m_pac.reset();
    m_otro.reset();
    S::Terminar(m_base, m_salida);
}

void tst_ModPacDfacture::timbreDeCfdi_data()
{
    QTest::addColumn<QString>("cfdi");
    QTest::addColumn<QString>("timbre");
    // %1 is the content of Complemento; each row fills it with the stamp form under test.
    const QString raiz = u"<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\""_s + Xsi +
                         u" Sello=\"x\"><cfdi:Complemento>%1</cfdi:Complemento></cfdi:Comprobante>"_s;
    const QString propio =
        u"<tfd:TimbreFiscalDigital xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\""_s + Xsi +
        u" xsi:schemaLocation=\"a b\" Leyenda=\"L &amp; 'M' /&gt; fin\" UUID=\"u\"/>"_s;
    // The expected value is the element's exact text, entity references included, not a
    // re-serialization of it.
    QTest::newRow("con sus declaraciones") << raiz.arg(propio) << propio;
    QTest::newRow("con BOM") << u"\uFEFF"_s + raiz.arg(propio) << propio;
    // Characters outside the Basic Plane take two UTF-16 units each, and the CR LF pairs come
    // before the stamp; the stamp text must still come back whole.
    QTest::newRow("CR LF y letras fuera del plano básico")
        << QString(raiz).replace(u"Sello=\"x\">"_s, u"Sello=\"\U0001F600\U0001F600\">\r\n\r\n"_s).arg(propio)
        << propio;
    // The stamp uses xsi:schemaLocation but declares xsi only on Comprobante. The result must gain
    // that declaration right after the element name so it stands alone.
    QTest::newRow("xsi del Comprobante")
        << raiz.arg(QString(propio).remove(Xsi))
        << QString(propio).remove(Xsi).replace(u"<tfd:TimbreFiscalDigital"_s,
                                               u"<tfd:TimbreFiscalDigital"_s + Xsi);
    const QString largo = u"<t:TimbreFiscalDigital UUID=\"u\"><t:Otro/></t:TimbreFiscalDigital>"_s;
    // The prefix t is declared on the outer element and a sibling t:Otro comes first. Only the
    // stamp, with its content, is taken, and the declaration is inserted at offset 22, the length
    // of "<t:TimbreFiscalDigital".
    QTest::newRow("otro prefijo, declarado arriba, con contenido")
        << u"<c xmlns:t=\"http://www.sat.gob.mx/TimbreFiscalDigital\"><t:Otro/>"_s + largo + u"</c>"_s
        << QString(largo).insert(22, u" xmlns:t=\"http://www.sat.gob.mx/TimbreFiscalDigital\""_s);
    // No stamp, a stamp in another namespace, or text that is not XML all give an empty string.
    QTest::newRow("sin timbre") << raiz.arg(QString()) << QString();
    QTest::newRow("otro espacio de nombres")
        << raiz.arg(u"<tfd:TimbreFiscalDigital xmlns:tfd=\"urn:otro\"/>"_s) << QString();
    QTest::newRow("no es XML") << u"<cfdi:Comprobante><tfd:TimbreFiscalDigital"_s << QString();
}

// The stamp is taken from the returned CFDI as the text it has there, with
// the declarations it needs to stand alone.
void tst_ModPacDfacture::timbreDeCfdi()
{
    QFETCH(QString, cfdi);
    QFETCH(QString, timbre);
    QCOMPARE(ModDfacture::TimbreDeCfdi(cfdi), timbre);
}

void tst_ModPacDfacture::delEscritorAlTimbre_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("rfcPac");
    QTest::addColumn<QString>("leyenda");
    QTest::addColumn<bool>("xsiHeredado"); // the stamp in the returned CFDI declares no xsi
    for (const QString &m : BaseDePrueba::Motores()) {
        // Code 100 answers with the stamp alone; 506 answers with the whole stamped CFDI.
        QTest::newRow(NombreFila(m, "100")) << u"100"_s << u"SPR190613I52"_s << QString() << false;
        // The ampersand in the provider's RFC must be escaped both in the stored stamp and in its
        // original string.
        QTest::newRow(NombreFila(m, "100, RFC del PAC con &"))
            << u"100"_s << u"S&P190613I52"_s << QString() << false;
        QTest::newRow(NombreFila(m, "506 con Leyenda"))
            << u"506"_s << u"SPR190613I52"_s << u"Emitido por 'PAC' & cía"_s << false;
        // The provider's test mode is not told by the legend: no warning.
        QTest::newRow(NombreFila(m, "506, leyenda de prueba sin aviso"))
            << u"506"_s << u"SPR190613I52"_s << u"Timbre de prueba"_s << false;
        // The stamp in the returned CFDI lacks its own xsi declaration and relies on
        // Comprobante's, so the stored one cannot be compared character for character.
        QTest::newRow(NombreFila(m, "506, xsi del Comprobante"))
            << u"506"_s << u"SPR190613I52"_s << u"Leyenda del proveedor"_s << true;
    }
}

// A saved invoice goes from the CFDI writer to the service and comes back
// stamped: the stamp stored is valid for the authority's tools, and the file
// kept as issued carries it.
void tst_ModPacDfacture::delEscritorAlTimbre()
{
    QFETCH(QString, codigo);
    QFETCH(QString, rfcPac);
    QFETCH(QString, leyenda);
    QFETCH(bool, xsiHeredado);
    FabricaCfdi::Documento d;
    // Inserts a fresh invoice and seals it. Its stored seal is what the built stamp is signed
    // over.
    QVERIFY(FabricaCfdi::Insertar(d));
    {
        ErrorBD error;
        QVERIFY2(FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error), qPrintable(error.descripcion()));
    }
    T::Opciones opciones;
    opciones.rfcProvCertif = rfcPac;
    opciones.leyenda = leyenda;
    // The stamp is built over the document's own seal, so the SAT seal inside it verifies against
    // this document.
    const QString tfd = T::TimbreDeSello(
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString(),
        opciones);
    QVERIFY(!tfd.isEmpty());
    QByteArray sellado;
    // The service stamps the file it receives.
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &ruta, const QString &serie, int folio) {
        sellado = T::LeerArchivo(ruta);
        m_pac->ResponderXml(200, codigo == u"100"_s
                                     ? D::RespuestaTimbre(tfd)
                                     : D::RespuestaCfdi(D::CfdiTimbrado(
                                           sellado, xsiHeredado ? QString(tfd).remove(Xsi) : tfd)));
        // The address the dispatcher passes is not the service's.
        return ModDfacture::TimbrarDfacture(ruta, serie, folio, Accion, u"https://ignorada.invalid/ws"_s);
    };
    MensajesGrabadora grabadora;
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s));
    // No message box may be shown for a successful stamp.
    QCOMPARE(grabadora.textos(), QStringList());
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, QString());
    QCOMPARE(Mod_MultiPac::EstadoHTTP, u"200"_s);
    QVERIFY(!Mod_MultiPac::RechazoLeido);

    // One try is expected: the first reply already carries the stamp.
    QCOMPARE(m_pac->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_pac->Peticiones().first();
    QCOMPARE(p.ruta, QByteArray("/WSTimbradoSOAP.svc"));
    QCOMPARE(p.encabezado("SOAPAction"), Accion.toUtf8());
    // The file on disk had CR LF pairs; the request body must carry the same bytes with only those
    // removed.
    QVERIFY(sellado.contains("\r\n"));
    QCOMPARE(D::Xml(p.cuerpo), QByteArray(sellado).replace("\r\n", ""));

    // The stored stamp alone: the authority's schema, and its seal over the
    // authority's string.
    const QString timbrado =
        Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString();
    const QString carpeta = m_salida->path();
    QVERIFY(T::EscribirArchivo(carpeta + u"/tfd.xml"_s, timbrado.toUtf8()));
    QByteArray salida, errores;
    // xmllint exits with 0 only if the stored stamp validates against the SAT stamp schema; on
    // failure its error output becomes the test message.
    QVERIFY2(T::Herramienta(u"xmllint"_s,
                            {u"--noout"_s, u"--schema"_s,
                             T::RutaSat(u"cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"_s),
                             carpeta + u"/tfd.xml"_s},
                            &salida, &errores) == 0,
             errores.constData());
    const QByteArray cadena = T::CadenaTimbre(timbrado);
    QVERIFY(!cadena.isEmpty());
    // Both original strings must match, so storing may change how the stamp is written but not the
    // values that were sealed.
    QCOMPARE(cadena, T::CadenaTimbre(tfd));
    QVERIFY(cadena.contains(leyenda.toUtf8()));
    // Checks the stored SAT seal with openssl against the SAT certificate over the stored stamp's
    // original string.
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(
        Valor(u"SELECT SELLOSAT FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString(),
        QString::fromUtf8(cadena), FabricaCertificados::CerSAT(), carpeta));
    QCOMPARE(Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
                 .toString(),
             Uuid);
    // For code 100 only the ending of the stored stamp is checked: two spaces before the closing.
    // For 506 without inherited xsi it must equal the built stamp; with inherited xsi only the
    // checks above apply.
    if (codigo == u"100"_s)
        QVERIFY(timbrado.endsWith(u"  />"_s));
    else if (!xsiHeredado)
        QCOMPARE(timbrado, tfd);

    // The file as issued.
    const QByteArray archivo = T::LeerArchivo(carpeta + u"/A125.xml"_s);
    // The issued file kept in the database must match the one written to the folder byte for byte.
    QCOMPARE(
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toByteArray(),
        archivo);
    // The stamp sits on its own line in the issued file, indented by two tabs and ended by CR LF.
    QVERIFY(archivo.contains(QByteArray("\t\t" + timbrado.toUtf8() + "\r\n")));
    QVERIFY2(T::Herramienta(u"xmllint"_s,
                            {u"--noout"_s, u"--schema"_s, T::RutaSat(u"cfdi40-completo.xsd"_s),
                             carpeta + u"/A125.xml"_s},
                            &salida, &errores) == 0,
             errores.constData());
    // The QR code must have been made without error and its image stored.
    QCOMPARE(ModTimbre::UltimoErrorQR, QString());
    QVERIFY(!Valor(u"SELECT IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s)
                 .toByteArray()
                 .isEmpty());
}

void tst_ModPacDfacture::peticion_data()
{
    QTest::addColumn<QByteArray>("archivo");
    QTest::addColumn<QString>("accion");  // the dispatcher's
    QTest::addColumn<QString>("espacio"); // the setting; empty: its default
    QTest::addColumn<QString>("accionEnviada");
    for (const QString &m : BaseDePrueba::Motores()) {
        // CR LF, LF and single-line files must all reach the service as the same single line.
        QTest::newRow(NombreFila(m, "CR LF")) << Lineas("\r\n") << Accion << QString() << Accion;
        QTest::newRow(NombreFila(m, "LF")) << Lineas("\n") << Accion << QString() << Accion;
        QTest::newRow(NombreFila(m, "una línea")) << UnaLinea << Accion << QString() << Accion;
        // An empty action from the dispatcher makes the client build its own from the namespace
        // setting.
        QTest::newRow(NombreFila(m, "sin acción en PACS"))
            << UnaLinea << QString() << QString() << AccionPropia;
        // An action of only a space counts as none. With namespace "urn:df" the action becomes
        // "urn:df/IWSTimbradoSOAP/TimbrarCFDI33".
        QTest::newRow(NombreFila(m, "sin acción, otro espacio"))
            << Lineas("\r\n") << u" "_s << u"urn:df"_s << u"urn:df/IWSTimbradoSOAP/TimbrarCFDI33"_s;
    }
}

// The request: the file as one line with its bytes unchanged, the reseller
// account, to the service's one address.
void tst_ModPacDfacture::peticion()
{
    QFETCH(QByteArray, archivo);
    QFETCH(QString, accion);
    QFETCH(QString, espacio);
    QFETCH(QString, accionEnviada);
    // Only saved when the row names one, so the other rows test the default namespace.
    if (!espacio.isEmpty())
        ModDfacture::EspacioNombresDfacture().guardar(espacio);
    QVERIFY(T::EscribirArchivo(m_ruta, archivo));
    // A 301 refusal makes the call fail after exactly one request, which is enough to inspect it.
    m_pac->ResponderXml(200, D::RespuestaRechazo(u"301"_s, u"x"_s, u"y"_s));
    QVERIFY(!ModDfacture::TimbrarDfacture(m_ruta, u"A"_s, 17, accion, m_otro->Direccion() + u"/ws"_s));
    QCOMPARE(m_otro->Peticiones().size(), 0);
    QCOMPARE(m_pac->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_pac->Peticiones().first();
    QCOMPARE(p.ruta, QByteArray("/WSTimbradoSOAP.svc"));
    QCOMPARE(p.encabezado("SOAPAction"), accionEnviada.toUtf8());
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    // The embedded XML must equal UnaLinea, including the multibyte UTF-8 letters.
    QCOMPARE(D::Xml(p.cuerpo), UnaLinea);
    QCOMPARE(S::Elemento(p.cuerpo, u"user"_s), Usuario);
    QCOMPARE(S::Elemento(p.cuerpo, u"password"_s), Clave);
    const QByteArray ns = espacio.isEmpty() ? QByteArray("http://tempuri.org/") : espacio.toUtf8();
    // The namespace goes on the operation element, and user comes right after it.
    QVERIFY(p.cuerpo.contains(QByteArray("<TimbrarCFDI33 xmlns=\"" + ns + "\"><user>")));
}

void tst_ModPacDfacture::fallos_data()
{
    QTest::addColumn<QString>("direccion"); // the setting; "servidor": the fake one
    QTest::addColumn<int>("estado");        // 0: the server does not answer
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<Preparacion>("preparar");
    QTest::addColumn<QString>("estadoHttp");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<bool>("rechazo");
    const Preparacion nada = [] { return true; };
    const QString servidor = u"servidor"_s;
    // A valid code 100 answer; rows below damage copies of it.
    const QByteArray timbre100 = D::RespuestaTimbre(m_tfd);
    const QString noXml =
        u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: 1 Razon:  …"_s;
    const QByteArray rechazo301 =
        D::RespuestaRechazo(u"301"_s, u"XML mal formado"_s, u"Atributo 'Sello' <inválido>"_s);
    // The refusal message lists the document, code, message and detail on CR LF-separated lines,
    // with the escaped detail decoded.
    const QString problema301 = u"Problema: \r\nDocumento: A17\r\n Código: 301\r\n Mensaje: XML mal formado\r\n "
                                u"Detalle: Atributo 'Sello' <inválido>"_s;
    const QString estado500 =
        u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: A17"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "rechazo"))
            << servidor << 200 << rechazo301 << nada << u"200"_s << problema301 << 1 << true;
        // The provider's refusal code is its refusal whatever the status.
        QTest::newRow(NombreFila(m, "500 con rechazo"))
            << servidor << 500 << rechazo301 << nada << u"500"_s << estado500 + u' ' + problema301 << 1 << true;
        // A stamp's code, or none, is not: the provider may hold a stamp.
        QTest::newRow(NombreFila(m, "500 con 100"))
            << servidor << 500 << timbre100 << nada << u"500"_s << estado500 << 1 << false;
        // A stamped CFDI at status 500 is still not treated as a refusal, and nothing is stored.
        QTest::newRow(NombreFila(m, "500 con 506"))
            << servidor << 500
            << D::RespuestaCfdi(D::CfdiTimbrado(
                   "<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"></cfdi:Comprobante>", m_tfd))
            << nada << u"500"_s << estado500 << 1 << false;
        QTest::newRow(NombreFila(m, "500 sin código"))
            << servidor << 500 << D::Respuesta(QString(), u"<a:mensaje>m</a:mensaje>"_s) << nada << u"500"_s
            << estado500 << 1 << false;
        // At status 200 a reply without a code gives error 91.
        QTest::newRow(NombreFila(m, "sin código"))
            << servidor << 200 << D::Respuesta(QString(), u"<a:mensaje>m</a:mensaje>"_s) << nada << u"200"_s
            << u" Error: 91\r\nDescripciónNo se encontró el código de la respuesta (a:codigo)"_s << 1
            << false;
        QTest::newRow(NombreFila(m, "respuesta que no es XML"))
            << servidor << 200 << QByteArray("<s:Envelope><sin cierre") << nada << u"200"_s << noXml << 1
            << false;
        // The SelloSAT element is renamed, so the stamp fields are incomplete.
        QTest::newRow(NombreFila(m, "100 sin SelloSAT"))
            << servidor << 200
            << QByteArray(timbre100).replace("<a:SelloSAT>", "<a:Otro>").replace("</a:SelloSAT>", "</a:Otro>")
            << nada << u"200"_s << ErrorDatos << 1 << false;
        QTest::newRow(NombreFila(m, "100 con Error por UUID"))
            << servidor << 200 << QByteArray(timbre100).replace(Uuid.toLatin1(), "Error 7") << nada
            << u"200"_s << ErrorDatos << 1 << false;
        // A stamp signed over a seal that is not A17's must not be accepted for A17.
        QTest::newRow(NombreFila(m, "100 de otro documento"))
            << servidor << 200 << D::RespuestaTimbre(T::TimbreDeSello(u"b3Ryby1kb2N1bWVudG8="_s)) << nada
            << u"200"_s << ErrorDatos << 1 << false;
        QTest::newRow(NombreFila(m, "506 sin timbre"))
            << servidor << 200
            << D::RespuestaCfdi("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"/>") << nada
            << u"200"_s << ErrorDatos << 1 << false;
        // The xml element of a 506 reply must decode as Base64; text that does not gives the same
        // data error.
        QTest::newRow(NombreFila(m, "506 que no es Base64"))
            << servidor << 200 << D::Respuesta(u"506"_s, u"<a:xml>no es base64!</a:xml>"_s) << nada
            << u"200"_s << ErrorDatos << 1 << false;
        QTest::newRow(NombreFila(m, "500"))
            << servidor << 500 << QByteArray("<fault/>") << nada << u"500"_s << estado500 << 1 << false;
        QTest::newRow(NombreFila(m, "404"))
            << servidor << 404 << QByteArray() << nada << u"404"_s
            << u"Error Codigo de Estado Web Service Status: 404: Not FoundAl Timbrar la Factura: A17"_s << 1
            << false;
        // Nothing listens on the port, so no request arrives and status 12029 is reported.
        QTest::newRow(NombreFila(m, "puerto cerrado"))
            << ServidorFalso::DireccionCerrada() << 0 << QByteArray() << nada
            << u"12029"_s << u"Error: 12029: …"_s + kSinConexion << 0 << false;
        QTest::newRow(NombreFila(m, "nombre sin resolver"))
            << u"nohay.invalid"_s << 0 << QByteArray() << nada << u"12007"_s
            << u"Error: 12007: …"_s + kSinNombre << 0 << false;
        // An empty address setting is reported the same way as a name that cannot be resolved.
        QTest::newRow(NombreFila(m, "sin dirección")) << QString() << 0 << QByteArray() << nada << u"12007"_s
                                                      << u"Error: 12007: …"_s + kSinNombre << 0 << false;
        // The server receives the request but never answers, so the client times out with 12002.
        QTest::newRow(NombreFila(m, "tiempo agotado"))
            << servidor << 0 << QByteArray() << Preparacion([this] {
                   m_pac->Callar();
                   return true;
               })
            << u"12002"_s << u"Error: 12002: …Hubo un problema al Recuperar los datos XML enviados "_s << 1
            << false;
        // A plain http address on another host is refused before any connection, with no status.
        // The message shows the service path appended.
        QTest::newRow(NombreFila(m, "http fuera de esta máquina"))
            << u"http://dfacture.example.com"_s << 0 << QByteArray() << nada << QString()
            << u"La dirección del servicio debe usar https: http://dfacture.example.com/WSTimbradoSOAP.svc"_s
            << 0 << false;
        // An empty file and a missing file both fail before sending, with no status and no
        // request.
        QTest::newRow(NombreFila(m, "archivo vacío"))
            << servidor << 200 << timbre100 << Preparacion([this] { return T::EscribirArchivo(m_ruta, {}); })
            << QString() << u"No se pudo leer el archivo del CFDI: …A17.xml"_s << 0 << false;
        QTest::newRow(NombreFila(m, "archivo que no existe"))
            << servidor << 200 << timbre100 << Preparacion([this] { return QFile::remove(m_ruta); })
            << QString() << u"No se pudo leer el archivo del CFDI: …A17.xml"_s << 0 << false;
    }
}

// Every way a try fails leaves its own text, the status the dispatcher
// judges it by, and nothing stored.
void tst_ModPacDfacture::fallos()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(Preparacion, preparar);
    QFETCH(QString, estadoHttp);
    QFETCH(QString, mensaje);
    QFETCH(int, peticiones);
    QFETCH(bool, rechazo);
    // "servidor" stands for the first fake server's address; any other value, including empty, is
    // stored as it is.
    ModDfacture::DireccionDfacture().guardar(direccion == u"servidor"_s ? m_pac->Direccion() : direccion);
    // A status of 0 queues no reply, for rows where the server is closed, unreachable or silent.
    if (estado)
        m_pac->ResponderXml(estado, cuerpo);
    // Runs after the reply is queued, so a row can still silence the server or change the file.
    QVERIFY(preparar());
    MensajesGrabadora grabadora;
    QVERIFY(!ModDfacture::TimbrarDfacture(m_ruta, u"A"_s, 17, Accion, m_otro->Direccion()));
    QCOMPARE(Mod_MultiPac::EstadoHTTP, estadoHttp);
    QVERIFY2(S::Coincide(ModPAC::MensajePAC, mensaje), qPrintable(ModPAC::MensajePAC));
    QCOMPARE(m_pac->Peticiones().size(), peticiones);
    QCOMPARE(m_otro->Peticiones().size(), 0);
    // Only rows whose reply carried the provider's refusal code mark the refusal as read.
    QCOMPARE(Mod_MultiPac::RechazoLeido, rechazo);
    QVERIFY(!ModPAC::TimbradoExitoso);
    // A failed try stores no stamp and no UUID.
    QVERIFY(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).isNull());
    QVERIFY(Valor(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).isNull());
    QCOMPARE(grabadora.textos(), QStringList());
}

// With no active provider every try goes to DFacture, through this client:
// a service that is not there lets the four tries run; one that fails after
// receiving the document keeps it pending there, until its "already
// stamped" answer brings the stamp.
void tst_ModPacDfacture::sinFilaActiva()
{
    RegistroPac::RegistrarVentanas();
    // One queued reply answers every request that follows; the four requests below all get this
    // 404.
    m_pac->ResponderXml(404, QByteArray());
    MensajesGrabadora grabadora;
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(m_ruta, u"A"_s, 17));
    // Four tries, each sent with the client's own action because no provider row supplies one.
    QCOMPARE(m_pac->Peticiones().size(), 4);
    for (const ServidorFalso::Peticion &p : m_pac->Peticiones()) {
        QCOMPARE(p.encabezado("SOAPAction"), AccionPropia.toUtf8());
        QCOMPARE(D::Xml(p.cuerpo), UnaLinea);
    }
    QCOMPARE(S::ColumnaRespuesta(u"PROVEEDORTIMBRADO"_s), u"DFACTURE"_s);
    QCOMPARE(S::ColumnaRespuesta(u"ERRORTIMBRADO"_s),
             u"Error Codigo de Estado Web Service Status: 404: Not FoundAl Timbrar la Factura: A17"_s);
    // A 404 means the document never reached the service, so nothing is marked pending there.
    QVERIFY(S::ColumnaRespuesta(u"PACPENDIENTE"_s).isEmpty());
    QCOMPARE(grabadora.textos(), QStringList());

    // A 500 after the document was sent marks it pending with this provider after another four
    // tries.
    m_pac->ResponderXml(500, "<fault/>");
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(m_ruta, u"A"_s, 17));
    QCOMPARE(m_pac->Peticiones().size(), 8);
    QCOMPARE(S::ColumnaRespuesta(u"PACPENDIENTE"_s), u"DFACTURE"_s);

    // The stamped CFDI stands for the provider's answer that the document was already stamped.
    m_pac->ResponderXml(
        200, D::RespuestaCfdi(D::CfdiTimbrado(
                 "<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"></cfdi:Comprobante>", m_tfd)));
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(m_ruta, u"A"_s, 17));
    // One more request is enough here: the first reply already carries the stamp.
    QCOMPARE(m_pac->Peticiones().size(), 9);
    QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(),
             m_tfd);
    // Success clears both the pending mark and the stored error.
    QVERIFY(S::ColumnaRespuesta(u"PACPENDIENTE"_s).isEmpty());
    QCOMPARE(S::ColumnaRespuesta(u"ERRORTIMBRADO"_s), QString());
    // Exactly one information message is shown, naming the generated document.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | CFDI A17 GENERADO EXITOSAMENTE"_s});
}

KANTELO_PRUEBA(tst_ModPacDfacture)
#include "tst_ModPacDfacture.moc"
