/*
 * Tests the startup step that refreshes the provider list table (ZORVAT_MULTIPAC) and the endpoint
 * table (PACS) from a SOAP provisioning service. ServidorFalso answers queued responses in order
 * and records every request it receives. The parser tests pass pipe-separated answers straight to
 * LeerListaPacs and LeerUrlsPacs, then print the rows in the shape of the table dumps
 * R::FilasLista and R::FilasPacs, so parsed and stored rows compare as the same strings. The
 * full-run tests seed one row per table, queue the list answer and then the endpoints answer, run
 * the step through PasosInicio, and compare request counts and table contents. init builds a
 * database only when R::MotorDeFila names an engine.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "RespuestasProvision.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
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

// Text shaped like an SQL statement. In a name field it must come back unchanged as text; in a
// numeric field it must make the whole answer be refused.
const QString kHostil = u"1);DROP TABLE PACS;--"_s;
// Operation names. They build the answer envelopes, and kUrls also builds the endpoint address in
// direccion.
const QString kLista = u"ConsultaMultipac"_s;
const QString kUrls = u"ConsultaURLMultipac"_s;

// A list row as FilasLista shows it.
QString Lista(const QString &id, const QString &pac, const QString &activo, const QString &principal,
              const QString &hora = u"7"_s)
{
    // hora defaults to 7, the hour the rows built with four fields expect.
    return QStringList{id, pac, activo, principal, hora}.join(u'|');
}

// An endpoint row as FilasPacs shows it, with the addresses RegistroUrls writes
// and no account.
QString Pacs(const QString &id, const QString &pac, const QString &partida, const QString &principal)
{
    QStringList campos{id, pac, partida, principal};
    // The eight addresses follow the lowercased name and a number, e.g. Pacs("1", "ATEB", "1",
    // "2") gives 1|ATEB|1|2|ateb-1|…|ateb-8|-|-. The two final dashes are the empty account
    // columns.
    for (int i = 1; i <= 8; ++i)
        campos << pac.toLower() + u"-"_s + QString::number(i);
    return (campos + QStringList{u"-"_s, u"-"_s}).join(u'|');
}

// What the parsers read, in the shape of the dumps, or "!" and the refusal.
QStringList Leido(const Mod_MultiPac::Lectura<Mod_MultiPac::FilaListaPac> &l)
{
    // A refused reading prints as one entry, "!" followed by the reason, so a refusal row compares
    // as a single string.
    if (!l.Valida())
        return {u"!"_s + l.rechazo};
    QStringList filas;
    for (const auto &f : l.filas)
        filas << Lista(QString::number(f.id), f.pac, QString::number(f.activo), QString::number(f.principal),
                       QString::number(f.horaActualizacion));
    return filas;
}

QStringList Leido(const Mod_MultiPac::Lectura<Mod_MultiPac::FilaUrlsPac> &l)
{
    if (!l.Valida())
        return {u"!"_s + l.rechazo};
    QStringList filas;
    for (const auto &f : l.filas)
        filas << (QStringList{QString::number(f.id), f.pac, QString::number(f.partida),
                              QString::number(f.principal)} +
                  f.direcciones + QStringList{u"-"_s, u"-"_s})
                     .join(u'|');
    return filas;
}

} // namespace

// The providers in use and their endpoints from the maker's service: the
// answers read whole first, the tables replaced only by an answer read
// without fault, the endpoints asked only after a list that was stored or
// never came.
class tst_ProvisionPacs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void leerLista_data();
    void leerLista();
    void leerUrls_data();
    void leerUrls();
    void direccion_data();
    void direccion();
    void peticion();

    void actualizar_data();
    void actualizar();
    void sinServicio_data();
    void sinServicio();
    void errorDeBaseConservaFilas_data() { AgregarMotores(); }
    void errorDeBaseConservaFilas();

private:
    // The rows a user typed before the start: one provider and one endpoint.
    bool Sembrar();

    // m_servidor is rebuilt in init and dropped in cleanup, so queued answers and recorded
    // requests never cross from one test to the next.
    BaseDePrueba m_base;
    std::unique_ptr<ServidorFalso> m_servidor;
};

void tst_ProvisionPacs::init()
{
    m_servidor = std::make_unique<ServidorFalso>();
    QVERIFY(m_servidor->Iniciar());
    // Points the provisioning setting at the fake server's address; some tests overwrite the
    // setting afterwards.
    R::IniciarServicio(m_servidor->Direccion());

    const QString motor = R::MotorDeFila();
    // Rows without an engine, such as the parser rows, need only the fake server.
    if (motor.isEmpty())
        return; // a test without a database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(R::PrepararBase(m_base, motor));
    // Seeds the rows that must survive any answer that is not accepted.
    QVERIFY(Sembrar());
}

void tst_ProvisionPacs::cleanup()
{
    // The stamping outcome belongs to the stamping calls alone.
    QVERIFY(R::SalidaIntacta());
    m_base.Limpiar();
    m_servidor.reset();
    // Drops the whole Servicios group, so an address set by direccion or sinServicio cannot reach
    // the next test.
    Ajustes::Almacen().remove(u"Servicios"_s);
}

bool tst_ProvisionPacs::Sembrar()
{
    // ID 9, the names VIEJO and TECLEADO, and the account in PACS appear in no provisioned answer,
    // so a replaced table is always distinguishable from a kept one.
    return Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL, HORAACTUALIZACION) "
                    "VALUES (?, ?, ?, ?, ?)"_s,
                    {9, u"VIEJO"_s, 1, 1, 3}) &&
           Ejecutar(
               u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST, USUARIOPAC, PASSWORDPAC) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {9, u"TECLEADO"_s, 1, 1, u"urn:tecleado"_s, u"https://tecleado.example/ws"_s, u"usuario"_s,
                u"clave"_s});
}

void tst_ProvisionPacs::leerLista_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QStringList>("filas"); // "!registro n" for a refusal naming record n

    const QString ateb = R::RegistroLista(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s);
    const QString prodigia = R::RegistroLista(u"2"_s, u"PRODIGIA"_s, u"1"_s, u"1"_s, u"12"_s);
    const QStringList dos = {Lista(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s),
                             Lista(u"2"_s, u"PRODIGIA"_s, u"1"_s, u"1"_s, u"12"_s)};

    // Records in a list answer are separated by four pipes.
    QTest::newRow("dos registros") << ateb + u"||||"_s + prodigia << dos;
    // A leading pipe before each record is accepted, giving runs of six pipes between records.
    QTest::newRow("| al inicio de cada registro") << u"|"_s + ateb + u"||||||"_s + prodigia << dos;
    QTest::newRow("|||| al final se ignora") << ateb + u"||||"_s + prodigia + u"||||"_s << dos;
    QTest::newRow("guion es cero") << R::RegistroLista(u"3"_s, u"DFACTURE"_s, u"-"_s, u"-"_s)
                                   << QStringList{Lista(u"3"_s, u"DFACTURE"_s, u"0"_s, u"0"_s)};
    QTest::newRow("PAC hostil es texto") << R::RegistroLista(u"4"_s, kHostil, u"1"_s, u"1"_s)
                                         << QStringList{Lista(u"4"_s, kHostil, u"1"_s, u"1"_s)};
    // A short second record refuses the whole answer, and the valid first record is not returned
    // either.
    QTest::newRow("registro corto") << ateb + u"||||2|PRODIGIA|1|1|x|y"_s << QStringList{u"!registro 2"_s};
    QTest::newRow("ACTIVO hostil") << ateb + u"||||"_s + R::RegistroLista(u"2"_s, u"ATEB"_s, kHostil, u"1"_s)
                                   << QStringList{u"!registro 2"_s};
    QTest::newRow("PRINCIPAL hostil")
        << R::RegistroLista(u"1"_s, u"ATEB"_s, u"1"_s, kHostil) << QStringList{u"!registro 1"_s};
    QTest::newRow("hora hostil") << R::RegistroLista(u"1"_s, u"ATEB"_s, u"1"_s, u"1"_s, kHostil)
                                 << QStringList{u"!registro 1"_s};
    QTest::newRow("hora vacía") << R::RegistroLista(u"1"_s, u"ATEB"_s, u"1"_s, u"1"_s, QString())
                                << QStringList{u"!registro 1"_s};
    QTest::newRow("ID no entero") << R::RegistroLista(u"1.5"_s, u"ATEB"_s, u"1"_s, u"1"_s)
                                  << QStringList{u"!registro 1"_s};
    // An answer of separators alone holds no record and is refused rather than read as an empty
    // list.
    QTest::newRow("sin registros") << u"||||"_s << QStringList{u"!la respuesta no trae"_s};
}

void tst_ProvisionPacs::leerLista()
{
    QFETCH(QString, respuesta);
    QFETCH(QStringList, filas);
    R::CompararLeido(Leido(Mod_MultiPac::LeerListaPacs(respuesta)), filas);
}

void tst_ProvisionPacs::leerUrls_data()
{
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QStringList>("filas");

    const QString ateb = R::RegistroUrls(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s);
    const QString prodigia = R::RegistroUrls(u"23"_s, u"PRODIGIA"_s, u"2"_s, u"1"_s);
    const QStringList dos = {Pacs(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s),
                             Pacs(u"23"_s, u"PRODIGIA"_s, u"2"_s, u"1"_s)};
    QStringList campos = {u"5"_s, u"DFACTURE"_s, u"1"_s, u"1"_s};
    for (int i = 1; i <= 8; ++i)
        campos << u"dfacture-"_s + QString::number(i);

    // Endpoint records are concatenated as RegistroUrls builds them, with no separator added here.
    QTest::newRow("dos registros") << ateb + prodigia << dos;
    // An incomplete trailing record is dropped instead of refusing the answer, so the two whole
    // records are still read.
    QTest::newRow("cola corta no escribe") << ateb + prodigia + u"||7|DFACTURE|1|1|a|b"_s << dos;
    // A hand-built tail with all twelve fields, written after a double pipe and ending in a pipe,
    // still yields only the ATEB row.
    QTest::newRow("cola hasta el último campo")
        << ateb + u"||"_s + campos.join(u'|') + u"|"_s << QStringList{dos.first()};
    QTest::newRow("|||| al final se ignora") << ateb + prodigia + u"||||"_s << dos;
    // A record made only of pipes is skipped, and the records around it are read.
    QTest::newRow("registro vacío se ignora")
        << ateb + u"||"_s + QString(11, u'|') + u"||"_s + prodigia << dos;
    // Stray fields before and after a record do not stop it being found.
    QTest::newRow("texto en el marco se ignora") << u"a|b|"_s + campos.join(u'|') + u"|c|d|"_s
                                                 << QStringList{Pacs(u"5"_s, u"DFACTURE"_s, u"1"_s, u"1"_s)};
    // Unlike the list parser, which refuses an ID that is not an integer, an empty ID here reads
    // as 0.
    QTest::newRow("ID vacío es cero") << R::RegistroUrls(QString(), u"ATEB"_s, u"1"_s, u"1"_s)
                                      << QStringList{Pacs(u"0"_s, u"ATEB"_s, u"1"_s, u"1"_s)};
    QTest::newRow("PAC hostil es texto") << R::RegistroUrls(u"1"_s, kHostil, u"1"_s, u"1"_s)
                                         << QStringList{Pacs(u"1"_s, kHostil, u"1"_s, u"1"_s)};
    QTest::newRow("ID con letra") << ateb + R::RegistroUrls(u"2a"_s, u"ATEB"_s, u"1"_s, u"1"_s)
                                  << QStringList{u"!registro 2"_s};
    QTest::newRow("PARTIDA hostil") << R::RegistroUrls(u"1"_s, u"ATEB"_s, kHostil, u"1"_s)
                                    << QStringList{u"!registro 1"_s};
    // Unlike the list parser, where "-" reads as 0, a dash in PRINCIPAL refuses the endpoint
    // answer.
    QTest::newRow("PRINCIPAL guion") << ateb + R::RegistroUrls(u"2"_s, u"ATEB"_s, u"1"_s, u"-"_s)
                                     << QStringList{u"!registro 2"_s};
    QTest::newRow("sin registros") << u"||||"_s << QStringList{u"!la respuesta no trae"_s};

    // Beyond a 16-bit character count the answer is still read whole.
    QString larga;
    QStringList muchas;
    // 500 records push the text past 32767 characters; the QVERIFY guards that the row really
    // crosses that size.
    for (int i = 1; i <= 500; ++i) {
        larga += R::RegistroUrls(QString::number(i), u"ATEB"_s, u"1"_s, u"1"_s);
        muchas << Pacs(QString::number(i), u"ATEB"_s, u"1"_s, u"1"_s);
    }
    QVERIFY(larga.size() > 32767);
    QTest::newRow("más de 32767 caracteres") << larga << muchas;
}

void tst_ProvisionPacs::leerUrls()
{
    QFETCH(QString, respuesta);
    QFETCH(QStringList, filas);
    R::CompararLeido(Leido(Mod_MultiPac::LeerUrlsPacs(respuesta)), filas);
}

void tst_ProvisionPacs::direccion_data()
{
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("direccion");
    // The path appended for the endpoints operation, whatever path the setting carried.
    const QString ruta = u"/zorvatfac/zorvat/ConsultaURLMultipac.php?wsdl"_s;
    QTest::newRow("https") << u"https://prov.example.com"_s << u"https://prov.example.com"_s + ruta;
    // Surrounding blanks are trimmed and a missing scheme becomes https; the port is kept.
    QTest::newRow("sin esquema es https")
        << u" prov.example.com:8443 "_s << u"https://prov.example.com:8443"_s + ruta;
    QTest::newRow("ruta propia reemplazada")
        << u"https://prov.example.com/otra?x=1"_s << u"https://prov.example.com"_s + ruta;
    // Plain http is accepted only for the loopback address. Http to another host, and an empty
    // setting, give an empty address.
    QTest::newRow("loopback por http") << u"http://127.0.0.1:8080"_s << u"http://127.0.0.1:8080"_s + ruta;
    QTest::newRow("http a otra máquina") << u"http://prov.example.com"_s << QString();
    QTest::newRow("vacío") << QString() << QString();
}

void tst_ProvisionPacs::direccion()
{
    QFETCH(QString, ajuste);
    QFETCH(QString, direccion);
    Ajustes::Almacen().setValue(u"Servicios/DireccionProvisionamiento"_s, ajuste);
    QCOMPARE(Mod_MultiPac::DireccionProvision(kUrls), direccion);
}

void tst_ProvisionPacs::peticion()
{
    // The answer's surrounding blanks are trimmed before it is kept in RespuestaMultipac.
    m_servidor->ResponderXml(200, R::Respuesta(kLista, u" 1|ATEB|1|1|x|y|7 "_s));
    QVERIFY(Mod_MultiPac::ConsultarMultipac());
    QCOMPARE(Mod_MultiPac::RespuestaMultipac, u"1|ATEB|1|1|x|y|7"_s);

    // A single POST to the list operation's path with the wsdl query.
    QCOMPARE(m_servidor->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_servidor->Peticiones().first();
    QCOMPARE(p.metodo, QByteArray("POST"));
    QCOMPARE(p.ruta, QByteArray("/zorvatfac/zorvat/ConsultaMultipac.php?wsdl"));
    // The namespace is the service address plus the operation's script path, without the query.
    const QByteArray espacio = m_servidor->Direccion().toUtf8() + "/zorvatfac/zorvat/ConsultaMultipac.php";
    // Quotes are stripped before comparing, so the test accepts SOAPAction with or without them;
    // the value must be the namespace, "#", then the operation.
    QCOMPARE(p.encabezado("SOAPAction").replace('"', ""), espacio + "#ConsultaMultipac");
    QDomDocument sobre;
    // The body must parse as XML and have ConsultaMultipac directly under the envelope's Body.
    QVERIFY2(RutaXml::Cargar(sobre, QString::fromUtf8(p.cuerpo)), p.cuerpo.constData());
    QCOMPARE(sobre.documentElement().attribute(u"xmlns:ns1"_s).toUtf8(), espacio);
    QVERIFY2(!RutaXml::Seleccionar(sobre, u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaMultipac"_s).isNull(),
             p.cuerpo.constData());
    // The body declares UTF-8 with single quotes.
    QVERIFY2(p.cuerpo.contains("encoding='UTF-8'"), p.cuerpo.constData());

    // A second call starts from an empty answer.
    m_servidor->ResponderXml(200, R::Falla());
    // A fault clears the kept answer instead of leaving the previous call's text.
    QVERIFY(!Mod_MultiPac::ConsultarMultipac());
    QCOMPARE(Mod_MultiPac::RespuestaMultipac, QString());
}

void tst_ProvisionPacs::actualizar_data()
{
    QTest::addColumn<QByteArray>("lista");
    QTest::addColumn<QByteArray>("urls");
    QTest::addColumn<QStringList>("filasLista"); // empty: as sown
    QTest::addColumn<QStringList>("filasPacs");
    QTest::addColumn<int>("peticiones");

    const QString ateb = R::RegistroLista(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s);
    const QString prodigia = R::RegistroLista(u"2"_s, u"PRODIGIA"_s, u"-"_s, u"1"_s);
    // The list answer uses leading pipes and a trailing separator, and PRODIGIA's ACTIVO is "-",
    // stored as 0.
    const QByteArray lista = R::Respuesta(kLista, u"|"_s + ateb + u"||||"_s + u"|"_s + prodigia + u"||||"_s);
    const QStringList filasLista = {Lista(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s),
                                    Lista(u"2"_s, u"PRODIGIA"_s, u"0"_s, u"1"_s)};
    const QByteArray urls =
        R::Respuesta(kUrls, R::RegistroUrls(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s) +
                                R::RegistroUrls(u"2"_s, u"PRODIGIA"_s, u"2"_s, u"1"_s) + u"||3|DFACTURE|1"_s);
    const QStringList filasPacs = {Pacs(u"1"_s, u"ATEB"_s, u"1"_s, u"2"_s),
                                   Pacs(u"2"_s, u"PRODIGIA"_s, u"2"_s, u"1"_s)};
    const QStringList igual;

    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "lista y direcciones")) << lista << urls << filasLista << filasPacs << 2;
        // A refused list stops the run after one request: neither table changes and the endpoints
        // are never asked for.
        QTest::newRow(NombreFila(m, "lista hostil: no se piden direcciones"))
            << R::Respuesta(kLista, ateb + u"||||"_s + R::RegistroLista(u"2"_s, u"ATEB"_s, kHostil, u"1"_s))
            << urls << igual << igual << 1;
        QTest::newRow(NombreFila(m, "lista corta: no se piden direcciones"))
            << R::Respuesta(kLista, ateb + u"||||2|PRODIGIA|1"_s) << urls << igual << igual << 1;
        // A refused endpoints answer keeps PACS as seeded even though the list was stored.
        QTest::newRow(NombreFila(m, "direcciones hostiles"))
            << lista << R::Respuesta(kUrls, R::RegistroUrls(u"1"_s, u"ATEB"_s, kHostil, u"1"_s)) << filasLista
            << igual << 2;
        QTest::newRow(NombreFila(m, "nombres hostiles son texto"))
            << R::Respuesta(kLista, R::RegistroLista(u"1"_s, kHostil, u"1"_s, u"1"_s))
            << R::Respuesta(kUrls, R::RegistroUrls(u"1"_s, kHostil, u"1"_s, u"1"_s))
            << QStringList{Lista(u"1"_s, kHostil, u"1"_s, u"1"_s)}
            << QStringList{Pacs(u"1"_s, kHostil, u"1"_s, u"1"_s)} << 2;
        // A SOAP fault is treated as a list that never came: the list table keeps its seed, and
        // the endpoints are still requested and stored.
        QTest::newRow(NombreFila(m, "falla SOAP en la lista"))
            << R::Falla() << urls << igual << filasPacs << 2;
        // Empty or blank results are stored nowhere, yet both requests are made.
        QTest::newRow(NombreFila(m, "Resp vacío"))
            << R::Respuesta(kLista, QString()) << R::Respuesta(kUrls, u"  "_s) << igual << igual << 2;
        // Bodies that are not XML behave like a list that never came: two requests, no table
        // changes.
        QTest::newRow(NombreFila(m, "no es XML"))
            << QByteArray("<html>") << QByteArray("ocupado") << igual << igual << 2;
        // Each answer carries the other operation's result element; neither is accepted.
        QTest::newRow(NombreFila(m, "Resp de otra operación"))
            << R::Respuesta(kUrls, ateb) << R::Respuesta(kLista, ateb) << igual << igual << 2;
    }
}

void tst_ProvisionPacs::actualizar()
{
    QFETCH(QByteArray, lista);
    QFETCH(QByteArray, urls);
    QFETCH(QStringList, filasLista);
    QFETCH(QStringList, filasPacs);
    QFETCH(int, peticiones);

    const QStringList sembradaLista = R::FilasLista();
    const QStringList sembradaPacs = R::FilasPacs();
    // Confirms the seed is in place, so an unchanged table means kept rather than never filled.
    QCOMPARE(sembradaLista.size(), 1);
    QCOMPARE(sembradaPacs.size(), 1);

    m_servidor->ResponderXml(200, lista);
    // Answers are served in queue order: the first request gets the list, the second gets the
    // endpoints.
    m_servidor->ResponderXml(200, urls);
    PasosInicio::Ejecutar(R::Paso(u"ActualizarPacs"_s));

    QCOMPARE(m_servidor->Peticiones().size(), peticiones);
    // The list is always asked first, and the endpoints only as the second request.
    QCOMPARE(m_servidor->Peticiones().first().ruta,
             QByteArray("/zorvatfac/zorvat/ConsultaMultipac.php?wsdl"));
    if (peticiones > 1)
        QCOMPARE(m_servidor->Peticiones().at(1).ruta,
                 QByteArray("/zorvatfac/zorvat/ConsultaURLMultipac.php?wsdl"));
    QCOMPARE(R::FilasLista(), filasLista.isEmpty() ? sembradaLista : filasLista);
    QCOMPARE(R::FilasPacs(), filasPacs.isEmpty() ? sembradaPacs : filasPacs);
    // Every stored list row must carry a FECHA value.
    if (!filasLista.isEmpty())
        QVERIFY2(ValorEntero(u"SELECT COUNT(*) FROM ZORVAT_MULTIPAC WHERE FECHA IS NULL"_s) == 0,
                 "cada fila lleva la hora del servidor");
}

void tst_ProvisionPacs::sinServicio_data()
{
    QTest::addColumn<QString>("direccion"); // "cerrado": a port nobody listens on
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin dirección")) << QString();
        QTest::newRow(NombreFila(m, "puerto cerrado")) << u"cerrado"_s;
        QTest::newRow(NombreFila(m, "http a otra máquina")) << u"http://prov.example.invalid"_s;
    }
}

void tst_ProvisionPacs::sinServicio()
{
    QFETCH(QString, direccion);
    if (direccion == u"cerrado"_s)
        direccion = ServidorFalso::DireccionCerrada();
    // Overrides the fake server address that init configured.
    Ajustes::Almacen().setValue(u"Servicios/DireccionProvisionamiento"_s, direccion);
    const QStringList lista = R::FilasLista();
    const QStringList pacs = R::FilasPacs();

    PasosInicio::Ejecutar(R::Paso(u"ActualizarPacs"_s));

    QCOMPARE(R::FilasLista(), lista);
    QCOMPARE(R::FilasPacs(), pacs);
    QCOMPARE(Mod_MultiPac::RespuestaMultipac, QString());
    QCOMPARE(Mod_MultiPac::RespuestaURLMultipac, QString());
    // No request reached the fake server, and both kept answers stay empty.
    QCOMPARE(m_servidor->Peticiones().size(), 0);
}

void tst_ProvisionPacs::errorDeBaseConservaFilas()
{
    // Arranges for an INSERT into PACS to fail through the helper, so the endpoint replace fails
    // while the list replace has succeeded.
    QVERIFY(R::FallarAlEscribir(u"PACS"_s, u"INSERT"_s, u"PAC"_s));
    const QStringList pacs = R::FilasPacs();
    m_servidor->ResponderXml(200, R::Respuesta(kLista, R::RegistroLista(u"1"_s, u"ATEB"_s, u"1"_s, u"1"_s)));
    m_servidor->ResponderXml(200,
                             R::Respuesta(kUrls, R::RegistroUrls(u"1"_s, u"ATEB"_s, u"1"_s, u"1"_s) +
                                                     R::RegistroUrls(u"2"_s, u"FALLA"_s, u"1"_s, u"1"_s)));
    PasosInicio::Ejecutar(R::Paso(u"ActualizarPacs"_s));

    QCOMPARE(m_servidor->Peticiones().size(), 2);
    // The list was replaced on its own even though the endpoint replace failed.
    QCOMPARE(R::FilasLista(), QStringList{Lista(u"1"_s, u"ATEB"_s, u"1"_s, u"1"_s)});
    // PACS holds only its seeded row: the ATEB endpoint row from the failed replace is not left
    // behind.
    QCOMPARE(R::FilasPacs(), pacs);
    // The failed replace left no transaction behind: the connection writes again.
    QVERIFY(Ejecutar(u"INSERT INTO PACS (ID, PAC) VALUES (?, ?)"_s, {3, u"OTRO"_s}));
    // Two rows: the seeded one plus the one just inserted.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PACS"_s), qint64(2));
}

KANTELO_PRUEBA(tst_ProvisionPacs)
#include "tst_ProvisionPacs.moc"
