/*
 * Tests the startup step that downloads the taxpayer's PAC accounts from a provisioning service,
 * using a fake HTTP server and each database engine. init starts the server, sets the taxpayer
 * RFC, seeds three provider rows in PACS and one account of another RFC in USUARIOSPACS, and
 * captures every log message. cleanup then checks that no captured line holds a password before it
 * wipes the base, server and settings. leerCuentas tests the parsing of the pipe-separated answer
 * with no database; the other tests run the step and compare the requests sent and the rows left
 * with snapshots or expected lists.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "RespuestasProvision.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/net/RutaXml.h"
#include "core/shell/PasosInicio.h"
#include "pac/ModPAC.h"
#include "pac/ModProvisionPacs.h"
#include "pac/Mod_MultiPac.h"

#include <QDomDocument>
#include <QTest>

using namespace Qt::StringLiterals;
namespace R = RespuestasProvision;

namespace {

// The operation name appears in the fake answer envelopes and in the expected request path and
// SOAPAction.
const QString kOperacion = u"ConsultaUsuariosPacs"_s;
// The ampersand forces the RFC to be escaped as &amp; in the request body, which descarga checks.
const QString kRfc = u"A&C010101AB1"_s;
// The ampersand makes the password awkward to carry; cleanup fails if any log line contains it.
const QString kSecreto = u"s3creto&Largo"_s;

// Flattens a parse result into comparable strings. A refused read becomes a single entry of "!"
// followed by the refusal text, so a refusal "registro 2" gives {"!registro 2"}. Otherwise it
// gives one "rfc|pac|usuario|password|contrato" line per account, in the order read.
QStringList Leido(const Mod_MultiPac::Lectura<Mod_MultiPac::CuentaPac> &l)
{
    if (!l.Valida())
        return {u"!"_s + l.rechazo};
    QStringList filas;
    for (const auto &c : l.filas)
        filas << QStringList{c.rfc, c.pac, c.usuario, c.password, c.contrato}.join(u'|');
    return filas;
}

// Every message the program logs while a test runs.
QStringList &Registro()
{
    // It is function-local static so that Anotar, installed as a plain function pointer, can reach
    // it; init clears it before each test.
    static QStringList lineas;
    return lineas;
}

// Type and context are dropped because only the text matters to the password check in cleanup.
void Anotar(QtMsgType, const QMessageLogContext &, const QString &texto)
{
    Registro() << texto;
}

} // namespace

// The taxpayer's PAC accounts from the maker's service: asked once per RFC,
// the RFC escaped in the request, the answer read whole, the accounts
// replaced and copied into PACS by provider in one transaction, and no
// password in the log.
class tst_CuentasPac : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void leerCuentas_data();
    void leerCuentas();
    void descarga_data() { AgregarMotores(); }
    void descarga();
    void sinCambios_data();
    void sinCambios();
    void errorDeBaseConservaFilas_data() { AgregarMotores(); }
    void errorDeBaseConservaFilas();

private:
    BaseDePrueba m_base;
    std::unique_ptr<ServidorFalso> m_servidor;
    // Holds the handler that was active before init so cleanup can reinstall it. It stays null
    // when init returns before installing one, as in a row with no database or a skipped row.
    QtMessageHandler m_anterior = nullptr;
};

void tst_CuentasPac::init()
{
    m_servidor = std::make_unique<ServidorFalso>();
    QVERIFY(m_servidor->Iniciar());
    R::IniciarServicio(m_servidor->Direccion());
    ModEstandar::RFCContribuyente = kRfc;

    // An empty engine marks the leerCuentas rows, which need neither tables nor a log capture.
    const QString motor = R::MotorDeFila();
    if (motor.isEmpty())
        return; // a test without a database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(R::PrepararBase(m_base, motor));
    // Every provider starts with the user "viejo" and the password "viejaclave", so descarga can
    // tell which rows the download overwrote.
    for (const QString &pac : {u"ATEB"_s, u"DFACTURE"_s, u"PRODIGIA"_s})
        QVERIFY(Ejecutar(
            u"INSERT INTO PACS (ID, PAC, URLPOST, USUARIOPAC, PASSWORDPAC) VALUES (?, ?, ?, ?, ?)"_s,
            QVariantList{int(pac.size()), pac, QString(u"https://"_s + pac.toLower() + u".example/ws"_s),
                         u"viejo"_s, u"viejaclave"_s}));
    // This account belongs to another RFC, so it survives only if the download fails to replace
    // the table whole.
    QVERIFY(Ejecutar(
        u"INSERT INTO USUARIOSPACS (RFC, PAC, USUARIOPAC, PASSWORDPAC, CONTRATO) VALUES (?, ?, ?, ?, ?)"_s,
        {u"OTRO010101AAA"_s, u"ATEB"_s, u"otro"_s, u"otraclave"_s, u"K-9"_s}));
    // Cleared before the handler goes in so that cleanup checks only the lines this test produced.
    Registro().clear();
    m_anterior = qInstallMessageHandler(Anotar);
}

void tst_CuentasPac::cleanup()
{
    // Restored only when init installed Anotar; otherwise m_anterior is null and the current
    // handler is left alone.
    if (m_anterior) {
        qInstallMessageHandler(m_anterior);
        m_anterior = nullptr;
    }
    // The stamping outcome belongs to the stamping calls alone.
    QVERIFY(R::SalidaIntacta());
    // Both the downloaded secret and the seeded old password are banned from every line, and the
    // offending line becomes the failure text.
    for (const QString &linea : std::as_const(Registro()))
        QVERIFY2(!linea.contains(kSecreto) && !linea.contains(u"viejaclave"_s), qPrintable(linea));
    m_base.Limpiar();
    m_servidor.reset();
    Ajustes::Almacen().remove(u"Servicios"_s);
    ModEstandar::RFCContribuyente.clear();
}

void tst_CuentasPac::leerCuentas_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QStringList>("filas"); // "!registro n": refused at record n

    const QString ateb = u"AAA010101AAA|ATEB|usuA|claveA|C-1"_s;
    const QString prodigia = u"AAA010101AAA|PRODIGIA|usuP|claveP|C-2"_s;
    const QStringList dos = {ateb, prodigia};
    // Records are split by four pipes; each record holds rfc, pac, user, password and contract in
    // that order.
    QTest::newRow("dos registros") << ateb + u"||||"_s + prodigia << dos;
    // A leading pipe and a six-pipe gap between records still give exactly two accounts, as the
    // expected list shows.
    QTest::newRow("| al inicio") << u"|"_s + ateb + u"||||||"_s + prodigia << dos;
    QTest::newRow("|||| al final se ignora") << ateb + u"||||"_s + prodigia + u"||||"_s << dos;
    // Fields past the fifth in a record are dropped, not refused.
    QTest::newRow("campos de más se ignoran") << ateb + u"|extra|otro"_s << QStringList{ateb};
    QTest::newRow("contrato vacío") << u"AAA010101AAA|ATEB|usuA|claveA|"_s
                                    << QStringList{u"AAA010101AAA|ATEB|usuA|claveA|"_s};
    // The second record has only four fields, so the whole answer is refused with a text naming
    // the record's position counted from 1.
    QTest::newRow("registro corto") << ateb + u"||||AAA010101AAA|PRODIGIA|usuP|claveP"_s
                                    << QStringList{u"!registro 2"_s};
    // Separators alone carry no record, so the answer is refused.
    QTest::newRow("sin registros") << u"||||"_s << QStringList{u"!la respuesta no trae"_s};
}

void tst_CuentasPac::leerCuentas()
{
    QFETCH(QString, respuesta);
    QFETCH(QStringList, filas);
    const QStringList leido = Leido(Mod_MultiPac::LeerCuentasPacs(respuesta));
    R::CompararLeido(leido, filas);
    // A refusal never carries a value of the answer.
    if (filas.first().startsWith(u'!'))
        QVERIFY2(!leido.first().contains(u"clave"_s), qPrintable(leido.first()));
}

void tst_CuentasPac::descarga()
{
    // The answer mixes a leading pipe, an extra field on the second record and a third provider
    // that has no PACS row; the secret password sits on the first account.
    const QString pacs = u"|"_s + kRfc + u"|ATEB|usuA|"_s + kSecreto + u"|C-1||||"_s + kRfc +
                         u"|PRODIGIA|usuP|claveP|C-2|extra||||"_s + kRfc + u"|FINKOK|usuF|claveF|C-3||||"_s;
    m_servidor->ResponderXml(200, R::Respuesta(kOperacion, pacs));

    // The step runs twice: the first run stores accounts for the RFC, so the second must send
    // nothing.
    PasosInicio::Ejecutar(R::Paso(u"RevisarCuentasPac"_s));
    PasosInicio::Ejecutar(R::Paso(u"RevisarCuentasPac"_s));

    // Once the RFC has its accounts the next start asks nothing.
    QCOMPARE(m_servidor->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_servidor->Peticiones().first();
    // Both the path and the SOAPAction are built from the operation name under the configured
    // service address.
    QCOMPARE(p.ruta, QByteArray("/zorvatfac/zorvat/ConsultaUsuariosPacs.php?wsdl"));
    // The quotes are stripped so the header matches whether or not it was sent quoted.
    QCOMPARE(p.encabezado("SOAPAction").replace('"', ""),
             QByteArray(m_servidor->Direccion().toUtf8() +
                        "/zorvatfac/zorvat/ConsultaUsuariosPacs.php#ConsultaUsuariosPacs"));
    // The raw body must carry the escaped RFC, and parsing the envelope must give back the
    // original text.
    QVERIFY2(p.cuerpo.contains("<rfc>A&amp;C010101AB1</rfc>"), p.cuerpo.constData());
    QDomDocument sobre;
    QVERIFY(RutaXml::Cargar(sobre, QString::fromUtf8(p.cuerpo)));
    QCOMPARE(RutaXml::Seleccionar(sobre, u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaUsuariosPacs/rfc"_s)
                 .toElement()
                 .text(),
             kRfc);

    // The other RFC's account goes: the rows are replaced whole.
    QCOMPARE(R::FilasCuentas(),
             (QStringList{kRfc + u"|ATEB|usuA|"_s + kSecreto + u"|C-1"_s, kRfc + u"|FINKOK|usuF|claveF|C-3"_s,
                          kRfc + u"|PRODIGIA|usuP|claveP|C-2"_s}));
    // Only providers that already have a PACS row take the downloaded credentials. The middle
    // provider, with no downloaded account, keeps its old pair, and no row is added for the
    // provider missing from PACS.
    const QStringList endpoints =
        Textos(u"SELECT PAC || '|' || USUARIOPAC || '|' || PASSWORDPAC FROM PACS ORDER BY PAC"_s);
    QCOMPARE(endpoints, (QStringList{u"ATEB|usuA|"_s + kSecreto, u"DFACTURE|viejo|viejaclave"_s,
                                     u"PRODIGIA|usuP|claveP"_s}));

    // New endpoints at a later start keep the accounts the providers' rows
    // hold: they are not downloaded again.
    QString motivo;
    // Two endpoint records, for two of the providers, are saved; motivo receives the reason when
    // the save fails.
    QVERIFY2(Mod_MultiPac::GuardarUrlsPacs(R::RegistroUrls(u"1"_s, u"ATEB"_s, u"1"_s, u"1"_s) +
                                               R::RegistroUrls(u"2"_s, u"PRODIGIA"_s, u"2"_s, u"0"_s),
                                           &motivo),
             qPrintable(motivo));
    // After the save PACS holds just those two providers, each with its new endpoint and with the
    // user and password from the earlier download.
    QCOMPARE(Textos(u"SELECT PAC || '|' || URLSOAP || '|' || USUARIOPAC || '|' || PASSWORDPAC FROM PACS ORDER BY PAC"_s),
             (QStringList{u"ATEB|ateb-1|usuA|"_s + kSecreto, u"PRODIGIA|prodigia-1|usuP|claveP"_s}));
}

void tst_CuentasPac::sinCambios_data()
{
    QTest::addColumn<QString>(
        "direccion"); // "": the fake server; "cerrado": a port nobody listens on; "-": none
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");

    // The second record has only four fields, so the whole answer is refused.
    const QString corto =
        kRfc + u"|ATEB|usuA|"_s + kSecreto + u"|C-1||||"_s + kRfc + u"|PRODIGIA|usuP|"_s + kSecreto;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "registro corto")) << QString() << 200 << R::Respuesta(kOperacion, corto);
        QTest::newRow(NombreFila(m, "Resp vacío")) << QString() << 200 << R::Respuesta(kOperacion, u" "_s);
        QTest::newRow(NombreFila(m, "falla SOAP")) << QString() << 200 << R::Falla();
        // A well-formed answer with one account still changes nothing when the status is 500.
        QTest::newRow(NombreFila(m, "HTTP 500"))
            << QString() << 500 << R::Respuesta(kOperacion, kRfc + u"|ATEB|u|"_s + kSecreto + u"|C"_s);
        QTest::newRow(NombreFila(m, "no es XML")) << QString() << 200 << QByteArray("<html>");
        QTest::newRow(NombreFila(m, "puerto cerrado")) << u"cerrado"_s << 200 << QByteArray();
        QTest::newRow(NombreFila(m, "sin dirección")) << u"-"_s << 200 << QByteArray();
    }
}

void tst_CuentasPac::sinCambios()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);

    // The "cerrado" and "-" rows change the address that init stored, so no request reaches the
    // fake server.
    if (direccion == u"cerrado"_s)
        Ajustes::Almacen().setValue(u"Servicios/DireccionProvisionamiento"_s,
                                    ServidorFalso::DireccionCerrada());
    else if (direccion == u"-"_s)
        Ajustes::Almacen().remove(u"Servicios/DireccionProvisionamiento"_s);
    m_servidor->ResponderXml(estado, cuerpo);
    // Snapshots taken before the step; every row must leave both tables exactly as they were.
    const QStringList cuentas = R::FilasCuentas();
    const QStringList pacs = R::FilasPacs();

    PasosInicio::Ejecutar(R::Paso(u"RevisarCuentasPac"_s));
    PasosInicio::Ejecutar(R::Paso(u"RevisarCuentasPac"_s));

    QCOMPARE(R::FilasCuentas(), cuentas);
    QCOMPARE(R::FilasPacs(), pacs);
    // Nothing stored for the RFC: every start asks again.
    QCOMPARE(m_servidor->Peticiones().size(), direccion.isEmpty() ? 2 : 0);
}

// The copy of the second account's user into PACS is made to fail. Because accounts and provider
// rows are written in one transaction, both tables must go back to their snapshots and the result
// must be Fallida.
void tst_CuentasPac::errorDeBaseConservaFilas()
{
    // The second account's copy into PACS fails after the first was made.
    QVERIFY(R::FallarAlEscribir(u"PACS"_s, u"UPDATE"_s, u"USUARIOPAC"_s));
    const QStringList cuentas = R::FilasCuentas();
    const QStringList pacs = R::FilasPacs();
    m_servidor->ResponderXml(200,
                             R::Respuesta(kOperacion, kRfc + u"|ATEB|usuA|"_s + kSecreto + u"|C-1||||"_s +
                                                          kRfc + u"|PRODIGIA|FALLA|claveP|C-2"_s));

    // Called directly rather than through the startup step so that its result can be compared.
    QCOMPARE(Mod_MultiPac::ActualizarUsuariosPacs(), Mod_MultiPac::Provision::Fallida);

    // One request is sent; the failure happens while storing the answer, not while fetching it.
    QCOMPARE(m_servidor->Peticiones().size(), 1);
    QCOMPARE(R::FilasCuentas(), cuentas);
    QCOMPARE(R::FilasPacs(), pacs);
    QVERIFY(Ejecutar(u"DELETE FROM USUARIOSPACS"_s));
}

KANTELO_PRUEBA(tst_CuentasPac)
#include "tst_CuentasPac.moc"
