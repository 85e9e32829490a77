/*
 * Tests the client that sends a sealed CFDI to a stamping provider over SOAP and stores what comes
 * back. The tests cover the envelope templates, cutting the stamp out of a stamped CFDI, the
 * successful stamping path, every failure path, the dispatcher that picks between two providers,
 * and the full run from the CFDI writer. For each row whose data tag starts with a database
 * engine, init opens that database, seals the fixture document A17 on disk, starts two fake HTTP
 * servers (one answering, one silent) and stores the account settings. cleanup puts back the
 * dispatcher's client table, clears the response hook and stops the servers. Results are checked
 * in MensajePAC, the database columns, the recorded message boxes, the requests the fake servers
 * received, and the output of the external tools xmllint, zbarimg, openssl and xsltproc.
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
#include "SobresProdigia.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Transaccion.h"
#include "pac/ModPAC.h"
#include "pac/ModPacAteb.h"
#include "pac/ModPacProdigia.h"
#include "pac/ModTimbre.h"
#include "pac/ModValidaPruebaTimbrado.h"
#include "pac/Mod_MultiPac.h"
#include "pac/ProdigiaXMLPatch.h"
#include "pac/RegistroPac.h"
#include "pki/ELECTRONICA.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
namespace S = SobresAteb;
namespace SP = SobresProdigia;
namespace T = FabricaTimbres;

namespace {

// The UUID the fake service reports with a stamp; one row changes its first character to show that
// a UUID differing from the stamp's is refused.
const QString Uuid = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
const QString Contrato = u"8f14e45f-ceea-4e7a-b1c3-2b6d0c9a7e21"_s;
const QString Usuario = u"usuario-prod"_s;
// The quote, ampersand and angle bracket make the password useful for escaping checks: it must
// come back intact from the envelope, so it cannot have been pasted in raw.
const QString Clave = u"clave O'Brien & <x>"_s;
// Starts with a space so it can be appended inside a start tag; the stamp tests use it to see
// which declarations the cut stamp carries.
const QString Xsi = u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_s;
// The expected start of MensajePAC when the answer is not XML at all; the rows append an ellipsis
// because the rest depends on the parser.
const QString kNoXml =
    u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: 1 Razon:  "_s;
const QString kSinReturn =
    u"Ocurrio un error al procesar la respuesta XML del Web Service Error: No se encontró "
    "el nodo Return en la respuesta"_s;
const QString kSinServicio = u"Ocurrio un error al procesar la respuesta XML del Web Service Error: No se "
                             "encontró el nodo servicioTimbrado en la respuesta"_s;
// Expected with status 12029 when nothing listens on the port.
const QString kSinConexion =
    u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
// Expected with status 12007, both for a host that does not resolve and for an empty address.
const QString kSinNombre = u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;
// The full text for a 500 whose body is "<fault/>"; it is compared exactly in falloNoTocaUnTimbre
// and stored as the error in despachador.
const QString kEstado500 =
    u"Error Codigo de Estado Web Service Status: 500: Internal Server Error , Respuesta recibida: <fault/>"_s;
// Reported when the answer claims a stamp but none can be taken from it: the CFDI has no stamp, or
// the UUID differs from the stamp's.
const QString kDatos = u"Error al obtener los datos del timbre"_s;

using Preparacion = std::function<bool()>;

// Decodes UTF-8 and drops a leading byte order mark, so texts compare equal whether or not the
// writer put the mark in.
QString SinMarca(const QByteArray &bytes)
{
    QString texto = QString::fromUtf8(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

// The CFDI as the client must send it: its complements' declarations on
// the root.
QString Ajustado(const QByteArray &cfdi)
{
    // The mark is dropped first, so the result is exactly the text that timbre expects to find
    // inside the CDATA of the request.
    return ProdigiaXMLPatch::AjustarNamespacesXML(SinMarca(cfdi));
}

// The canonical form, blanks between elements dropped: the same document
// whatever a writer's attribute order, declarations or line breaks.
QByteArray Canonico(const QString &texto, const QString &carpeta)
{
    // Every call writes the same file name in the folder, so each call overwrites the previous
    // input.
    const QString ruta = carpeta + u"/c14n.xml"_s;
    QByteArray salida;
    // Gives an empty array when the file cannot be written or xmllint exits with a nonzero code.
    if (!T::EscribirArchivo(ruta, texto.toUtf8()) ||
        T::Herramienta(u"xmllint"_s, {u"--noblanks"_s, u"--c14n"_s, ruta}, &salida) != 0)
        return {};
    return salida;
}

// What the stored QR image says, read by zbarimg.
QString TextoImagenQR(const QString &carpeta)
{
    // The row is fixed to serie A, folio 17, the document that init seals. An empty image gives an
    // empty result and skips the tool.
    const QByteArray bmp =
        Valor(u"SELECT IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toByteArray();
    const QString ruta = carpeta + u"/qr.bmp"_s;
    QByteArray salida;
    if (bmp.isEmpty() || !T::EscribirArchivo(ruta, bmp) ||
        T::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, ruta}, &salida) != 0)
        return {};
    // The output is trimmed because zbarimg ends its raw output with a line break.
    return QString::fromUtf8(salida).trimmed();
}

// Whether the file passes the authority's schema (a path inside its
// reference folder); xmllint's complaint otherwise.
QByteArray FallaEsquema(const QString &ruta, const QString &esquema)
{
    // Empty means the file passed. When xmllint fails without writing to stderr, a fixed text is
    // returned instead, so the caller's isEmpty check still fails.
    QByteArray salida, errores;
    if (T::Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, T::RutaSat(esquema), ruta}, &salida,
                       &errores) == 0)
        return {};
    return errores.isEmpty() ? QByteArray("xmllint falló") : errores;
}

QString Aviso(const QString &texto)
{
    // The text of an exclamation box in the form the recorder lists it, used to build the expected
    // avisos.
    return u"Error al Timbrar | "_s + texto;
}

QString Inesperado(const QString &texto)
{
    // The box for an unexpected error: the same title, a fixed lead-in, and the Senas suffix for
    // the critical icon.
    return u"Error al Timbrar | Ha ocurrido un error inesperado: "_s + texto +
           Senas(Mensajes::Icono::Critico);
}

QString Columna(const QString &tabla, const QString &columna)
{
    // The table and column are spliced into the SQL text, so only the fixed names in this file are
    // passed. The row is always A17.
    return Valor(u"SELECT "_s + columna + u" FROM "_s + tabla + u" WHERE SERIE = 'A' AND FOLIO = 17"_s)
        .toString();
}

// The first header of that name as sent, or nothing when it was not sent.
std::optional<QByteArray> Encabezado(const ServidorFalso::Peticion &p, const QByteArray &nombre)
{
    // Header names are compared without regard to case. The optional tells a header sent with an
    // empty value, such as SOAPAction here, apart from one not sent at all.
    for (const auto &[clave, valor] : p.encabezados)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor;
    return std::nullopt;
}

} // namespace

// Lets a lambda sit in a data column. fallos runs it after init, to change state before the call.
Q_DECLARE_METATYPE(Preparacion)

class tst_ModPacProdigia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void plantillas_data();
    void plantillas();
    void timbreDeCfdi_data();
    void timbreDeCfdi();
    void timbre_data();
    void timbre();
    void fallos_data();
    void fallos();
    void falloNoTocaUnTimbre_data() { AgregarMotores(); }
    void falloNoTocaUnTimbre();
    void despachador_data();
    void despachador();
    void delEscritorAlTimbre_data() { AgregarMotores(); }
    void delEscritorAlTimbre();

private:
    // Turns row keys into addresses. Any other key is returned as it stands, which is how rows
    // supply a literal URL, or an empty one.
    QString Direccion(const QString &clave);
    // A provider active in that place of ZORVAT_MULTIPAC, posting to direccion.
    bool Pac(const QString &nombre, int principal, const QString &direccion);

    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Holds the output folder that S::Preparar fills; the sealed file, the tool inputs and the
    // emitted A125 all live there.
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<ServidorFalso> m_prodigia;
    // Started and then silenced in init; the timeout row points at it and expects status 12002.
    std::unique_ptr<ServidorFalso> m_mudo;
    // A copy of the dispatcher's clients taken in init and written back in cleanup, so a test that
    // changes the table does not affect the next one.
    QHash<QString, Mod_MultiPac::ClienteTimbrado> m_clientes;
    // The CFDI file sent; a row's preparation may point it at another file.
    QString m_ruta;
    // A stamp built from the fixed seal, once for all tests.
    QString m_tfd;
    QString m_timbrado; // the fixture CFDI as the fake service stamps it
};

void tst_ModPacProdigia::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
    m_tfd = T::TimbreDeSello(S::SelloFijo);
    QVERIFY(!m_tfd.isEmpty());
    // Stamps the patched fixture once here, because both the success rows and several failure rows
    // reuse it as the answer.
    m_timbrado = SP::Timbrar(Ajustado(SP::Cfdi()), m_tfd);
}

void tst_ModPacProdigia::init()
{
    // The engine is the part of the tag before the first colon. For a tag such as
    // "sqlite:timbrado" it is "sqlite". Tags like "TIMBRADO" in plantillas give a value that is
    // neither engine, so those tests run with no database or servers.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // a test without a database
    USAR_BASE(m_base, motor, false);
    // The other provider's account is set up with its own credentials, separate from the one
    // stored for the client under test below.
    QVERIFY(S::Preparar(m_base, motor, m_salida, u"usuario-ateb"_s, u"clave-ateb"_s));
    m_ruta = m_salida->path() + u"/A17.xml"_s;
    // Writes the sealed fixture to A17.xml; timbre later checks that this file is unchanged after
    // stamping.
    QVERIFY(S::DocumentoSellado(u"A"_s, 17, m_ruta, SP::Cfdi()));
    m_prodigia = std::make_unique<ServidorFalso>();
    m_mudo = std::make_unique<ServidorFalso>();
    QVERIFY(m_prodigia->Iniciar());
    QVERIFY(m_mudo->Iniciar());
    m_mudo->Callar();
    // The account that every envelope must carry. plantillas sets it again, because its rows have
    // no database tag and skip this setup.
    Ajustes::Almacen().setValue(ModPacProdigia::ContratoTimbrado().ruta(), Contrato);
    Ajustes::Almacen().setValue(ModPacProdigia::UsuarioTimbrado().ruta(), Usuario);
    Ajustes::Almacen().setValue(ModPacProdigia::PasswordTimbrado().ruta(), Clave);
    m_clientes = Mod_MultiPac::Clientes();
    FabricaTimbres::OlvidarIntento();
}

void tst_ModPacProdigia::cleanup()
{
    // The copy is empty when init returned before taking it, and then nothing is written back.
    if (!m_clientes.isEmpty())
        Mod_MultiPac::Clientes() = m_clientes;
    m_clientes.clear();
    // Clears any response hook a test installed, so it does not run in the next test.
    ModPAC::ProcesarRespuestaTimbre = nullptr;
    m_prodigia.reset();
    m_mudo.reset();
    S::Terminar(m_base, m_salida);
}

QString tst_ModPacProdigia::Direccion(const QString &clave)
{
    if (clave == u"servidor"_s)
        return m_prodigia->Direccion() + u"/ws"_s;
    if (clave == u"cerrado"_s)
        return ServidorFalso::DireccionCerrada(u"/ws"_s);
    if (clave == u"mudo"_s)
        return m_mudo->Direccion();
    return clave;
}

// Both rows use the place as their ID, so the two providers in one test must take different places
// (1 and 2). Only the post address is the one a request is sent to; the SOAP column just gets
// "urn:" plus the name.
bool tst_ModPacProdigia::Pac(const QString &nombre, int principal, const QString &direccion)
{
    return Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (?, ?, 1, ?)"_s,
                    {principal, nombre, principal}) &&
           Ejecutar(
               u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST) VALUES (?, ?, 1, 1, ?, ?)"_s,
               {principal, nombre, QString(u"urn:"_s + nombre), direccion});
}

void tst_ModPacProdigia::plantillas_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QStringList>("hijos"); // "name=text", in order
    QTest::newRow("TIMBRADO") << u"TIMBRADO"_s << u"tim:timbrado"_s << u"ns2:timbradoResponse"_s
                              << QStringList{u"contrato=CONTRATO"_s, u"usuario=USUARIO"_s,
                                             u"passwd=CONTRASEÑA"_s, u"cfdiXml=CFDIVALUE"_s,
                                             u"opciones=REGRESAR_CON_ERROR_307_XML"_s};
    QTest::newRow("CANCELACION")
        << u"CANCELACION"_s << u"tim:cancelar"_s << u"ns2:cancelarResponse"_s
        << QStringList{u"contrato=CONTRATO"_s,
                       u"usuario=USUARIO"_s,
                       u"passwd=CONTRASEÑA"_s,
                       u"rfcEmisor=RFCEmisor"_s,
                       u"arregloUUID=UUID|RFC_Receptor|RFC_Emisor|Total|Motivo|FolioFiscalSustituye"_s,
                       u"cert=CertificadoBytes"_s,
                       u"key=KeyBytes"_s,
                       u"keyPass=KeyPassword"_s};
}

// Each kind's envelope: its operation under the body, the placeholders in
// order, the account put in their place and escaped.
void tst_ModPacProdigia::plantillas()
{
    QFETCH(QString, tipo);
    QFETCH(QString, metodo);
    QFETCH(QString, respuesta);
    QFETCH(QStringList, hijos);
    QCOMPARE(ModPacProdigia::ObtenerMetodo(tipo), metodo);
    QCOMPARE(ModPacProdigia::ObtenerMetodoRespuesta(tipo), respuesta);
    // A namespace with ?, & and quotes shows that the template escapes it as an attribute value:
    // the parser must read it back unchanged.
    Ajustes::Almacen().setValue(ModPacProdigia::EspacioNombres().ruta(), u"urn:p?a=1&b=\"2\""_s);
    QDomDocument sobre;
    // Parsed with namespace processing on, so that the URIs and the operation's prefix can be
    // checked.
    QVERIFY(sobre.setContent(ModPacProdigia::ObtenerPlantillaSOAP(tipo), true));
    const QDomElement raiz = sobre.documentElement();
    QCOMPARE(raiz.namespaceURI(), u"http://schemas.xmlsoap.org/soap/envelope/"_s);
    // The Header element must be there and empty.
    QVERIFY(!raiz.firstChildElement(u"Header"_s).hasChildNodes());
    const QDomElement operacion = raiz.firstChildElement(u"Body"_s).firstChildElement();
    QCOMPARE(operacion.namespaceURI(), u"urn:p?a=1&b=\"2\""_s);
    QCOMPARE(operacion.prefix() + u':' + operacion.localName(), metodo);
    QStringList vistos;
    // Records each child of the operation as name=text, in document order, before any account is
    // filled in.
    for (QDomElement e = operacion.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        vistos << e.tagName() + u'=' + e.text();
    QCOMPARE(vistos, hijos);

    Ajustes::Almacen().setValue(ModPacProdigia::ContratoTimbrado().ruta(), Contrato);
    Ajustes::Almacen().setValue(ModPacProdigia::UsuarioTimbrado().ruta(), Usuario);
    Ajustes::Almacen().setValue(ModPacProdigia::PasswordTimbrado().ruta(), Clave);
    QDomDocument conCuenta;
    // Parsed again, this time without namespace processing, for AsignarCredenciales to fill in the
    // account.
    QVERIFY(conCuenta.setContent(ModPacProdigia::ObtenerPlantillaSOAP(tipo), false));
    ModPacProdigia::AsignarCredenciales(conCuenta, metodo);
    const QByteArray texto = conCuenta.toByteArray(-1);
    QCOMPARE(S::Elemento(texto, u"contrato"_s), Contrato);
    QCOMPARE(S::Elemento(texto, u"usuario"_s), Usuario);
    QCOMPARE(S::Elemento(texto, u"passwd"_s), Clave);
    // Removes the Servicios group from the store, so the namespace set here does not remain for
    // later tests.
    Ajustes::Almacen().remove(u"Servicios"_s);
}

void tst_ModPacProdigia::timbreDeCfdi_data()
{
    QTest::addColumn<QString>("cfdi");
    QTest::addColumn<QString>("timbre");
    // %1 takes extra declarations for the root and %2 the Nombre value.
    const QString raiz = u"<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"%1 Nombre=\"%2\">"_s;
    const QString tfdNs = u" xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\""_s;
    const QString propio = u"<tfd:TimbreFiscalDigital"_s + tfdNs + Xsi +
                           u" xsi:schemaLocation=\"a b\" Version=\"1.1\" SelloSAT=\"x+/=\"/>"_s;
    // Builds a CFDI with CRLF line ends, so the expected stamps show that cutting keeps the
    // source's own line breaks.
    const auto cfdi = [&](const QString &declaraciones, const QString &nombre,
                          const QString &complemento) -> QString {
        return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"_s + raiz.arg(declaraciones, nombre) +
               u"\r\n  <cfdi:Emisor Rfc=\"EKU9003173C9\"/>\r\n  "_s + complemento +
               u"\r\n</cfdi:Comprobante>"_s;
    };
    // A stamp that declares its own prefixes is returned exactly as written.
    QTest::newRow("con sus declaraciones")
        << cfdi(Xsi, u"A"_s, u"<cfdi:Complemento>"_s + propio + u"</cfdi:Complemento>"_s) << propio;
    // When the declarations sit on the root, the cut stamp gains the tfd declaration and then the
    // xsi declaration right after its name, ahead of its own attributes.
    QTest::newRow("declaraciones en la raíz")
        << cfdi(Xsi + tfdNs, u"A"_s,
                u"<cfdi:Complemento><tfd:TimbreFiscalDigital Version=\"1.1\" xsi:schemaLocation=\"a b\"/>"
                "</cfdi:Complemento>"_s)
        << u"<tfd:TimbreFiscalDigital"_s + tfdNs + Xsi + u" Version=\"1.1\" xsi:schemaLocation=\"a b\"/>"_s;
    // Characters outside the basic plane and references before the stamp
    // must not move where it is cut.
    QTest::newRow("texto ancho antes")
        << cfdi(Xsi, u"PEÑA \U0001F600 &amp; &#x1F600; &lt;"_s,
                u"<cfdi:Complemento><otro:X xmlns:otro=\"urn:o\">\U0001F600</otro:X>"_s + propio +
                    u"</cfdi:Complemento>"_s)
        << propio;
    // A stamp with a separate closing tag, and a CRLF inside it, must be cut through its closing
    // tag.
    const QString conCierre =
        u"<tfd:TimbreFiscalDigital"_s + tfdNs + u" Version=\"1.1\">\r\n</tfd:TimbreFiscalDigital>"_s;
    QTest::newRow("con etiqueta de cierre")
        << cfdi(QString(), u"A"_s, u"<cfdi:Complemento>"_s + conCierre + u"</cfdi:Complemento>"_s)
        << conCierre;
    // A stamp directly under the root rather than under Complemento is not taken.
    QTest::newRow("fuera del Complemento") << cfdi(Xsi, u"A"_s, propio) << QString();
    // The tfd prefix is bound to another namespace here, so the element is not the stamp.
    QTest::newRow("otro espacio de nombres")
        << cfdi(QString(), u"A"_s,
                u"<cfdi:Complemento><tfd:TimbreFiscalDigital xmlns:tfd=\"urn:otro\"/></cfdi:Complemento>"_s)
        << QString();
    // chopped(19) removes "</cfdi:Comprobante>", which is 19 characters long, so the document
    // never closes and nothing is cut.
    QTest::newRow("CFDI sin cerrar")
        << cfdi(Xsi, u"A"_s, u"<cfdi:Complemento>"_s + propio + u"</cfdi:Complemento>"_s).chopped(19)
        << QString();
    QTest::newRow("vacío") << QString() << QString();
}

// The stamp is cut from the stamped CFDI as it was written there, and
// carries the declarations it needs to stand alone.
void tst_ModPacProdigia::timbreDeCfdi()
{
    QFETCH(QString, cfdi);
    QFETCH(QString, timbre);
    QCOMPARE(ModPacProdigia::TimbreDeCfdi(cfdi), timbre);
}

void tst_ModPacProdigia::timbre_data()
{
    QTest::addColumn<QString>("timbradoOk");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QStringList>("avisos");
    // The box a stamp made in test mode must raise: title and text joined by " | ", plus the
    // critical icon suffix.
    const QStringList alerta{ModValidaPruebaTimbrado::TituloAlerta + u" | "_s +
                             ModValidaPruebaTimbrado::TextoAlerta + Senas(Mensajes::Icono::Critico)};
    for (const QString &m : BaseDePrueba::Motores()) {
        // Stamped with 200 raises no box. A 307 with timbradoOk false still counts as stamped. The
        // test-mode message raises the alert.
        QTest::newRow(NombreFila(m, "timbrado"))
            << u"true"_s << u"200"_s << u"Timbrado exitoso"_s << QStringList();
        QTest::newRow(NombreFila(m, "ya timbrado: 307"))
            << u"false"_s << u"307"_s << u"Previamente timbrado"_s << QStringList();
        QTest::newRow(NombreFila(m, "modo de pruebas"))
            << u"true"_s << u"200"_s << u" *** generado en modo de pruebas *** "_s << alerta;
    }
}

// The patched CFDI goes in the envelope with the account; the stamp comes
// back from the stamped CFDI as written there, and the QR image shows the
// stamped CFDI's values.
void tst_ModPacProdigia::timbre()
{
    QFETCH(QString, timbradoOk);
    QFETCH(QString, codigo);
    QFETCH(QString, mensaje);
    QFETCH(QStringList, avisos);
    // The & in the namespace must reach the request body as &amp;, which is checked at the end.
    Ajustes::Almacen().setValue(ModPacProdigia::EspacioNombres().ruta(), u"http://t.example/ws?a=1&b=2"_s);
    m_prodigia->ResponderXml(200, SP::Respuesta(SP::Servicio(timbradoOk, codigo, mensaje, m_timbrado, Uuid)));

    MensajesGrabadora grabadora;
    // The SOAP address given here is not where the request goes; the single request must arrive at
    // the post address.
    QVERIFY(ModPacProdigia::TimbrarProdigia(m_ruta, u"A"_s, 17, u"urn:sin-uso"_s, Direccion(u"servidor"_s)));
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(ModPAC::MensajePAC, QString());
    QCOMPARE(Mod_MultiPac::EstadoHTTP, u"200"_s);
    QVERIFY(!Mod_MultiPac::RechazoLeido);
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), avisos);

    // The stamp as the service wrote it in the CFDI, with the declaration
    // its parent made.
    const QString timbrado = Columna(u"DATOSELECTRONICA"_s, u"TIMBRADO"_s);
    // The stored stamp carries the xsi declaration. Without it, the stamp is text that appears
    // verbatim in the stamped CFDI, so it was cut as written and only gained the declaration from
    // its parent.
    QVERIFY(timbrado.contains(Xsi));
    QVERIFY(m_timbrado.contains(QString(timbrado).remove(Xsi)));
    // Equal canonical forms mean the same content as the stamp that was built, whatever the
    // attribute order or whitespace.
    QCOMPARE(Canonico(timbrado, m_salida->path()), Canonico(m_tfd, m_salida->path()));
    ModTimbre::Timbre t;
    QString motivo;
    // LeerTimbre fills t, and explains any failure in motivo, which becomes the failure text.
    QVERIFY2(ModTimbre::LeerTimbre(timbrado, t, motivo), qPrintable(motivo));
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"UUID"_s), Uuid);
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"SELLOSAT"_s), t.selloSat);
    const QString rutaTfd = m_salida->path() + u"/tfd.xml"_s;
    QVERIFY(T::EscribirArchivo(rutaTfd, timbrado.toUtf8()));
    // The stored stamp must pass the schema on its own, so the added declarations have to be
    // enough.
    const QByteArray falla = FallaEsquema(rutaTfd, u"cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"_s);
    QVERIFY2(falla.isEmpty(), falla.constData());
    // SelloSAT must verify with the authority's certificate over the chain string of the stored
    // stamp.
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(t.selloSat,
                                                         QString::fromUtf8(T::CadenaTimbre(timbrado)),
                                                         FabricaCertificados::CerSAT(), m_salida->path()));
    // The QR code must read the verification page followed by the stamped CFDI's values, where fe
    // is the last eight characters of the fixed seal.
    const QString textoQR = ModTimbre::PaginaVerificacion().valor() + u"?id="_s + Uuid +
                            u"&re=EKU9003173C9&rr=URE180429TM6&tt=1160.50&fe="_s + S::SelloFijo.right(8);
    QCOMPARE(TextoImagenQR(m_salida->path()), textoQR);

    QCOMPARE(m_prodigia->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_prodigia->Peticiones().first();
    QCOMPARE(p.ruta, QByteArray("/ws"));
    // SOAPAction must be sent, and sent empty.
    const std::optional<QByteArray> accion = Encabezado(p, "SOAPAction");
    QVERIFY(accion.has_value());
    QCOMPARE(*accion, QByteArray());
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    const QString ajustado = Ajustado(SP::Cfdi());
    // The patch must change the fixture; otherwise the CDATA check below would pass on an
    // unpatched file.
    QVERIFY(ajustado != SinMarca(SP::Cfdi()));
    // The patched CFDI is sent verbatim inside CDATA.
    QVERIFY(p.cuerpo.contains(QByteArray("<cfdiXml><![CDATA[" + ajustado.toUtf8() + "]]></cfdiXml>")));
    QCOMPARE(S::Elemento(p.cuerpo, u"contrato"_s), Contrato);
    QCOMPARE(S::Elemento(p.cuerpo, u"usuario"_s), Usuario);
    QCOMPARE(S::Elemento(p.cuerpo, u"passwd"_s), Clave);
    QCOMPARE(S::Elemento(p.cuerpo, u"opciones"_s), u"REGRESAR_CON_ERROR_307_XML"_s);
    QVERIFY(p.cuerpo.contains("xmlns:tim=\"http://t.example/ws?a=1&amp;b=2\""));
    QVERIFY(p.cuerpo.contains("<soapenv:Body><tim:timbrado><contrato>"));
    // The file on disk stays as it was sealed.
    QCOMPARE(T::LeerArchivo(m_ruta), SP::Cfdi());
}

void tst_ModPacProdigia::fallos_data()
{
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<Preparacion>("preparar");
    QTest::addColumn<QString>("estadoHttp");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<bool>("rechazo");
    QTest::addColumn<QStringList>("avisos");
    // A preparation that leaves everything as init set it up.
    const Preparacion nada = [] { return true; };
    // The text a read refusal produces: the code and message from the answer, in this layout.
    const QString rechazo =
        u"Error al timbrar\r\nCódigo de respuesta: 200.\r\n Mensaje de respuesta: CFDI 'mal' & roto"_s;
    const QByteArray sinReturn = "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                                 "<ns2:timbradoResponse xmlns:ns2=\"urn:p\"/></S:Body></S:Envelope>";
    // The patched file without any stamp, used as an answer that claims a stamp but has none.
    const QString ajustado = Ajustado(SP::Cfdi());
    // A complement's schema location cannot move to a root that has none.
    const QByteArray sinUbicacion = QByteArray(SP::Cfdi())
                                        .replace("xsi:schemaLocation=\"http://www.sat.gob.mx/cfd/4 "
                                                 "http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd\" ",
                                                 "");
    // The expected text is whatever the patch itself reports for this file, so the row follows the
    // patch's own wording.
    QString errorParche;
    ProdigiaXMLPatch::AjustarNamespacesXML(SinMarca(sinUbicacion), &errorParche);
    for (const QString &m : BaseDePrueba::Motores()) {
        // "True" with a capital letter is not taken as stamped: the answer is read as a refusal,
        // and the rechazo flag is set.
        QTest::newRow(NombreFila(m, "True no es timbrado"))
            << u"servidor"_s << 200
            << SP::Respuesta(SP::Servicio(u"True"_s, u"200"_s, u"CFDI 'mal' & roto"_s, m_timbrado, Uuid))
            << nada << u"200"_s << rechazo << 1 << true << QStringList{Aviso(rechazo)};
        QTest::newRow(NombreFila(m, "sin return"))
            << u"servidor"_s << 200 << sinReturn << nada << u"200"_s << kSinReturn << 1 << false
            << QStringList{Aviso(kSinReturn)};
        // "avisado" stands for a box with the parser's own words; fallos replaces it with the
        // actual message.
        QTest::newRow(NombreFila(m, "cuerpo vacío"))
            << u"servidor"_s << 200 << QByteArray() << nada << u"200"_s << kNoXml + u"…"_s << 1 << false
            << QStringList{u"avisado"_s};
        QTest::newRow(NombreFila(m, "respuesta que no es XML"))
            << u"servidor"_s << 200 << QByteArray("<S:Envelope><sin cierre") << nada << u"200"_s
            << kNoXml + u"…"_s << 1 << false << QStringList{u"avisado"_s};
        QTest::newRow(NombreFila(m, "return que no es XML"))
            << u"servidor"_s << 200 << SP::Respuesta(u"<servicioTimbrado>"_s) << nada << u"200"_s
            << u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: …"_s << 1 << false
            << QStringList{u"avisado"_s};
        QTest::newRow(NombreFila(m, "return sin servicioTimbrado"))
            << u"servidor"_s << 200 << SP::Respuesta(u"<otro><codigo>307</codigo></otro>"_s) << nada
            << u"200"_s << kSinServicio << 1 << false << QStringList{Aviso(kSinServicio)};
        QTest::newRow(NombreFila(m, "CFDI sin timbre"))
            << u"servidor"_s << 200
            << SP::Respuesta(SP::Servicio(u"true"_s, u"200"_s, QString(), ajustado, Uuid)) << nada << u"200"_s
            << kDatos << 1 << false << QStringList{Inesperado(kDatos)};
        QTest::newRow(NombreFila(m, "UUID distinto del timbre"))
            << u"servidor"_s << 200
            << SP::Respuesta(SP::Servicio(u"true"_s, u"200"_s, QString(), m_timbrado,
                                          u"6FB2822E-396D-4725-8521-CDC4BDD20CCF"_s))
            << nada << u"200"_s << kDatos << 1 << false << QStringList{Inesperado(kDatos)};
        // A 500 with a body that is not XML quotes the body in the message, with no box and no
        // refusal.
        QTest::newRow(NombreFila(m, "500")) << u"servidor"_s << 500 << QByteArray("<fault/>") << nada
                                            << u"500"_s << kEstado500 << 1 << false << QStringList();
        // The provider's refusal code is its refusal whatever the status;
        // with an error status it is told without a box, as the status is.
        QTest::newRow(NombreFila(m, "500 con rechazo"))
            << u"servidor"_s << 500
            << SP::Respuesta(SP::Servicio(u"false"_s, u"301"_s, u"CFDI 'mal' & roto"_s, QString(), Uuid)) << nada
            << u"500"_s
            << u"Error Codigo de Estado Web Service Status: 500: Internal Server Error , Respuesta recibida: "
               u"<?xml…</S:Envelope> Error al timbrar\r\nCódigo de respuesta: 301.\r\n Mensaje de respuesta: "
               u"CFDI 'mal' & roto"_s
            << 1 << true << QStringList();
        // The stamp of an earlier request, or no code, is not: the provider
        // may hold a stamp.
        QTest::newRow(NombreFila(m, "500 con 307"))
            << u"servidor"_s << 500
            << SP::Respuesta(SP::Servicio(u"false"_s, u"307"_s, u"Ya timbrado"_s, m_timbrado, Uuid)) << nada
            << u"500"_s << u"Error Codigo de Estado Web Service Status: 500: …</S:Envelope>"_s << 1 << false
            << QStringList();
        // A 500 that carries no code is treated like a 307: the refusal is not marked as read.
        QTest::newRow(NombreFila(m, "500 sin código"))
            << u"servidor"_s << 500
            << SP::Respuesta(SP::Servicio(u"false"_s, QString(), u"Error interno"_s, QString(), Uuid)) << nada
            << u"500"_s << u"Error Codigo de Estado Web Service Status: 500: …</S:Envelope>"_s << 1 << false
            << QStringList();
        // A 404 with an empty body ends the text right after "Respuesta recibida: ".
        QTest::newRow(NombreFila(m, "404"))
            << u"servidor"_s << 404 << QByteArray() << nada << u"404"_s
            << u"Error Codigo de Estado Web Service Status: 404: Not Found , Respuesta recibida: "_s << 1
            << false << QStringList();
        // Nothing listens on that port, so no request reaches the fake server and the status is
        // 12029.
        QTest::newRow(NombreFila(m, "puerto cerrado"))
            << u"cerrado"_s << 0 << QByteArray() << nada << u"12029"_s << u"Error: 12029: …"_s + kSinConexion
            << 0 << false << QStringList();
        QTest::newRow(NombreFila(m, "nombre sin resolver"))
            << u"https://nohay.invalid/ws"_s << 0 << QByteArray() << nada << u"12007"_s
            << u"Error: 12007: …"_s + kSinNombre << 0 << false << QStringList();
        QTest::newRow(NombreFila(m, "sin dirección"))
            << QString() << 0 << QByteArray() << nada << u"12007"_s << u"Error: 12007: …"_s + kSinNombre << 0
            << false << QStringList();
        // Only the silent server is asked, so the answering one sees no request.
        QTest::newRow(NombreFila(m, "tiempo agotado")) << u"mudo"_s << 0 << QByteArray() << nada << u"12002"_s
                                                       << u"Error: 12002: …"_s << 0 << false << QStringList();
        // A plain http address on another host is refused before anything is sent, and no status
        // is set.
        QTest::newRow(NombreFila(m, "http fuera de esta máquina"))
            << u"http://timbrado.example.com/ws"_s << 0 << QByteArray() << nada << QString()
            << u"La dirección del servicio debe usar https: http://timbrado.example.com/ws"_s << 0 << false
            << QStringList();
        // With no password stored, nothing is sent and the message is the text for a missing
        // account.
        QTest::newRow(NombreFila(m, "sin contraseña"))
            << u"servidor"_s << 200 << QByteArray() << Preparacion([] {
                   Ajustes::Almacen().remove(ModPacProdigia::PasswordTimbrado().ruta());
                   return true;
               })
            << QString() << ModPAC::TextoSinCuenta << 0 << false << QStringList();
        // Points m_ruta at an empty file; the message must name that file.
        QTest::newRow(NombreFila(m, "archivo vacío"))
            << u"servidor"_s << 200 << QByteArray() << Preparacion([this] {
                   m_ruta = m_salida->path() + u"/vacio.xml"_s;
                   return T::EscribirArchivo(m_ruta, QByteArray());
               })
            << QString() << u"No se pudo leer el archivo del CFDI: …vacio.xml"_s << 0 << false
            << QStringList();
        // Replaces the sealed file with the version whose root has no schema location, so the
        // patch fails and reports an unexpected error.
        QTest::newRow(NombreFila(m, "declaraciones que no pueden subir"))
            << u"servidor"_s << 200 << QByteArray()
            << Preparacion([this, sinUbicacion] { return T::EscribirArchivo(m_ruta, sinUbicacion); })
            << QString() << errorParche << 0 << false << QStringList{Inesperado(errorParche)};
    }
}

// Every way a try fails leaves its own text in MensajePAC and TIMBRADO, the
// status the dispatcher judges it by, and no stamp.
void tst_ModPacProdigia::fallos()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(Preparacion, preparar);
    QFETCH(QString, estadoHttp);
    QFETCH(QString, mensaje);
    QFETCH(int, peticiones);
    QFETCH(bool, rechazo);
    QFETCH(QStringList, avisos);
    // Runs after init, before an answer is queued, so a row may change the settings or the file
    // that is sent.
    QVERIFY(preparar());
    // Rows with status 0 queue no answer; they expect that no request reaches this server.
    if (estado)
        m_prodigia->ResponderXml(estado, cuerpo);
    MensajesGrabadora grabadora;
    // Every row here must make the call fail.
    QVERIFY(!ModPacProdigia::TimbrarProdigia(m_ruta, u"A"_s, 17, QString(), Direccion(direccion)));
    QCOMPARE(Mod_MultiPac::EstadoHTTP, estadoHttp);
    QVERIFY2(S::Coincide(ModPAC::MensajePAC, mensaje), qPrintable(ModPAC::MensajePAC));
    QCOMPARE(m_prodigia->Peticiones().size(), peticiones);
    QCOMPARE(Mod_MultiPac::RechazoLeido, rechazo);
    QVERIFY(!ModPAC::TimbradoExitoso);
    // The failure text is stored in TIMBRADO exactly as it is in MensajePAC, while UUID and
    // SELLOSAT stay empty.
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"TIMBRADO"_s), ModPAC::MensajePAC);
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"UUID"_s), QString());
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"SELLOSAT"_s), QString());
    // An answer the client could not read is shown with the parser's words.
    if (avisos == QStringList{u"avisado"_s})
        avisos = QStringList{Aviso(ModPAC::MensajePAC)};
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), avisos);
}

// A document that already has its stamp keeps it whatever a later try says.
void tst_ModPacProdigia::falloNoTocaUnTimbre()
{
    // Gives the document a stored stamp first. There is no WHERE clause, so every row is set, and
    // only A17 is checked.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET TIMBRADO = ?, UUID = ?, SELLOSAT = 'S'"_s, {m_tfd, Uuid}));
    m_prodigia->ResponderXml(500, "<fault/>");
    QVERIFY(!ModPacProdigia::TimbrarProdigia(m_ruta, u"A"_s, 17, QString(), Direccion(u"servidor"_s)));
    // The failure is still reported, but the three stored columns keep the earlier stamp.
    QCOMPARE(ModPAC::MensajePAC, kEstado500);
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"TIMBRADO"_s), m_tfd);
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"UUID"_s), Uuid);
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"SELLOSAT"_s), u"S"_s);
}

void tst_ModPacProdigia::despachador_data()
{
    QTest::addColumn<bool>("prodigiaPrimero");
    QTest::addColumn<QString>("ateb");     // "cerrado" or "timbre"
    QTest::addColumn<QString>("prodigia"); // "timbre", "500" or "rechazo500" (its refusal code)
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<int>("peticionesProdigia");
    QTest::addColumn<int>("peticionesAteb"); // ATEB stamps when it was asked
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("pendiente");
    QTest::addColumn<QStringList>("avisos");
    // The information box expected whenever the document ends up stamped.
    const QStringList exito{u"Kantelo | CFDI A17 GENERADO EXITOSAMENTE"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        // The other provider comes first but its port is closed, so it gets no request, and the
        // client under test stamps with one request.
        QTest::newRow(NombreFila(m, "ATEB cerrado, PRODIGIA timbra"))
            << false << u"cerrado"_s << u"timbre"_s << true << 1 << 0 << QString() << QString() << exito;
        // The client under test comes first and answers 500. The counts expect four requests to it
        // and none to the other provider; the document is left pending on it, with the 500 text as
        // its error.
        QTest::newRow(NombreFila(m, "PRODIGIA contesta 500"))
            << true << u"timbre"_s << u"500"_s << false << 4 << 0 << kEstado500 << u"PRODIGIA"_s
            << QStringList();
        // A 500 that carries the refusal code lets the dispatcher move on after one request, and
        // the other provider stamps.
        QTest::newRow(NombreFila(m, "PRODIGIA rechaza con 500, ATEB timbra"))
            << true << u"timbre"_s << u"rechazo500"_s << true << 1 << 1 << QString() << QString() << exito;
    }
}

// The dispatcher with this client: a provider never reached lets PRODIGIA
// stamp; a PRODIGIA that answered 500 may hold a stamp, so it keeps the
// document, unless the answer was its refusal code.
void tst_ModPacProdigia::despachador()
{
    QFETCH(bool, prodigiaPrimero);
    QFETCH(QString, ateb);
    QFETCH(QString, prodigia);
    QFETCH(bool, resultado);
    QFETCH(int, peticionesProdigia);
    QFETCH(int, peticionesAteb);
    QFETCH(QString, error);
    QFETCH(QString, pendiente);
    QFETCH(QStringList, avisos);
    RegistroPac::RegistrarVentanas();
    ServidorFalso servidorAteb;
    QVERIFY(servidorAteb.Iniciar());
    // The other server always answers with a stamp; whether it is asked depends on the order and
    // on the first provider's outcome.
    servidorAteb.ResponderXml(200, S::RespuestaTimbre(m_tfd));
    // prodigiaPrimero puts the client under test in place 1 and the other provider in place 2.
    QVERIFY(Pac(u"ATEB"_s, prodigiaPrimero ? 2 : 1,
                ateb == u"cerrado"_s ? Direccion(u"cerrado"_s) : servidorAteb.Direccion() + u"/ws"_s));
    QVERIFY(Pac(u"PRODIGIA"_s, prodigiaPrimero ? 1 : 2, Direccion(u"servidor"_s)));
    if (prodigia == u"500"_s)
        m_prodigia->ResponderXml(500, "<fault/>");
    else if (prodigia == u"rechazo500"_s)
        m_prodigia->ResponderXml(
            500, SP::Respuesta(SP::Servicio(u"false"_s, u"301"_s, u"CFDI mal formado"_s, QString(), Uuid)));
    else
        m_prodigia->ResponderXml(
            200, SP::Respuesta(SP::Servicio(u"true"_s, u"200"_s, QString(), m_timbrado, Uuid)));

    MensajesGrabadora grabadora;
    QCOMPARE(Mod_MultiPac::TimbrarMultiPac(m_ruta, u"A"_s, 17), resultado);
    QCOMPARE(m_prodigia->Peticiones().size(), peticionesProdigia);
    QCOMPARE(servidorAteb.Peticiones().size(), peticionesAteb);
    // The provider column names the other provider whenever it got a request, and the client under
    // test otherwise.
    QCOMPARE(Columna(u"DATOS_RESPONSE"_s, u"PROVEEDORTIMBRADO"_s), peticionesAteb ? u"ATEB"_s : u"PRODIGIA"_s);
    QCOMPARE(Columna(u"DATOS_RESPONSE"_s, u"ERRORTIMBRADO"_s), error);
    QCOMPARE(Columna(u"DATOS_RESPONSE"_s, u"PACPENDIENTE"_s), pendiente);
    // The UUID is stored only when the dispatcher reports success.
    QCOMPARE(Columna(u"DATOSELECTRONICA"_s, u"UUID"_s), resultado ? Uuid : QString());
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), avisos);
}

// A saved invoice goes from the CFDI writer through the dispatcher to the
// Prodigia service: the service gets the sealed file patched, and the file
// kept as issued is the CFDI the service stamped.
void tst_ModPacProdigia::delEscritorAlTimbre()
{
    FabricaCfdi::Documento d;
    // Inserts a new invoice and seals it; a database error is shown through its description.
    QVERIFY(FabricaCfdi::Insertar(d));
    {
        ErrorBD error;
        QVERIFY2(FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error), qPrintable(error.descripcion()));
    }
    RegistroPac::RegistrarVentanas();
    QVERIFY(Pac(u"PRODIGIA"_s, 1, Direccion(u"servidor"_s)));
    // The fake service stamps the file the writer has just sealed.
    QString enviado, timbrado;
    // Replaces the dispatcher entry point so that, when the writer calls it, the queued answer is
    // built from the very file just sealed. It then hands over to TimbrarConProveedores.
    Mod_MultiPac::TimbrarMultiPac = [&](const QString &ruta, const QString &serie, int folio) {
        // What the client is expected to send: the sealed file, patched.
        enviado = Ajustado(T::LeerArchivo(ruta));
        timbrado = SP::Timbrar(enviado, T::Timbre(ruta));
        m_prodigia->ResponderXml(200,
                                 SP::Respuesta(SP::Servicio(u"true"_s, u"200"_s, QString(), timbrado, Uuid)));
        return Mod_MultiPac::TimbrarConProveedores(ruta, serie, folio);
    };

    MensajesGrabadora grabadora;
    // Runs the whole chain from the writer, expecting one success box for A125.
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s));
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | CFDI A125 GENERADO EXITOSAMENTE"_s});
    QCOMPARE(m_prodigia->Peticiones().size(), 1);
    // The request carries the patched file in CDATA, unchanged.
    QVERIFY(m_prodigia->Peticiones().first().cuerpo.contains(
        QByteArray("<cfdiXml><![CDATA[" + enviado.toUtf8() + "]]>")));
    // The non-ASCII receiver name must reach the service intact.
    QVERIFY(enviado.contains(u"UNIVERSIDAD ROBOTICA ESPAÑOLA"_s));

    // The emitted file must match the XMLEMITIDO column byte for byte.
    const QByteArray emitido = T::LeerArchivo(m_salida->path() + u"/A125.xml"_s);
    QCOMPARE(
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toByteArray(),
        emitido);
    // The mark is dropped before the canonical form is taken, since the emitted file may start
    // with one.
    const QByteArray canonico = Canonico(SinMarca(emitido), m_salida->path());
    QVERIFY(canonico.contains("TimbreFiscalDigital"));
    // Equal canonical forms show that the file kept as issued is the CFDI the service stamped.
    QCOMPARE(canonico, Canonico(timbrado, m_salida->path()));
    const QString ruta = m_salida->path() + u"/A125.xml"_s;
    // The emitted file must pass the complete CFDI 4.0 schema.
    const QByteArray falla = FallaEsquema(ruta, u"cfdi40-completo.xsd"_s);
    QVERIFY2(falla.isEmpty(), falla.constData());
    QByteArray cadena;
    // The authority's original-chain XSLT, run over the emitted file, must give exactly the chain
    // stored in CADENAORIG.
    QCOMPARE(T::Herramienta(u"xsltproc"_s,
                            {T::RutaSat(u"cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt"_s), ruta},
                            &cadena),
             0);
    QCOMPARE(
        QString::fromUtf8(cadena),
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toString());
}

KANTELO_PRUEBA(tst_ModPacProdigia)
#include "tst_ModPacProdigia.moc"
