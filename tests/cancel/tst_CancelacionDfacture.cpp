/*
 * Tests the second provider's cancellation call, EnviarCancelacion, against one local fake server,
 * and also tests the TotalLlano formatter. init seeds a credit invoice that already holds code 211
 * and acknowledgement 'previo'. It also adds an active APROBACION row pointing at the certificate
 * and key written in initTestCase, a CLAFIEL folder, the provider settings and the request file
 * CancelXMLA128.xml. The tests check what is sent, what is stored for each answer code, where the
 * acknowledgement file lands, and that failures before or during sending keep the stored values
 * and the request file.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "FabricaTimbres.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "cancel/ModCancelacion_Dfacture.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/ModPAC.h"
#include "pac/ModPacDfacture.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModCancelacion_Dfacture;
using Mensajes::Icono;

namespace {

// UUID of the credit invoice, expected back in the request's uuid element.
const QString Uuid = u"6F1C2A6E-0000-4000-8000-000000000128"_s;
constexpr qint32 Folio = FabricaCancelacion::Credito;
// Certificate and key contain NUL and bytes above 0x7F, so enviado proves they are sent as raw
// file bytes in base64, not as text.
const QByteArray Certificado = "certificado\x00\x01\xFF de prueba";
const QByteArray Llave = "llave\x00\x02\xFE privada";
// Acknowledgement with a non-ASCII note, so the saved file's bytes check the UTF-8 round trip
// through base64.
const QString AcuseTexto = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Acuse><Folios><EstatusUUID>201</EstatusUUID>"
                           u"</Folios><Nota>AÑO</Nota></Acuse>"_s;

const QString Envoltura = u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"_s;
const QString Cierre = u"</s:Body></s:Envelope>"_s;
const QString NsA = u" xmlns:a=\"http://schemas.datacontract.org/2004/07/WSTimbrado\""_s;

// Answer to CancelarCFDI in the data-contract namespace; the message is escaped so any text stays
// valid XML.
QByteArray Respuesta(const QString &codigo, const QString &mensaje)
{
    return (Envoltura + u"<CancelarCFDIResponse xmlns=\"http://tempuri.org/\"><CancelarCFDIResult"_s + NsA +
            u"><a:codigo>"_s + codigo + u"</a:codigo><a:mensaje>"_s + mensaje.toHtmlEscaped() +
            u"</a:mensaje></CancelarCFDIResult></CancelarCFDIResponse>"_s + Cierre)
        .toUtf8();
}

// A null acuse, not merely an empty one, leaves AcuseCancelacionResult without an acuse element;
// otherwise the text is UTF-8 encoded and put in base64.
QByteArray RespuestaAcuse(const QString &acuse)
{
    const QString elemento =
        acuse.isNull() ? QString() : u"<a:acuse>"_s + QString::fromLatin1(acuse.toUtf8().toBase64()) + u"</a:acuse>"_s;
    return (Envoltura + u"<AcuseCancelacionResponse xmlns=\"http://tempuri.org/\"><AcuseCancelacionResult"_s + NsA +
            u">"_s + elemento + u"</AcuseCancelacionResult></AcuseCancelacionResponse>"_s + Cierre)
        .toUtf8();
}

// Stored code and acknowledgement of the credit invoice, in that order.
QStringList Guardado()
{
    return FabricaCancelacion::CodigoYAcuse(u"A"_s, Folio);
}

} // namespace

class tst_CancelacionDfacture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void totalLlano_data();
    void totalLlano();
    void enviado_data() { AgregarMotores(); }
    void enviado();
    void codigos_data();
    void codigos();
    void sinCodigoConservaTodo_data();
    void sinCodigoConservaTodo();
    void nadaSeEnvia_data();
    void nadaSeEnvia();
    void sinRespuesta_data() { AgregarMotores(); }
    void sinRespuesta();

private:
    // An empty url targets the fake server's WSTimbradoSOAP.svc endpoint; nadaSeEnvia and
    // sinRespuesta pass other addresses.
    bool Cancelar(const QString &url = {});

    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    // Folder named by the CLAFIEL row, created fresh for each row so one row's acknowledgement
    // file is never seen by the next.
    std::unique_ptr<QTemporaryDir> m_clafiel;
    ServidorFalso m_dfacture;
};

void tst_CancelacionDfacture::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
    QVERIFY(m_dfacture.Iniciar());
    // The active APROBACION row names these two files inside the data folder.
    QVERIFY(FabricaTimbres::EscribirArchivo(m_datos.filePath(u"dfc.cer"_s), Certificado));
    QVERIFY(FabricaTimbres::EscribirArchivo(m_datos.filePath(u"dfc.key"_s), Llave));
}

void tst_CancelacionDfacture::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    // totalLlano's tags name no engine and it needs no database, so init stops here for its rows.
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return;
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    m_clafiel = std::make_unique<QTemporaryDir>();
    // Starting values 211 and 'previo' let each test tell whether the call replaced or kept them.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = '211', ACUSECANCELACION = 'previo' "
                     u"WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {Uuid, Folio}));
    // One-decimal total that enviado expects to be sent as 1160.5.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET TOTAL = 1160.5 WHERE SERIE = 'A' AND FOLIO = ?"_s, {Folio}));
    // The inactive row names files never written here, so only the active row's files and password
    // can work. The password is stored in base64 with surrounding spaces; enviado expects it
    // trimmed to 'clave de llave'.
    QVERIFY(Ejecutar(u"INSERT INTO APROBACION (SERIE, ACTIVO, ARCHCERTIFCADO, Sello, CONTRAS) VALUES "
                     u"('A', 0, 'otro.cer', 'otro.key', ''), ('A', 1, 'dfc.cer', 'dfc.key', ?)"_s,
                     {QString::fromLatin1(QByteArray("  clave de llave ").toBase64())}));
    // The folder path is stored with a trailing slash.
    QVERIFY(Ejecutar(u"INSERT INTO CLAFIEL (SERIE, RUTA) VALUES ('A', ?)"_s, {QString(m_clafiel->path() + u"/"_s)}));
    ModDfacture::DireccionDfacture().guardar(m_dfacture.Direccion());
    ModDfacture::UsuarioDfacture().guardar(u"REVENDEDOR01"_s);
    ModDfacture::PasswordDfacture().guardar(u"clave-reven"_s);
    ModDfacture::EspacioNombresDfacture().guardar(u"http://tempuri.org/"_s);
    PausaCancelacionDfacture().guardar(0);
    // Whether this request file survives the call tells if it was consumed: enviado expects it
    // gone, and the failing paths expect it kept.
    QVERIFY(FabricaTimbres::EscribirArchivo(m_salida->filePath(u"CancelXMLA128.xml"_s), "<Cancelacion/>"));
    // A prior message, so sinRespuesta can see it replaced.
    ModPAC::MensajePAC = u"de antes"_s;
}

void tst_CancelacionDfacture::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
    m_clafiel.reset();
}

bool tst_CancelacionDfacture::Cancelar(const QString &url)
{
    return EnviarCancelacion(m_salida->filePath(u"CancelXMLA128.xml"_s), u"A"_s, Folio, u"FACTURAS"_s,
                             u"http://tempuri.org/IWSTimbradoSOAP/CancelarCFDI"_s,
                             url.isEmpty() ? m_dfacture.Direccion() + u"/WSTimbradoSOAP.svc"_s : url);
}

void tst_CancelacionDfacture::totalLlano_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("llano");
    // Trailing zeros and a bare point are dropped: 1160.500000 gives 1160.5 and 100.0000 gives
    // 100, while 0.125001 stays unchanged.
    QTest::newRow("un decimal") << u"1160.500000"_s << u"1160.5"_s;
    QTest::newRow("entero") << u"100.0000"_s << u"100"_s;
    QTest::newRow("seis decimales") << u"0.125001"_s << u"0.125001"_s;
}

void tst_CancelacionDfacture::totalLlano()
{
    QFETCH(QString, total);
    QFETCH(QString, llano);
    QCOMPARE(TotalLlano(Decimal::Leer(total)), llano);
}

// What DFacture receives: the files' bytes, the password trimmed, the
// total as stored.
void tst_CancelacionDfacture::enviado()
{
    m_dfacture.ResponderXml(200, Respuesta(u"211"_s, u"Pendiente"_s));
    // Counting requests first lets exactly one more prove a single call.
    const qsizetype antes = m_dfacture.Peticiones().size();
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    QCOMPARE(m_dfacture.Peticiones().size(), antes + 1);
    const ServidorFalso::Peticion &p = m_dfacture.Peticiones().last();
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray("http://tempuri.org/IWSTimbradoSOAP/CancelarCFDI"));
    QDomDocument d;
    // Parsed with namespaces on, so namespaceURI below is filled in.
    QVERIFY(d.setContent(p.cuerpo, true));
    const QDomElement cancelar =
        d.documentElement().firstChildElement(u"Body"_s).firstChildElement(u"CancelarCFDI"_s);
    QCOMPARE(cancelar.namespaceURI(), u"http://tempuri.org/"_s);
    const auto texto = [&](const QString &nombre) { return cancelar.firstChildElement(nombre).text(); };
    QCOMPARE(texto(u"user"_s), u"REVENDEDOR01"_s);
    QCOMPARE(texto(u"password"_s), u"clave-reven"_s);
    QCOMPARE(texto(u"rfcEmisor"_s), u"EKU9003173C9"_s);
    QCOMPARE(texto(u"rfcReceptor"_s), u"AES020202CD2"_s);
    QCOMPARE(texto(u"uuid"_s), Uuid);
    QCOMPARE(texto(u"total"_s), u"1160.5"_s);
    // Decoded and compared byte for byte with the files written in initTestCase.
    QCOMPARE(QByteArray::fromBase64(texto(u"certificado"_s).toLatin1()), Certificado);
    QCOMPARE(QByteArray::fromBase64(texto(u"llave"_s).toLatin1()), Llave);
    QCOMPARE(texto(u"password_llave"_s), u"clave de llave"_s);
    // A sent request removes its request file.
    QVERIFY(!QFile::exists(m_salida->filePath(u"CancelXMLA128.xml"_s)));
}

void tst_CancelacionDfacture::codigos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("acuse"); // what AcuseCancelacion answers; null: not asked
    QTest::addColumn<bool>("sinClafiel");
    QTest::addColumn<QStringList>("guardado");
    QTest::addColumn<QString>("visto");
    QTest::addColumn<QString>("archivo"); // "clafiel", "sucursal" or empty: none
    const QString nulo;
    // Built with MensajeError itself, so the row follows that helper's format.
    const QString error305 = u"ZORVATFAC | "_s + MensajeError(u"305"_s, u"Certificado revocado"_s);
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "201 con acuse"))
            << u"201"_s << AcuseTexto << false << QStringList{u"201"_s, AcuseTexto}
            << u"Kantelo | El Documento Electronico ha sido Cancelalado"_s << u"clafiel"_s;
        // With CLAFIEL emptied, the acknowledgement file goes to the output folder instead.
        QTest::newRow(NombreFila(m, "202 sin CLAFIEL: la carpeta de la sucursal"))
            << u"202"_s << AcuseTexto << true << QStringList{u"202"_s, AcuseTexto}
            << u"Kantelo | El UUID ha sido Previamente Cancelado"_s << u"sucursal"_s;
        // 201 with an empty acknowledgement answer: the code is stored, 'previo' is kept, and
        // there is no message and no file.
        QTest::newRow(NombreFila(m, "201 sin acuse leído"))
            << u"201"_s << QString() << false << QStringList{u"201"_s, u"previo"_s} << QString() << QString();
        QTest::newRow(NombreFila(m, "203")) << u"203"_s << nulo << false << QStringList{u"203"_s, u"previo"_s}
                                           << u"Kantelo | UUID No aplicable para cancelación"_s << QString();
        QTest::newRow(NombreFila(m, "205")) << u"205"_s << nulo << false << QStringList{u"205"_s, u"previo"_s}
                                           << u"Kantelo | UUID No existe"_s << QString();
        QTest::newRow(NombreFila(m, "402")) << u"402"_s << nulo << false << QStringList{u"402"_s, u"previo"_s}
                                           << u"Kantelo | El UUID enviado no tiene un formato correcto"_s
                                           << QString();
        QTest::newRow(NombreFila(m, "602")) << u"602"_s << nulo << false << QStringList{u"602"_s, u"previo"_s}
                                           << u"Kantelo | Comprobante no encontrado."_s + Senas(Icono::Critico)
                                           << QString();
        QTest::newRow(NombreFila(m, "211"))
            << u"211"_s << nulo << false << QStringList{u"211"_s, u"previo"_s}
            << u"Kantelo | Comprobante enviado a Cancelar, Pendiente de respuesta."_s + Senas(Icono::Exclamacion)
            << QString();
        QTest::newRow(NombreFila(m, "214"))
            << u"214"_s << nulo << false << QStringList{u"214"_s, u"previo"_s}
            << u"Kantelo | Comprobante en Proceso de cancelación."_s + Senas(Icono::Exclamacion) << QString();
        // 305 is a rejection: the acknowledgement is cleared to an empty string and the message
        // comes from MensajeError.
        QTest::newRow(NombreFila(m, "305: rechazo")) << u"305"_s << nulo << false << QStringList{u"305"_s, u""_s}
                                                    << error305 + Senas(Icono::Critico) << QString();
    }
}

void tst_CancelacionDfacture::codigos()
{
    QFETCH(QString, codigo);
    QFETCH(QString, acuse);
    QFETCH(bool, sinClafiel);
    QFETCH(QStringList, guardado);
    QFETCH(QString, visto);
    QFETCH(QString, archivo);
    if (sinClafiel)
        QVERIFY(Ejecutar(u"DELETE FROM CLAFIEL"_s));
    // The message text is the same in every row; only the 305 row expects to see it.
    m_dfacture.ResponderXml(200, Respuesta(codigo, u"Certificado revocado"_s));
    // Only 201 and 202 lead to the acknowledgement request, so only they get a second answer
    // queued.
    if (codigo == u"201"_s || codigo == u"202"_s)
        m_dfacture.ResponderXml(200, RespuestaAcuse(acuse));
    MensajesGrabadora mensajes;
    QVERIFY(Cancelar());
    QCOMPARE(Guardado(), guardado);
    QCOMPARE(Vistos(mensajes, Icono::Ninguno), visto.isEmpty() ? QStringList() : QStringList{visto});
    const QString enClafiel = m_clafiel->filePath(u"CancelXMLAcuseA128.xml"_s);
    const QString enSucursal = m_salida->filePath(u"CancelXMLAcuseA128.xml"_s);
    // Each row expects the file in exactly one of the two folders or in neither.
    QCOMPARE(QFile::exists(enClafiel), archivo == u"clafiel"_s);
    QCOMPARE(QFile::exists(enSucursal), archivo == u"sucursal"_s);
    if (!archivo.isEmpty())
        QCOMPARE(FabricaTimbres::LeerArchivo(archivo == u"clafiel"_s ? enClafiel : enSucursal), AcuseTexto.toUtf8());
}

void tst_CancelacionDfacture::sinCodigoConservaTodo_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Three answers without a readable code: a SOAP fault with status 500, an HTML page with
        // 502, and non-XML text with 200.
        QTest::newRow(NombreFila(m, "falla SOAP"))
            << 500
            << (Envoltura + u"<s:Fault><faultcode>s:Client</faultcode><faultstring>Usuario inválido</faultstring>"
                            u"</s:Fault>"_s + Cierre)
                   .toUtf8();
        QTest::newRow(NombreFila(m, "página de error")) << 502 << QByteArray("<html><body>Bad gateway</body></html>");
        QTest::newRow(NombreFila(m, "texto que no es XML")) << 200 << QByteArray("ok & listo");
    }
}

// An answer without a code leaves the stored code and acknowledgement as
// they were (a cancellation in process stays in process) and is False.
void tst_CancelacionDfacture::sinCodigoConservaTodo()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    m_dfacture.ResponderXml(estado, cuerpo);
    MensajesGrabadora mensajes;
    QVERIFY(!Cancelar());
    QCOMPARE(Guardado(), (QStringList{u"211"_s, u"previo"_s}));
    // The message ends after 'Código : ' because no code was read.
    QCOMPARE(Vistos(mensajes, Icono::Critico),
             QStringList{u"ZORVATFAC | Error al Procesar la Cancelacion.\r\nDetalles:\r\nCódigo : "_s});
}

void tst_CancelacionDfacture::nadaSeEnvia_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("url");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Each row breaks one precondition before sending: a key path outside the folder, a
        // certificate in a subfolder, no active approval, no electronic-data row, a missing key
        // file, or a plain http endpoint.
        QTest::newRow(NombreFila(m, "llave fuera de la carpeta"))
            << u"UPDATE APROBACION SET Sello = '../x.key' WHERE ACTIVO = 1"_s << QString();
        QTest::newRow(NombreFila(m, "certificado en otra carpeta"))
            << u"UPDATE APROBACION SET ARCHCERTIFCADO = 'sub/dfc.cer' WHERE ACTIVO = 1"_s << QString();
        QTest::newRow(NombreFila(m, "sin aprobación activa")) << u"UPDATE APROBACION SET ACTIVO = 0"_s << QString();
        QTest::newRow(NombreFila(m, "sin datos electrónicos"))
            << u"DELETE FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 128"_s << QString();
        QTest::newRow(NombreFila(m, "llave que no existe"))
            << u"UPDATE APROBACION SET Sello = 'no-existe.key' WHERE ACTIVO = 1"_s << QString();
        QTest::newRow(NombreFila(m, "http sin cifrar")) << QString() << u"http://dfacture.example/WS.svc"_s;
    }
}

// Nothing read is sent, nothing is stored, the request file stays.
void tst_CancelacionDfacture::nadaSeEnvia()
{
    QFETCH(QString, antes);
    QFETCH(QString, url);
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    const qsizetype enviadas = m_dfacture.Peticiones().size();
    MensajesGrabadora mensajes;
    QVERIFY(!Cancelar(url));
    QCOMPARE(m_dfacture.Peticiones().size(), enviadas);
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(QFile::exists(m_salida->filePath(u"CancelXMLA128.xml"_s)));
    // With the DATOSELECTRONICA row deleted there is no stored code to compare.
    if (!antes.contains(u"DATOSELECTRONICA"_s))
        QCOMPARE(Guardado(), (QStringList{u"211"_s, u"previo"_s}));
}

void tst_CancelacionDfacture::sinRespuesta()
{
    MensajesGrabadora mensajes;
    // DireccionCerrada gives an address where nothing listens, so the request fails at connection.
    QVERIFY(!Cancelar(ServidorFalso::DireccionCerrada(u"/WS.svc"_s)));
    // The 'de antes' message set in init is replaced by the no-connection text.
    QCOMPARE(ModPAC::MensajePAC, u"Sin conexión a internet"_s);
    QCOMPARE(Guardado(), (QStringList{u"211"_s, u"previo"_s}));
    QVERIFY(QFile::exists(m_salida->filePath(u"CancelXMLA128.xml"_s)));
}

KANTELO_PRUEBA(tst_CancelacionDfacture)
#include "tst_CancelacionDfacture.moc"
