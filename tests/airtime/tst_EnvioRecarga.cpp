/*
 * Exercises EnvioRecarga::Enviar against a fake provider, once per database engine, by checking
 * what each exchange leaves on ticket 1's rows, in its result and at the server. Each case copies
 * the airtime world in init, points the provider setting at the one server started in
 * initTestCase, queues that case's answers in order, sends, and then compares Filas(1), the
 * outcome, the message and the list of requests received. The question callback records every
 * question it is asked in m_preguntas and answers it with the case's choice. Every _data function
 * must add a "motor" column, because init fetches it before each row runs.
 */
#include "BaseDePrueba.h"
#include "MundoRecargas.h"
#include "OtraEstacion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "airtime/EnvioRecarga.h"
#include "airtime/ModRecargaTA.h"
#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/net/RutaXml.h"
#include "pac/ModPAC.h"

#include <QDomDocument>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace MundoRecargas;
using ModRecargaTA::Desenlace;

namespace {

// The row that each top-up line shows after a successful exchange: GENERADO, code 00, the
// provider's whole record as the answer, order 77 and "libre" because no claim key is left behind.
const QString Generada = u"GENERADO|00|"_s + Registro77 + u"|77|libre|Telcel|tel050|5512345678"_s;
// The transport's own description of the failure, which follows the "Error: <code>: …" part of the
// message.
const QString SinNombre = u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;
const QString SinConexion =
    u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
// Appended after the HTTP status text whenever the answer to the top-up cannot be read.
const QString SinDatos = u"Hubo un problema al Recuperar los datos XML enviados "_s;

// Both top-up rows of ticket 1 the same way.
QStringList Ambas(const QString &fila)
{
    // Ticket 1 has two top-up lines, so Filas(1) has two rows and both are expected to look the
    // same.
    return {fila, fila};
}

// A row still pending, with the given code and order; either may be "NULL". The answer stays NULL
// and the claim is free.
QString Pendiente(const QString &codigo, const QString &orden)
{
    return u"PENDIENTE|"_s + codigo + u"|NULL|"_s + orden + u"|libre|Telcel|tel050|5512345678"_s;
}

// The ticket, carrier, product and number that are sent; folio 1 by default, the ticket that has
// two pending rows.
EnvioRecarga::Datos Datos(qint32 folio = 1)
{
    return {folio, u"Telcel"_s, u"tel050"_s, Numero};
}

// Returns "no XML" when the body does not parse and "falta" when the path is missing. This keeps
// an element that is present but empty ("") apart from one that is absent.
QString TextoDe(const QByteArray &cuerpo, const QString &ruta)
{
    QDomDocument sobre;
    if (!RutaXml::Cargar(sobre, QString::fromUtf8(cuerpo)))
        return u"no XML"_s;
    const QDomNode nodo = RutaXml::Seleccionar(sobre, ruta);
    return nodo.isNull() ? u"falta"_s : nodo.toElement().text();
}

} // namespace

class tst_EnvioRecarga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dosRecargasGeneradas_data() { AgregarMotores(); }
    void dosRecargasGeneradas();
    void desenlaces_data();
    void desenlaces();
    void resultadosDeLaParte_data();
    void resultadosDeLaParte();
    void respuestaTardia_data();
    void respuestaTardia();
    void reclamos_data();
    void reclamos();
    void reclamoDuraLaEspera_data();
    void reclamoDuraLaEspera();
    void reenvioTrasLaPregunta_data();
    void reenvioTrasLaPregunta();
    void segundoEnvioMientrasSeEnvia_data() { AgregarMotores(); }
    void segundoEnvioMientrasSeEnvia();
    void cuentaDelProveedor_data();
    void cuentaDelProveedor();
    void otraEstacionReclamaAntes_data() { AgregarMotores(); }
    void otraEstacionReclamaAntes();

private:
    // Sends ticket 1. The callback records each question in m_preguntas and answers it with
    // reenviar.
    EnvioRecarga::Resultado Enviar(bool reenviar = true);

    // Copied afresh for each case by Preparar and emptied again in cleanup.
    BaseDePrueba m_base;
    // Started once for the whole process. UsarProveedor makes it the provider again at the start
    // of each case.
    ServidorFalso m_servidor;
    // The questions Enviar asked during the current case, in order.
    QStringList m_preguntas;
};
KANTELO_PRUEBA(tst_EnvioRecarga)

void tst_EnvioRecarga::initTestCase()
{
    // Every case uses this server's address, so nothing can run without it.
    QVERIFY(m_servidor.Iniciar());
}

void tst_EnvioRecarga::init()
{
    QFETCH(QString, motor);
    // The PostgreSQL rows are skipped, not failed, on a machine that has no server.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    // This comes after Preparar, so the provider setting and the short time-out apply to the
    // copied world.
    UsarProveedor(m_servidor);
    m_preguntas.clear();
    // Cleared so that a message left by an earlier case cannot satisfy the comparison with
    // ModPAC::MensajePAC in desenlaces.
    ModPAC::MensajePAC.clear();
}

void tst_EnvioRecarga::cleanup()
{
    // The settings go before the base, so the next case starts without the provider address or the
    // short time-out.
    QuitarAjustes();
    m_base.Limpiar();
}

EnvioRecarga::Resultado tst_EnvioRecarga::Enviar(bool reenviar)
{
    // reenviar is captured by value, so every question asked during this one call gets the same
    // answer.
    return EnvioRecarga::Enviar(Datos(), [this, reenviar](const QString &pregunta) {
        m_preguntas << pregunta;
        return reenviar;
    });
}

// The envelopes carry the account, the order, the number and the product,
// escaped; both rows of the ticket take the one answer.
void tst_EnvioRecarga::dosRecargasGeneradas()
{
    // Answers are consumed in the order requests arrive: order 77 for idOrden, then code 00 for
    // the top-up.
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Xml(Recarga("00")));
    const EnvioRecarga::Resultado r = Enviar();
    QCOMPARE(r.mensaje, QString());
    QCOMPARE(int(r.desenlace), int(Desenlace::Generado));
    QCOMPARE(Filas(1), Ambas(Generada));
    // No question is asked, because the rows carried no order before the exchange.
    QCOMPARE(m_preguntas, QStringList());

    QCOMPARE(Operaciones(m_servidor), (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s}));
    // The SOAPAction header is expected to be the full service address: the server's address
    // followed by the service path.
    const QString direccion = m_servidor.Direccion() + u"/ws/smpv.php?wsdl"_s;
    for (const ServidorFalso::Peticion &p : m_servidor.Peticiones()) {
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, QByteArray("/ws/smpv.php?wsdl"));
        QCOMPARE(QString::fromUtf8(p.encabezado("SOAPAction")), direccion);
        QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    }
    const QByteArray orden = m_servidor.Peticiones().at(0).cuerpo;
    QCOMPARE(TextoDe(orden, u"/soap:Envelope/soap:Body/idOrden/usuario"_s), Usuario);
    QCOMPARE(TextoDe(orden, u"/soap:Envelope/soap:Body/idOrden/password"_s), Password);
    // The header element must be present and empty; "falta" would mean it was missing.
    QCOMPARE(TextoDe(orden, u"/soap:Envelope/soap:Header"_s), QString());
    const QByteArray recarga = m_servidor.Peticiones().at(1).cuerpo;
    QCOMPARE(TextoDe(recarga, u"/soap:Envelope/soap:Body/realizarRecarga/id_orden"_s), u"77"_s);
    QCOMPARE(TextoDe(recarga, u"/soap:Envelope/soap:Body/realizarRecarga/numero"_s), Numero);
    QCOMPARE(TextoDe(recarga, u"/soap:Envelope/soap:Body/realizarRecarga/idproducto"_s), u"tel050"_s);
    // The top-up envelope carries no password element at all.
    QCOMPARE(TextoDe(recarga, u"/soap:Envelope/soap:Body/realizarRecarga/password"_s), u"falta"_s);
    // After the exchange the module keeps ticket 1 as its current folio and is no longer waiting
    // on HTTP.
    QCOMPARE(ModRecargaTA::FolioTicketRecarga, 1);
    QVERIFY(!ModRecargaTA::EsperaHttp);
}

// What each way an exchange can end leaves on the rows, in the message and
// at the provider.
void tst_EnvioRecarga::desenlaces_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("direccion"); // empty: the fake provider
    QTest::addColumn<Guion>("guion");
    QTest::addColumn<int>("desenlace");
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<QString>("mensaje"); // "…" stands for the transport's own words
    QTest::addColumn<QStringList>("operaciones");

    // Both requests leave whenever an order was obtained, whatever happened to the top-up
    // afterwards.
    const QStringList ambas = {u"idOrden"_s, u"realizarRecarga:77"_s};
    const QStringList orden = {u"idOrden"_s};
    // Worked example: "77|50.00|5512345678|" is 20 characters, so left(2000) keeps that prefix,
    // "Telcel" and 1974 x's. The rest of the record is cut off.
    const QString largo = u"Telcel"_s + QString(3000, u'x');
    const QString registroLargo =
        QString(u"77|50.00|5512345678|"_s + largo + u"|F-9|2026-12-16 10:31:05|00"_s).left(2000);
    for (const QString &m : BaseDePrueba::Motores()) {
        // Code 05 is a refusal: the rows keep code 05 but drop the order. The ticket stays pending
        // and no question will be asked later.
        QTest::newRow(NombreFila(m, "código 05"))
            << m << QString() << Guion{Xml(Orden("77")), Xml(Recarga("05"))} << int(Desenlace::Rechazado)
            << Ambas(Pendiente(u"05"_s, u"NULL"_s))
            << u"La recarga del ticket 1 no fue realizada por el proveedor (código 05); sigue pendiente"_s
            << ambas;
        // From here on the top-up left but no usable answer came back. The rows keep order 77 and
        // no code, which leads to the resend question on the next try.
        QTest::newRow(NombreFila(m, "falla SOAP"))
            << m << QString() << Guion{Xml(Orden("77")), Xml(Falla())} << int(Desenlace::Incierto)
            << Ambas(Pendiente(u"NULL"_s, u"77"_s)) << u"Error: 200: OK"_s + SinDatos << ambas;
        QTest::newRow(NombreFila(m, "estado 500"))
            << m << QString() << Guion{Xml(Orden("77")), Xml(Recarga("00"), 500)} << int(Desenlace::Incierto)
            << Ambas(Pendiente(u"NULL"_s, u"77"_s))
            << u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: "_s
            << ambas;
        QTest::newRow(NombreFila(m, "no es XML"))
            << m << QString() << Guion{Xml(Orden("77")), Xml("<html>aviso")} << int(Desenlace::Incierto)
            << Ambas(Pendiente(u"NULL"_s, u"77"_s))
            << u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: … Razon:  …"_s
            << ambas;
        // From here on nothing reached the provider, so neither the order nor a code is stored.
        QTest::newRow(NombreFila(m, "conexión rechazada"))
            << m << ServidorFalso::DireccionCerrada() << Guion{} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s)) << u"Error: 12029: …"_s + SinConexion << QStringList();
        QTest::newRow(NombreFila(m, "nombre no resuelto"))
            << m << u"https://nohay.invalid"_s << Guion{} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s)) << u"Error: 12007: …"_s + SinNombre << QStringList();
        // A plain http address is refused before any connection is made.
        QTest::newRow(NombreFila(m, "dirección sin https"))
            << m << u"http://recargas.example.com"_s << Guion{} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s))
            << u"La dirección del servicio debe usar https: http://recargas.example.com/ws/smpv.php?wsdl"_s
            << QStringList();
        QTest::newRow(NombreFila(m, "silencio pasado el tiempo"))
            << m << QString() << Guion{Xml(Orden("77")), Silencio()} << int(Desenlace::Incierto)
            << Ambas(Pendiente(u"NULL"_s, u"77"_s)) << u"Error: 12002: Tiempo de espera agotado"_s + SinDatos
            << ambas;
        QTest::newRow(NombreFila(m, "respuesta cortada"))
            << m << QString() << Guion{Xml(Orden("77")), Corte()} << int(Desenlace::Incierto)
            << Ambas(Pendiente(u"NULL"_s, u"77"_s)) << u"Error: 12030: …"_s + SinDatos << ambas;
        QTest::newRow(NombreFila(m, "cierra tras leer la recarga"))
            << m << QString() << Guion{Xml(Orden("77")), Cuelgue()} << int(Desenlace::Incierto)
            << Ambas(Pendiente(u"NULL"_s, u"77"_s)) << u"Error: 12030: …"_s + SinDatos << ambas;
        // A long record still counts as generated; only its stored copy is shortened.
        QTest::newRow(NombreFila(m, "registro de 3000 caracteres"))
            << m << QString() << Guion{Xml(Orden("77")), Xml(Recarga("00", largo.toUtf8()))}
            << int(Desenlace::Generado)
            << Ambas(u"GENERADO|00|"_s + registroLargo + u"|77|libre|Telcel|tel050|5512345678"_s) << QString()
            << ambas;
        // An order answer other than a usable id ends the exchange before the top-up: only idOrden
        // appears among the requests.
        QTest::newRow(NombreFila(m, "orden 04"))
            << m << QString() << Guion{Xml(Orden("04"))} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s))
            << u"El proveedor no asignó una orden a la recarga del ticket 1 (04)"_s << orden;
        QTest::newRow(NombreFila(m, "orden vacía"))
            << m << QString() << Guion{Xml(Orden(""))} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s))
            << u"El proveedor no asignó una orden a la recarga del ticket 1"_s << orden;
        QTest::newRow(NombreFila(m, "orden con estado 500"))
            << m << QString() << Guion{Xml(Orden("77"), 500)} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s))
            << u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: "_s
            << orden;
        // A fault in place of the order answer is reported as the missing id_orden element.
        QTest::newRow(NombreFila(m, "orden sin su elemento"))
            << m << QString() << Guion{Xml(Falla())} << int(Desenlace::NoEnviado)
            << Ambas(Pendiente(u"NULL"_s, u"NULL"_s))
            << u" Error: 91\r\nDescripciónNo se encontró el elemento id_orden"_s << orden;
    }
}

void tst_EnvioRecarga::desenlaces()
{
    QFETCH(QString, direccion);
    QFETCH(Guion, guion);
    QFETCH(int, desenlace);
    QFETCH(QStringList, filas);
    QFETCH(QString, mensaje);
    QFETCH(QStringList, operaciones);
    // An empty address keeps the fake provider that init set up.
    if (!direccion.isEmpty())
        UsarDireccion(direccion);
    for (const ServidorFalso::Respuesta &r : guion)
        m_servidor.Responder(r);

    const EnvioRecarga::Resultado r = Enviar();
    QCOMPARE(Filas(1), filas);
    QVERIFY2(Coincide(r.mensaje, mensaje), qPrintable(r.mensaje));
    // Whatever failure occurred, the account's password must never appear in the window's message.
    QVERIFY(!ModPAC::MensajePAC.contains(Password));
    // What the window tells is the last web-service message.
    if (!mensaje.isEmpty())
        QCOMPARE(ModPAC::MensajePAC, r.mensaje);
    QCOMPARE(int(r.desenlace), desenlace);
    QCOMPARE(Operaciones(m_servidor), operaciones);
    // No case here has an order on the rows beforehand, so none of them asks a question.
    QCOMPARE(m_preguntas, QStringList());
}

// The functions keep the results the entry window always had, and write no
// row.
void tst_EnvioRecarga::resultadosDeLaParte_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<ServidorFalso::Respuesta>("respuesta");
    // What SolicitarIdOrden returns; "…" stands for any text.
    QTest::addColumn<QString>("orden");
    // What RealizarRecarga returns.
    QTest::addColumn<QString>("recarga");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The expected texts treat the one queued answer as what both calls read. For example, an
        // order answer gives "77" to SolicitarIdOrden and an unreadable result to RealizarRecarga.
        QTest::newRow(NombreFila(m, "orden"))
            << m << Xml(Orden("77")) << u"77"_s << u"Error: 200: OK"_s + SinDatos;
        QTest::newRow(NombreFila(m, "00"))
            << m << Xml(Recarga("00")) << u" Error: 91\r\nDescripción…"_s << Registro77;
        QTest::newRow(NombreFila(m, "05")) << m << Xml(Recarga("05")) << u" Error: 91\r\nDescripción…"_s
                                           << u"77|50.00|5512345678|Telcel|F-9|2026-12-16 10:31:05|05"_s;
        // An HTTP 500 makes both functions return "False"; a body that is not XML makes both
        // return "Error".
        QTest::newRow(NombreFila(m, "500")) << m << Xml(Recarga("00"), 500) << u"False"_s << u"False"_s;
        QTest::newRow(NombreFila(m, "no XML")) << m << Xml("no") << u"Error"_s << u"Error"_s;
    }
}

void tst_EnvioRecarga::resultadosDeLaParte()
{
    QFETCH(ServidorFalso::Respuesta, respuesta);
    QFETCH(QString, orden);
    QFETCH(QString, recarga);
    m_servidor.Responder(respuesta);
    // The rows are taken before the calls so the test can show that neither function writes to
    // VENTATIEMPO.
    const QStringList antes = Filas(1);
    const QString obtenida = ModRecargaTA::SolicitarIdOrden();
    QVERIFY2(Coincide(obtenida, orden), qPrintable(obtenida));
    QCOMPARE(ModRecargaTA::RealizarRecarga(u"77"_s, Numero, u"tel050"_s, 1), recarga);
    QCOMPARE(Filas(1), antes);
}

// The provider answers after the time-out: the late answer is dropped, the
// order is kept, and the top-up goes again only under that order and only
// when the clerk says the customer did not get it.
void tst_EnvioRecarga::respuestaTardia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("reenviar");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "reenviada")) << m << true;
        QTest::newRow(NombreFila(m, "no reenviada")) << m << false;
    }
}

void tst_EnvioRecarga::respuestaTardia()
{
    QFETCH(bool, reenviar);
    // Three answers in order: the order, a top-up answer held back past the time-out, and the
    // answer used by the resend.
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Tarde());
    m_servidor.Responder(Xml(Recarga("00")));
    const EnvioRecarga::Resultado primera = Enviar();
    QCOMPARE(int(primera.desenlace), int(Desenlace::Incierto));
    QCOMPARE(primera.mensaje, u"Error: 12002: Tiempo de espera agotado"_s + SinDatos);
    // Releases the held answer. The short wait lets it arrive, so the row check shows that it was
    // dropped and did not mark the ticket.
    m_servidor.Soltar();
    QTest::qWait(50);
    QCOMPARE(Filas(1), Ambas(Pendiente(u"NULL"_s, u"77"_s)));

    // The rows now carry order 77, so this send first asks the question and does not request a new
    // order.
    const EnvioRecarga::Resultado segunda = Enviar(reenviar);
    QCOMPARE(
        m_preguntas,
        QStringList{u"La recarga del ticket 1 quedó sin respuesta del proveedor (orden 77). Confirme con el "
                    "cliente que no la recibió. ¿Reenviarla con la misma orden?"_s});
    // Declining is not reported as an error, and neither is a successful resend.
    QCOMPARE(segunda.mensaje, QString());
    if (!reenviar) {
        // Declined: only the first exchange's two requests exist and the rows are unchanged.
        QCOMPARE(Operaciones(m_servidor), (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s}));
        QCOMPARE(Filas(1), Ambas(Pendiente(u"NULL"_s, u"77"_s)));
        return;
    }
    QCOMPARE(Operaciones(m_servidor),
             (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s, u"realizarRecarga:77"_s}));
    QCOMPARE(Filas(1), Ambas(Generada));
    // Once generated, nothing leaves again.
    const EnvioRecarga::Resultado tercera = Enviar();
    QCOMPARE(tercera.mensaje, u"La recarga del ticket 1 ya fue generada"_s);
    // The generated ticket is refused before any request: the count stays at the three from
    // before.
    QCOMPARE(m_servidor.Peticiones().size(), 3);
}

// Who may send: nobody for a ticket without pending rows, not this
// workstation while another holds a live claim.
void tst_EnvioRecarga::reclamos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<QString>("antes"); // statement run on ticket 1 first; "?" takes the server time
    QTest::addColumn<QString>("mensaje");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Folio 999 has no VENTATIEMPO rows.
        QTest::newRow(NombreFila(m, "ticket sin recargas"))
            << m << 999 << QString() << u"No hay un ticket cobrado con recarga de tiempo aire pendiente"_s;
        QTest::newRow(NombreFila(m, "ya generada"))
            << m << 1 << u"UPDATE VENTATIEMPO SET STATUS = 'GENERADO' WHERE FOLIOTICKET = 1"_s
            << u"La recarga del ticket 1 ya fue generada"_s;
        // A claim by CAJA2 stamped with the current server time, so it is still live.
        QTest::newRow(NombreFila(m, "reclamo de otro equipo"))
            << m << 1
            << u"UPDATE VENTATIEMPO SET EQUIPOENVIO = 'CAJA2', FECHAENVIO = ?, CLAVEENVIO = 'otra' "
               "WHERE FOLIOTICKET = 1"_s
            << u"La recarga del ticket 1 se está enviando desde el equipo CAJA2 (…)"_s;
    }
}

void tst_EnvioRecarga::reclamos()
{
    QFETCH(qint32, folio);
    QFETCH(QString, antes);
    QFETCH(QString, mensaje);
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // Server time, not local time, because the claim's age and the message's time are both
    // reckoned on the server.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes, antes.contains(u'?') ? QVariantList{ahora} : QVariantList()));
    const QStringList filas = Filas(1);
    m_servidor.Responder(Xml(Orden("77")));

    // An empty callback; none of these cases reaches the question.
    const EnvioRecarga::Resultado r = EnvioRecarga::Enviar(Datos(folio), {});
    QVERIFY2(Coincide(r.mensaje, mensaje), qPrintable(r.mensaje));
    if (mensaje.endsWith(u"(…)"_s))
        QCOMPARE(r.mensaje.right(10), u'(' + ahora.toString(u"HH:mm:ss"_s) + u')');
    QCOMPARE(int(r.desenlace), int(Desenlace::NoEnviado));
    QCOMPARE(Filas(1), filas);
    // Refused cases leave no trace at the provider, not even the order request.
    QCOMPARE(m_servidor.Peticiones().size(), 0);
}

// A claim is taken over only once its holder can no longer be waiting for
// the provider: past the setting's minutes and past twice the web time-out.
// The order it kept goes with the top-up: asked first, never a new order.
void tst_EnvioRecarga::reclamoDuraLaEspera_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("minutos"); // Servicios/MinutosReclamoRecarga; none: not set
    QTest::addColumn<QVariant>("espera");  // Servicios/TiempoEsperaWeb, seconds; none: not set
    QTest::addColumn<int>("edad");         // of the other workstation's claim, seconds
    QTest::addColumn<bool>("tomada");
    const QVariant omision;
    // Worked thresholds: the claim is taken once its age exceeds the larger of minutes×60 and
    // 2×espera. 1 min and 75 s gives max(60, 150) = 150, so 145 s is kept and 155 s is taken.
    const auto fila = [](const QString &m, const char *nombre, const QVariant &minutos,
                         const QVariant &espera, int edad, bool tomada) {
        QTest::newRow(NombreFila(m, nombre)) << m << minutos << espera << edad << tomada;
    };
    for (const QString &m : BaseDePrueba::Motores()) {
        fila(m, "1 min, espera 75 s, a los 63 s", 1, 75.0, 63, false);
        fila(m, "1 min, espera 75 s, a los 145 s", 1, 75.0, 145, false);
        fila(m, "1 min, espera 75 s, a los 155 s", 1, 75.0, 155, true);
        // max(60, 81) = 81 s, so 79 s is kept and 85 s is taken. A fractional time-out still
        // counts in full.
        fila(m, "1 min, espera 40.5 s, a los 79 s", 1, 40.5, 79, false);
        fila(m, "1 min, espera 40.5 s, a los 85 s", 1, 40.5, 85, true);
        // Twice 10 s is under a minute, so the minutes decide: 55 s is kept and 65 s is taken.
        fila(m, "1 min, espera 10 s, a los 55 s", 1, 10.0, 55, false);
        fila(m, "1 min, espera 10 s, a los 65 s", 1, 10.0, 65, true);
        // max(600, 800) = 800 s, so 660 s is kept and 840 s is taken.
        fila(m, "10 min, espera 400 s, a los 11 min", 10, 400.0, 11 * 60, false);
        fila(m, "10 min, espera 400 s, a los 14 min", 10, 400.0, 14 * 60, true);
        // With neither setting present, the threshold falls between 9 and 11 minutes.
        fila(m, "por omisión, a los 9 min", omision, omision, 9 * 60, false);
        fila(m, "por omisión, a los 11 min", omision, omision, 11 * 60, true);
    }
}

void tst_EnvioRecarga::reclamoDuraLaEspera()
{
    QFETCH(QVariant, minutos);
    QFETCH(QVariant, espera);
    QFETCH(int, edad);
    QFETCH(bool, tomada);
    // An invalid QVariant stands for the setting not being present, as the column comments say.
    PonerAjuste(u"Servicios/MinutosReclamoRecarga"_s, minutos);
    PonerAjuste(u"Servicios/TiempoEsperaWeb"_s, espera);
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The other workstation's claim is dated edad seconds before server time.
    const QDateTime reclamo = Dialecto::De(db).HoraServidor(db).addSecs(-edad);
    // The stale claim also holds order 77, which the take-over must reuse.
    QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET EQUIPOENVIO = 'CAJA2', FECHAENVIO = ?, CLAVEENVIO = 'otra', "
                     "IDORDEN = '77' WHERE FOLIOTICKET = 1"_s,
                     {reclamo}));
    const QStringList filas = Filas(1);
    // Only the top-up answer is queued, because a take-over must not ask for a new order.
    m_servidor.Responder(Xml(Recarga("00")));

    const EnvioRecarga::Resultado r = Enviar();
    if (!tomada) {
        // Refused: the message names CAJA2 and the claim's time, and nothing is asked, sent or
        // written.
        QCOMPARE(r.mensaje, u"La recarga del ticket 1 se está enviando desde el equipo CAJA2 ("_s +
                                reclamo.toString(u"HH:mm:ss"_s) + u')');
        QCOMPARE(m_preguntas, QStringList());
        QCOMPARE(Operaciones(m_servidor), QStringList());
        QCOMPARE(Filas(1), filas);
        return;
    }
    QCOMPARE(r.mensaje, QString());
    // The kept order leads to exactly one question before the resend.
    QCOMPARE(m_preguntas.size(), 1);
    QCOMPARE(Operaciones(m_servidor), QStringList{u"realizarRecarga:77"_s});
    QCOMPARE(Filas(1), Ambas(Generada));
}

// The clerk answers the question to send again after a while: the top-up
// leaves only under a claim still this workstation's, renewed as it leaves,
// so that no other workstation takes it over while it is on its way.
void tst_EnvioRecarga::reenvioTrasLaPregunta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("mientras"); // run while the question is open; "?": the server time less 'hace'
    QTest::addColumn<int>("hace");
    QTest::addColumn<bool>("segunda"); // another try while the top-up is on its way
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QStringList>("operaciones");
    QTest::addColumn<QStringList>("filas");
    for (const QString &m : BaseDePrueba::Motores()) {
        // CAJA2 claims the ticket while the clerk is still deciding. The send is dropped, and the
        // rows keep CAJA2's claim ("reclamada") and order 77.
        QTest::newRow(NombreFila(m, "otra estación la tomó"))
            << m
            << u"UPDATE VENTATIEMPO SET EQUIPOENVIO = 'CAJA2', FECHAENVIO = ?, CLAVEENVIO = 'otra' "
               "WHERE FOLIOTICKET = 1"_s
            << 0 << false
            << u"La recarga del ticket 1 dejó de estar reservada para este equipo; no se envió"_s
            << QStringList() << Ambas(u"PENDIENTE|NULL|NULL|77|reclamada|Telcel|tel050|5512345678"_s);
        // This workstation's own claim is backdated past the 11 minutes at which the default rule
        // allows a take-over. The resend must renew it, so the nested second try still sees CAJA1.
        QTest::newRow(NombreFila(m, "pregunta de 11 minutos"))
            << m << u"UPDATE VENTATIEMPO SET FECHAENVIO = ? WHERE FOLIOTICKET = 1"_s << 11 * 60 << true
            << QString() << QStringList{u"realizarRecarga:77"_s} << Ambas(Generada);
    }
}

void tst_EnvioRecarga::reenvioTrasLaPregunta()
{
    QFETCH(QString, mientras);
    QFETCH(int, hace);
    QFETCH(bool, segunda);
    QFETCH(QString, mensaje);
    QFETCH(QStringList, operaciones);
    QFETCH(QStringList, filas);
    // An order already on the rows makes Enviar ask the question, which is the moment this test
    // acts in.
    QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET IDORDEN = '77' WHERE FOLIOTICKET = 1"_s));
    m_servidor.Responder(Xml(Recarga("00")));
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // Set once the statement has run; any later question is answered yes without running it again.
    bool escrita = false;
    EnvioRecarga::Resultado otra;
    bool corrio = false;
    const EnvioRecarga::Resultado r = EnvioRecarga::Enviar(Datos(), [&](const QString &) {
        if (escrita)
            return true;
        // The statement runs while the question is open, with the server time less hace bound.
        escrita = Ejecutar(mientras, {Dialecto::De(db).HoraServidor(db).addSecs(-hace)});
        // Queued with zero delay, the second try runs while the first is waiting for the
        // provider's answer.
        if (segunda)
            QTimer::singleShot(0, this, [&] {
                // Declined, so that a wrong take-over shows in the rows rather than
                // as a second request nested in the first.
                otra = EnvioRecarga::Enviar(Datos(), [](const QString &) { return false; });
                corrio = true;
            });
        return true;
    });
    // Proves the question was asked and the statement took effect.
    QVERIFY(escrita);
    QCOMPARE(r.mensaje, mensaje);
    // The second try must have run during the first Enviar, not after it.
    QCOMPARE(corrio, segunda);
    if (segunda)
        QVERIFY2(
            Coincide(otra.mensaje, u"La recarga del ticket 1 se está enviando desde el equipo CAJA1 (…)"_s),
            qPrintable(otra.mensaje));
    // When the claim was lost the expected list is empty: not even the top-up leaves.
    QCOMPARE(Operaciones(m_servidor), operaciones);
    QCOMPARE(Filas(1), filas);
}

// A second exchange for the ticket started while the first is on its way (a
// double click, another window) is refused by the first one's claim: one
// request of each kind leaves.
void tst_EnvioRecarga::segundoEnvioMientrasSeEnvia()
{
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Xml(Recarga("00")));
    EnvioRecarga::Resultado segunda;
    bool corrio = false;
    // Queued before sending, this fires while the first send waits on the network and finds the
    // first send's live claim.
    QTimer::singleShot(0, this, [&] {
        segunda = Enviar();
        corrio = true;
    });
    const EnvioRecarga::Resultado primera = Enviar();
    // The nested send ran to its end before the first one returned.
    QVERIFY(corrio);
    QCOMPARE(primera.mensaje, QString());
    QVERIFY2(
        Coincide(segunda.mensaje, u"La recarga del ticket 1 se está enviando desde el equipo CAJA1 (…)"_s),
        qPrintable(segunda.mensaje));
    QCOMPARE(Operaciones(m_servidor), (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s}));
    // Both rows show the first exchange's result; the refused second send changed nothing.
    QCOMPARE(Filas(1), Ambas(Generada));
}

// A NULL user or password sends nothing; empty texts go as they are.
void tst_EnvioRecarga::cuentaDelProveedor_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("usuario");
    QTest::addColumn<QVariant>("password");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QStringList>("operaciones");
    const QVariant nulo;
    // The message reported when the account is missing.
    const QString sinCuenta = u"Debe especificar usuario y contraseña para timbrado, Kantelo"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "password nulo"))
            << m << QVariant(Usuario) << nulo << sinCuenta << QStringList();
        QTest::newRow(NombreFila(m, "usuario nulo"))
            << m << nulo << QVariant(Password) << sinCuenta << QStringList();
        QTest::newRow(NombreFila(m, "textos vacíos"))
            << m << QVariant(QString()) << QVariant(QString()) << QString()
            << QStringList{u"idOrden"_s, u"realizarRecarga:77"_s};
    }
}

void tst_EnvioRecarga::cuentaDelProveedor()
{
    QFETCH(QVariant, usuario);
    QFETCH(QVariant, password);
    QFETCH(QString, mensaje);
    QFETCH(QStringList, operaciones);
    // An invalid QVariant is bound as SQL NULL.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET USUARIOREC = ?, PASSWORDREC = ?"_s, {usuario, password}));
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Xml(Recarga("00")));
    const EnvioRecarga::Resultado r = Enviar();
    QCOMPARE(r.mensaje, mensaje);
    QCOMPARE(Operaciones(m_servidor), operaciones);
    // Nothing was sent, so there is no envelope to inspect.
    if (operaciones.isEmpty())
        return;
    const QByteArray orden = m_servidor.Peticiones().first().cuerpo;
    // The elements are present but empty, not "falta".
    QCOMPARE(TextoDe(orden, u"/soap:Envelope/soap:Body/idOrden/usuario"_s), QString());
    QCOMPARE(TextoDe(orden, u"/soap:Envelope/soap:Body/idOrden/password"_s), QString());
}

// Another workstation claims the ticket inside its own transaction: this one
// waits for it, then finds its claim and sends nothing.
void tst_EnvioRecarga::otraEstacionReclamaAntes()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    QString falla;
    // The other workstation runs its claim in a transaction of its own on a separate connection.
    OtraEstacion otra(
        m_base, OtraEstacion::Sentencias({{u"UPDATE VENTATIEMPO SET EQUIPOENVIO = 'CAJA2', FECHAENVIO = ?, "
                                           "CLAVEENVIO = 'otra' WHERE FOLIOTICKET = 1"_s,
                                           {ahora}}},
                                         &falla));
    // Waits until the other workstation is ready before the provider's answer is queued.
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    m_servidor.Responder(Xml(Orden("77")));
    // Starts the other workstation's claim before this one sends, so this send finds the claim in
    // place.
    otra.Pedir();
    const EnvioRecarga::Resultado r = Enviar();
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    // Only on PostgreSQL is the wait itself checked; the other engines check just the outcome.
    if (m_base.motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());
    QCOMPARE(r.mensaje, u"La recarga del ticket 1 se está enviando desde el equipo CAJA2 ("_s +
                            ahora.toString(u"HH:mm:ss"_s) + u')');
    // The claim found is honoured, so neither the order nor the top-up leaves.
    QCOMPARE(m_servidor.Peticiones().size(), 0);
    QCOMPARE(m_preguntas, QStringList());
}

#include "tst_EnvioRecarga.moc"
