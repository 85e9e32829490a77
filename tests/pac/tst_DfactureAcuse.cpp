/*
 * Tests the call that fetches a cancellation acknowledgement for a stamped document from a
 * provider's SOAP service. init prepares the chosen engine with a sealed document A-17 carrying a
 * fixed UUID, starts a fake server and stores its address, user and password as that provider's
 * settings. It also seeds the shared HTTP status and PAC message with marker values. The tests
 * check how the Base64 acknowledgement is decoded, that a failure leaves the caller's string
 * unchanged, that a document with no row sends nothing, how silent answers are retried, and that
 * an address without https is refused.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "SobresAteb.h"
#include "SobresCancelacion.h"

#include "core/base/Ajustes.h"
#include "pac/ModDfactureAcuse.h"
#include "pac/ModPAC.h"
#include "pac/ModPacDfacture.h"
#include "pac/Mod_MultiPac.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace S = SobresAteb;
namespace C = SobresCancelacion;

namespace {

const QString Usuario = u"ABC010101AB1"_s;
// The ampersand and angle brackets must be escaped in the body and still read back equal.
const QString Clave = u"clave & <x>"_s;
// init writes this UUID into DATOSELECTRONICA, and it must come out as the request's uuid element.
const QString Uuid = u"6F1C2A6E-0000-4000-8000-000000000017"_s;
// The starting value of the out-parameter; every failed call must leave it unchanged.
const QString Previo = u"acuse previo"_s;
// A marker for EstadoHTTP; every test here expects the acknowledgement call to leave it as it was.
const QString EstadoPrevio = u"sin tocar"_s;

} // namespace

class tst_DfactureAcuse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void leido_data();
    void leido();
    void sinAcuse_data();
    void sinAcuse();
    void sinFila_data() { AgregarMotores(); }
    void sinFila();
    void reintentos_data();
    void reintentos();
    void direccionSinHttps_data() { AgregarMotores(); }
    void direccionSinHttps();

private:
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<ServidorFalso> m_pac;
};

void tst_DfactureAcuse::initTestCase()
{
    QVERIFY(m_datos.isValid());
}

void tst_DfactureAcuse::init()
{
    // The engine is the text before the first colon of the row's data tag.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    USAR_BASE(m_base, motor, false);
    QVERIFY(S::Preparar(m_base, motor, m_salida, u"usuario-ateb"_s, u"clave-ateb"_s));
    QVERIFY(S::DocumentoSellado(u"A"_s, 17, m_salida->path() + u"/A17.xml"_s, "<x/>"));
    // Every row gets the UUID; only A-17 exists at this point.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?"_s, {Uuid}));
    m_pac = std::make_unique<ServidorFalso>();
    QVERIFY(m_pac->Iniciar());
    ModDfacture::DireccionDfacture().guardar(m_pac->Direccion());
    ModDfacture::UsuarioDfacture().guardar(Usuario);
    ModDfacture::PasswordDfacture().guardar(Clave);
    Mod_MultiPac::EstadoHTTP = EstadoPrevio;
    // A marker that lets sinAcuse prove a failure writes its own message.
    ModPAC::MensajePAC = u"de antes"_s;
}

void tst_DfactureAcuse::cleanup()
{
    // The server goes before the base and the output folder are torn down.
    m_pac.reset();
    S::Terminar(m_base, m_salida);
}

void tst_DfactureAcuse::leido_data()
{
    QTest::addColumn<QByteArray>("base64"); // the text of a:acuse
    QTest::addColumn<QString>("esperado");
    // The non-ASCII letter makes the decoded bytes have to be read as UTF-8 to match.
    const QByteArray acuse = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Acuse><Firma>AÑO</Firma></Acuse>";
    QByteArray partida = acuse.toBase64();
    // A CRLF placed inside the Base64 text must be skipped while decoding.
    partida.insert(20, "\r\n");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The byte order mark and the blanks before the XML are dropped, so the result starts at
        // "<?xml".
        QTest::newRow(NombreFila(m, "marca de orden y blancos antes"))
            << QByteArray("\xEF\xBB\xBF \r\n  " + acuse).toBase64() << QString::fromUtf8(acuse);
        QTest::newRow(NombreFila(m, "tal cual")) << acuse.toBase64() << QString::fromUtf8(acuse);
        QTest::newRow(NombreFila(m, "Base64 en renglones")) << partida << QString::fromUtf8(acuse);
        // Text that is not markup comes back unchanged, leading spaces included.
        QTest::newRow(NombreFila(m, "sin marcado"))
            << QByteArray("  texto llano").toBase64() << u"  texto llano"_s;
    }
}

void tst_DfactureAcuse::leido()
{
    QFETCH(QByteArray, base64);
    QFETCH(QString, esperado);
    m_pac->ResponderXml(200, C::RespuestaAcuse(base64));
    QString acuse = Previo;

    QVERIFY(ModCancelaDfacture::TraeAcuseCancelacion(u"A"_s, 17, acuse));

    QCOMPARE(acuse, esperado);
    // Success clears the message, and the HTTP status marker stays untouched.
    QCOMPARE(ModPAC::MensajePAC, QString());
    QCOMPARE(Mod_MultiPac::EstadoHTTP, EstadoPrevio);
    QCOMPARE(m_pac->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_pac->Peticiones().at(0);
    QCOMPARE(p.ruta, QByteArray("/WSTimbradoSOAP.svc"));
    // The operation is chosen by the SOAPAction header; the path is the same service path for any
    // operation.
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray("http://tempuri.org/IWSTimbradoSOAP/AcuseCancelacion"));
    QCOMPARE(S::Elemento(p.cuerpo, u"user"_s), Usuario);
    QCOMPARE(S::Elemento(p.cuerpo, u"password"_s), Clave);
    QCOMPARE(S::Elemento(p.cuerpo, u"uuid"_s), Uuid);
    QVERIFY(p.cuerpo.contains("<AcuseCancelacion xmlns=\"http://tempuri.org/\">"));
}

void tst_DfactureAcuse::sinAcuse_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    const QByteArray bueno = C::RespuestaAcuse(QByteArray("<Acuse/>").toBase64());
    for (const QString &m : BaseDePrueba::Motores()) {
        // A SOAP fault under status 500.
        QTest::newRow(NombreFila(m, "falla con estado 500"))
            << 500
            << QByteArray(
                   "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                   "<faultstring>x</faultstring></s:Fault></s:Body></s:Envelope>");
        // A valid acknowledgement under status 404 still counts as a failure.
        QTest::newRow(NombreFila(m, "acuse con estado 404")) << 404 << bueno;
        QTest::newRow(NombreFila(m, "no es XML")) << 200 << QByteArray("<s:Envelope><sin cierre");
        // Renaming the element leaves an envelope with no acknowledgement in it.
        QTest::newRow(NombreFila(m, "sin a:acuse")) << 200 << QByteArray(bueno).replace("a:acuse", "a:otro");
        QTest::newRow(NombreFila(m, "Base64 roto")) << 200 << C::RespuestaAcuse("@@no base64@@");
        QTest::newRow(NombreFila(m, "a:acuse vacío")) << 200 << C::RespuestaAcuse("");
        // A byte order mark and blanks decode to nothing left after trimming, so this is treated
        // like an empty acknowledgement.
        QTest::newRow(NombreFila(m, "acuse de puros blancos"))
            << 200 << C::RespuestaAcuse(QByteArray("\xEF\xBB\xBF \r\n ").toBase64());
    }
}

void tst_DfactureAcuse::sinAcuse()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    m_pac->ResponderXml(estado, cuerpo);
    QString acuse = Previo;

    QVERIFY(!ModCancelaDfacture::TraeAcuseCancelacion(u"A"_s, 17, acuse));

    QCOMPARE(acuse, Previo);
    // An answer came: no second try.
    QCOMPARE(m_pac->Peticiones().size(), 1);
    QCOMPARE(Mod_MultiPac::EstadoHTTP, EstadoPrevio);
    // Each failure replaces the old message with a new, non-empty one.
    QVERIFY(!ModPAC::MensajePAC.isEmpty());
    QVERIFY(ModPAC::MensajePAC != u"de antes"_s);
}

void tst_DfactureAcuse::sinFila()
{
    m_pac->ResponderXml(200, C::RespuestaAcuse(QByteArray("<Acuse/>").toBase64()));
    // A second row under another series, so that only an exact series and folio pair finds a
    // document.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('B', 17, 'OTRO')"_s));
    // Each pair misses A-17: a different folio, a series with a quote and lower case, and a folio
    // that only shares its digits. None of them may reach the server.
    for (const auto &[serie, folio] :
         {std::pair{u"A"_s, 18}, std::pair{u"a'"_s, 17}, std::pair{u"A"_s, 170}}) {
        QString acuse = Previo;
        QVERIFY(!ModCancelaDfacture::TraeAcuseCancelacion(serie, folio, acuse));
        QCOMPARE(acuse, Previo);
    }
    QCOMPARE(m_pac->Peticiones().size(), 0);
}

void tst_DfactureAcuse::reintentos_data()
{
    // The number of requests expected and whether the acknowledgement is read.
    QTest::addColumn<int>("mudas"); // silent answers before the acknowledgement; -1: never answers
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<bool>("leido");
    for (const QString &m : BaseDePrueba::Motores()) {
        // When the server never answers, every try is used and the call fails.
        QTest::newRow(NombreFila(m, "siempre callado")) << -1 << ModCancelaDfacture::IntentosAcuse << false;
        QTest::newRow(NombreFila(m, "contesta al segundo")) << 1 << 2 << true;
        QTest::newRow(NombreFila(m, "contesta al tercero")) << 2 << 3 << true;
    }
}

void tst_DfactureAcuse::reintentos()
{
    QFETCH(int, mudas);
    QFETCH(int, peticiones);
    QFETCH(bool, leido);
    // Pins the number of tries so that the row values above stay correct.
    QCOMPARE(ModCancelaDfacture::IntentosAcuse, 3);
    if (mudas < 0) {
        // With no answer queued after it, the server stays silent for every try, as this row
        // expects.
        m_pac->Callar();
    } else {
        // Each Callar adds one silent try before the answer; for example, two silent tries mean
        // the third request is answered, for 3 requests in all.
        for (int i = 0; i < mudas; ++i)
            m_pac->Callar();
        m_pac->ResponderXml(200, C::RespuestaAcuse(QByteArray("<Acuse/>").toBase64()));
    }
    QString acuse = Previo;

    QCOMPARE(ModCancelaDfacture::TraeAcuseCancelacion(u"A"_s, 17, acuse), leido);

    QCOMPARE(m_pac->Peticiones().size(), peticiones);
    QCOMPARE(acuse, leido ? u"<Acuse/>"_s : Previo);
    QCOMPARE(Mod_MultiPac::EstadoHTTP, EstadoPrevio);
}

void tst_DfactureAcuse::direccionSinHttps()
{
    // A plain http address is refused before any request, with a message that names https.
    ModDfacture::DireccionDfacture().guardar(u"http://dfacture.example"_s);
    QString acuse = Previo;
    QVERIFY(!ModCancelaDfacture::TraeAcuseCancelacion(u"A"_s, 17, acuse));
    QCOMPARE(acuse, Previo);
    QVERIFY(ModPAC::MensajePAC.contains(u"https"_s));
    // Back on the loopback server the same call goes through.
    ModDfacture::DireccionDfacture().guardar(m_pac->Direccion());
    m_pac->ResponderXml(200, C::RespuestaAcuse(QByteArray("<Acuse/>").toBase64()));
    QVERIFY(ModCancelaDfacture::TraeAcuseCancelacion(u"A"_s, 17, acuse));
    // Only the second call reached the server; the refused one sent nothing.
    QCOMPARE(m_pac->Peticiones().size(), 1);
}

KANTELO_PRUEBA(tst_DfactureAcuse)

#include "tst_DfactureAcuse.moc"
