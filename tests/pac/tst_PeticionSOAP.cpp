/*
 * Exercises ModPAC::EnviarPeticionSOAP against a local ServidorFalso, and the ClsOnReadyStateHttp
 * wait window. init resets the shared statics Mod_MultiPac::EstadoHTTP, RechazoLeido and
 * ModPAC::MensajePAC. It also installs a ProcesarRespuestaTimbre handler that records what it
 * receives, so each row can check which of the status, the message and the handler a response
 * reached. Data rows cover HTTP statuses, SOAP 1.1 and 1.2 faults and transport failures. The
 * remaining tests check the bytes the server receives, and that the FrmTimbrarStatus window shows
 * only while a request is open and is deleted afterwards.
 */
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
#include "core/net/PeticionHttp.h"
#include "pac/ClsOnReadyStateHttp.h"
#include "pac/FrmTimbrarStatus.h"
#include "pac/ModPAC.h"
#include "pac/Mod_MultiPac.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Returns the first top-level FrmTimbrarStatus, or null when there is none. A window scheduled for
// deletion stays in the list until deferred deletes run, so tests flush them before expecting
// null.
FrmTimbrarStatus *VentanaEspera()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<FrmTimbrarStatus *>(w))
            return f;
    }
    return nullptr;
}

// Expected endings of MensajePAC for transport failures. The leading space, and the trailing one
// in kOtroFallo, are part of the text that endsWith must match.
const QString kSinConexion =
    u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
const QString kSinNombre = u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;
const QString kOtroFallo = u"Hubo un problema al Recuperar los datos XML enviados "_s;

} // namespace

// QTest runs init before each test slot and cleanup after it. Each _data slot supplies the rows
// for the slot of the same name.
class tst_PeticionSOAP : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void respuestaHttp_data();
    void respuestaHttp();
    void falloDeTransporte_data();
    void falloDeTransporte();
    void peticionComoLaRecibeElServidor();
    void ventanaVisibleSoloDuranteLaPeticion();
    void ventanaEspera_data();
    void ventanaEspera();
    void ventanaCerradaPorOtro();
    void sinInitNoHaceNada();

private:
    // Filled by the handler installed in init. An empty m_recibida after a call means the handler
    // never ran, which respuestaHttp compares against the manejada column.
    QString m_recibida;
    QString m_serie;
    int m_folio = 0;
};

void tst_PeticionSOAP::init()
{
    // A small web wait, so silent-server rows end by the time-out; falloDeTransporte needs the
    // whole call to finish in under 5000 ms.
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.4);
    // These statics outlive a row, so a value left by the previous row could otherwise satisfy
    // this row's comparisons.
    Mod_MultiPac::EstadoHTTP.clear();
    Mod_MultiPac::RechazoLeido = false;
    ModPAC::MensajePAC.clear();
    m_recibida.clear();
    m_serie.clear();
    m_folio = 0;
    // The handler succeeds only when the body holds <ok/>, so the two 200 rows differ only in what
    // it returns.
    ModPAC::ProcesarRespuestaTimbre = [this](const QString &respuesta, const QString &serie, int folio) {
        m_recibida = respuesta;
        m_serie = serie;
        m_folio = folio;
        return respuesta.contains(u"<ok/>"_s);
    };
}

void tst_PeticionSOAP::cleanup()
{
    // Clears the handler so it does not outlive the test object it captured.
    ModPAC::ProcesarRespuestaTimbre = nullptr;
    Ajustes::Almacen().remove(u"Servicios"_s);
    // Every test must end with no wait window, or only a hidden one.
    QVERIFY(!VentanaEspera() || !VentanaEspera()->isVisible());
}

void tst_PeticionSOAP::respuestaHttp_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("manejada"); // the answer handler saw the text
    QTest::addColumn<bool>("rechazo");  // read as the provider's refusal

    // The generic status message is code, reason phrase, then "Al Timbrar la Factura: " and series
    // joined to folio, so A and 17 give A17.
    const QString estado500 =
        u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: A17"_s;
    // Builds a SOAP 1.1 envelope whose Fault carries the given faultcode and faultstring.
    const auto falla11 = [](const QByteArray &codigo, const QByteArray &texto) -> QByteArray {
        return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
               "<soap:Body><soap:Fault><faultcode>" +
               codigo + "</faultcode><faultstring>" + texto +
               "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
    };
    // A SOAP 1.2 fault, with the code in Code/Value and the text in Reason/Text.
    const QByteArray falla12 =
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
        "<env:Code><env:Value>env:Sender</env:Value></env:Code><env:Reason><env:Text xml:lang=\"es\">"
        "RFC no autorizado</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>";
    QTest::newRow("200, el manejador acepta")
        << 200 << QByteArray("<r><ok/></r>") << true << QString() << true << false;
    QTest::newRow("200, el manejador rechaza")
        << 200 << QByteArray("<r>no</r>") << false << QString() << true << false;
    QTest::newRow("500 del proveedor") << 500 << QByteArray("<fault/>") << false << estado500 << false << false;
    // A fault with text appends " Falla del Web Service: code: text" after the status message,
    // trims the text and counts as a refusal.
    QTest::newRow("500 con falla SOAP 1.1")
        << 500 << falla11("soap:Client", " Sello inv\xc3\xa1lido ") << false
        << estado500 + u" Falla del Web Service: soap:Client: Sello inválido"_s << false << true;
    QTest::newRow("500 con falla SOAP 1.2")
        << 500 << falla12 << false << estado500 + u" Falla del Web Service: env:Sender: RFC no autorizado"_s
        << false << true;
    // A fault with an empty faultstring adds nothing and is not read as a refusal.
    QTest::newRow("500 con falla sin texto")
        << 500 << falla11("soap:Server", "") << false << estado500 << false << false;
    QTest::newRow("503 de un proxy, en HTML")
        << 503 << QByteArray("<html><body>Service Unavailable</body></html>") << false
        << u"Error Codigo de Estado Web Service Status: 503: ErrorAl Timbrar la Factura: A17"_s << false << false;
    // A fault under status 200 still bypasses the handler, and the message is the fault part
    // alone, with no leading space.
    QTest::newRow("200 con falla")
        << 200 << falla11("soap:Client", "Sello inv\xc3\xa1lido") << false
        << u"Falla del Web Service: soap:Client: Sello inválido"_s << false << true;
    QTest::newRow("404")
        << 404 << QByteArray() << false
        << u"Error Codigo de Estado Web Service Status: 404: Not FoundAl Timbrar la Factura: A17"_s << false
        << false;
}

// One call per row. EstadoHTTP must hold the status as text, and when the handler ran it must have
// seen the body decoded as UTF-8 with the series and folio passed in.
void tst_PeticionSOAP::respuestaHttp()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(bool, resultado);
    QFETCH(QString, mensaje);
    QFETCH(bool, manejada);
    QFETCH(bool, rechazo);

    ServidorFalso servidor;
    QVERIFY(servidor.Iniciar());
    servidor.ResponderXml(estado, cuerpo);
    QCOMPARE(ModPAC::EnviarPeticionSOAP(u"<sobre/>"_s, u"urn:accion"_s, u"A"_s, 17,
                                        servidor.Direccion() + u"/timbrar"_s),
             resultado);
    QCOMPARE(Mod_MultiPac::EstadoHTTP, QString::number(estado));
    QCOMPARE(ModPAC::MensajePAC, mensaje);
    QCOMPARE(!m_recibida.isEmpty(), manejada);
    QCOMPARE(Mod_MultiPac::RechazoLeido, rechazo);
    if (manejada) {
        QCOMPARE(m_recibida, QString::fromUtf8(cuerpo));
        QCOMPARE(m_serie, u"A"_s);
        QCOMPARE(m_folio, 17);
    }
}

void tst_PeticionSOAP::falloDeTransporte_data()
{
    QTest::addColumn<QString>("direccion"); // "cerrado", "mudo", "cortado", "colgado": local servers
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("final");

    QTest::newRow("nadie escucha") << u"cerrado"_s << 12029 << kSinConexion;
    // A name under the reserved .invalid domain fails to resolve without needing a real server.
    QTest::newRow("nombre que no existe") << u"http://nohay.invalid/timbrar"_s << 12007 << kSinNombre;
    QTest::newRow("servidor que no contesta") << u"mudo"_s << 12002 << kOtroFallo;
    // The status came, the body broke off: nothing of it goes to the reader.
    QTest::newRow("respuesta cortada") << u"cortado"_s << 12030 << kOtroFallo;
    // The request was read, the connection closed before any answer: it is
    // not sent again.
    QTest::newRow("cierra tras leer") << u"colgado"_s << 12030 << kOtroFallo;
}

void tst_PeticionSOAP::falloDeTransporte()
{
    QFETCH(QString, direccion);
    QFETCH(int, codigo);
    QFETCH(QString, final);

    // Built in every row but started only for the three local-server cases, so Puerto() stays 0
    // for the others.
    ServidorFalso mudo;
    if (direccion == u"cerrado"_s) {
        direccion = ServidorFalso::DireccionCerrada(u"/timbrar"_s);
    } else if (direccion == u"mudo"_s || direccion == u"cortado"_s || direccion == u"colgado"_s) {
        QVERIFY(mudo.Iniciar());
        if (direccion == u"mudo"_s)
            mudo.Callar();
        else if (direccion == u"cortado"_s)
            mudo.Cortar();
        else
            mudo.Colgar();
        direccion = mudo.Direccion();
    }
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(!ModPAC::EnviarPeticionSOAP(u"<sobre/>"_s, u"urn:accion"_s, u"A"_s, 17, direccion));
    QVERIFY2(reloj.elapsed() < 5000, "the time-out did not end the request");
    QCOMPARE(Mod_MultiPac::EstadoHTTP, QString::number(codigo));
    // The message opens with "Error: <code>: " and ends with the row's text; for example a closed
    // port gives "Error: 12029: " followed by the platform's wording and kSinConexion.
    QVERIFY2(ModPAC::MensajePAC.startsWith(u"Error: %1: "_s.arg(codigo)), qPrintable(ModPAC::MensajePAC));
    QVERIFY2(ModPAC::MensajePAC.endsWith(final), qPrintable(ModPAC::MensajePAC));
    QVERIFY(m_recibida.isEmpty());
    // A started server must have seen exactly one request, so a broken exchange is not retried; an
    // unstarted server saw none.
    QCOMPARE(mudo.Peticiones().size(), mudo.Puerto() == 0 ? 0 : 1);
}

void tst_PeticionSOAP::peticionComoLaRecibeElServidor()
{
    ServidorFalso servidor;
    QVERIFY(servidor.Iniciar());
    servidor.ResponderXml(200, "<ok/>");
    // Non-ASCII characters and an entity in the envelope let the body comparison show it is sent
    // as UTF-8 exactly as given.
    const QString sobre = u"<s:Envelope xmlns:s=\"x\"><Nombre>Peña &amp; Hijos €</Nombre></s:Envelope>"_s;
    QVERIFY(ModPAC::EnviarPeticionSOAP(sobre, u"http://tempuri.org/IService/Timbrar"_s, u"B"_s, 3,
                                       servidor.Direccion() + u"/ws/Timbrado.svc?wsdl"_s));
    QCOMPARE(servidor.Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = servidor.Peticiones().first();
    QCOMPARE(p.metodo, QByteArray("POST"));
    // The path keeps its query string.
    QCOMPARE(p.ruta, QByteArray("/ws/Timbrado.svc?wsdl"));
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    // The SOAPAction header carries the action argument unchanged, with no quotes added.
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray("http://tempuri.org/IService/Timbrar"));
    QCOMPARE(p.cuerpo, sobre.toUtf8());
}

void tst_PeticionSOAP::ventanaVisibleSoloDuranteLaPeticion()
{
    ServidorFalso servidor;
    QVERIFY(servidor.Iniciar());
    // A silent server keeps the request open long enough for the timer to inspect the window.
    servidor.Callar();
    bool visible = false;
    QString titulo;
    QString texto;
    // This timer can fire only if EnviarPeticionSOAP runs an event loop while waiting. If no
    // window exists, the captured values stay empty and the checks below fail.
    QTimer::singleShot(100, this, [&] {
        if (FrmTimbrarStatus *f = VentanaEspera()) {
            visible = f->isVisible();
            titulo = f->windowTitle();
            texto = f->TextoImpreso();
        }
    });
    QVERIFY(!ModPAC::EnviarPeticionSOAP(u"<a/>"_s, u"x"_s, u"A"_s, 1, servidor.Direccion()));
    QVERIFY(visible);
    QCOMPARE(titulo, u" Enviando a Web Service SAT... "_s);
    QCOMPARE(texto, u"       Enviando a Web Service SAT... "_s);
    // Flushing deferred deletions shows the window was scheduled for deletion, not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!VentanaEspera());
}

void tst_PeticionSOAP::ventanaEspera_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pintado");
    // With no caption the default "Timbrando Espere..." is printed; a caption is printed after six
    // spaces.
    QTest::newRow("sin texto") << QString() << u"      Timbrando Espere...   "_s;
    QTest::newRow("con texto") << u"Enviando"_s << u"      Enviando"_s;
}

void tst_PeticionSOAP::ventanaEspera()
{
    QFETCH(QString, caption);
    QFETCH(QString, pintado);
    ClsOnReadyStateHttp espera;
    espera.setCaption(caption);
    // Init takes the window but leaves it hidden; only setValue(1) shows it.
    espera.Init(FrmTimbrarStatus::Instancia());
    QPointer<FrmTimbrarStatus> forma = espera.Formulario();
    QVERIFY(forma && !forma->isVisible());
    espera.setValue(1);
    QVERIFY(forma->isVisible());
    QCOMPARE(forma->TextoImpreso(), pintado);
    QVERIFY(forma->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // setValue(0) schedules the window's deletion, after which both the QPointer and Formulario()
    // read null.
    espera.setValue(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!forma);
    QVERIFY(!espera.Formulario());
}

void tst_PeticionSOAP::ventanaCerradaPorOtro()
{
    ClsOnReadyStateHttp espera;
    espera.Init(FrmTimbrarStatus::Instancia());
    espera.setValue(1);
    // The window is closed from outside. After deferred deletes Formulario() must report null, and
    // the later setValue(1) and Terminar must not create a new window.
    espera.Formulario()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!espera.Formulario());
    espera.setValue(1);
    espera.Terminar();
    QVERIFY(!VentanaEspera());
}

void tst_PeticionSOAP::sinInitNoHaceNada()
{
    ClsOnReadyStateHttp espera;
    // With no caption set, Caption() returns the executable's base name.
    QCOMPARE(espera.Caption(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // Without Init there is no window: after setValue and Terminar, Value reads 0 and nothing is
    // shown.
    espera.setValue(1);
    espera.Terminar();
    QCOMPARE(espera.Value(), 0);
    QVERIFY(!VentanaEspera() || !VentanaEspera()->isVisible());
}

KANTELO_PRUEBA(tst_PeticionSOAP)
#include "tst_PeticionSOAP.moc"
