/*
 * Tests the multi-provider stamping dispatcher, Mod_MultiPac::TimbrarMultiPac, against fake HTTP
 * servers on a test database of each engine. A case lists providers in ZORVAT_MULTIPAC with
 * Activos, points each PACS row at a ServidorFalso of a chosen behaviour with Proveedor, then
 * calls Anotar, which wraps the installed clients to record each try in m_intentos, so it must
 * follow any client swap. init builds the database and sealed document A17 for engine rows;
 * cleanup restores clients, workstation name and claim setting. Checks read the DATOS_RESPONSE row
 * and each server's request count; one case runs this binary again as a second workstation.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "OtraEstacion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "SobresAteb.h"
#include "SobresDfacture.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"
#include "core/net/PeticionHttp.h"
#include "pac/ModPAC.h"
#include "pac/ModPacAteb.h"
#include "pac/ModPacDfacture.h"
#include "pac/ModTimbre.h"
#include "pac/Mod_MultiPac.h"
#include "pac/PostPac.h"
#include "pac/ReclamoTimbrado.h"
#include "pac/RegistroPac.h"
#include "pki/ELECTRONICA.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
namespace S = SobresAteb;
using Mod_MultiPac::Intento;

namespace {

// Expected tail of ERRORTIMBRADO after "Error: 12007: …" in the rows whose provider host cannot be
// resolved; its leading space is part of the text compared.
const QString kSinNombre = u" ERROR_INTERNET_NAME_NOT_RESOLVED: El nombre del Servidor no se pudo resolver"_s;
// The same for rows where nothing listens at the provider's address ("cerrado"), after "Error:
// 12029: …".
const QString kSinConexion =
    u" ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar con el Servidor ha fallado"_s;
// ERRORTIMBRADO when a provider answers status 500 with nothing its client can read; it names the
// document, A17, at its end.
const QString kEstado500 =
    u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: A17"_s;
// Set into ModPAC::MensajePAC by ClientePrueba when an answer contains "rechazo", and therefore
// expected as the stored error of such refusals.
const QString kRechazoPrueba = u"El PAC rechazó el documento: sello 'inválido'"_s;
// ATEB's report of an error, and of the stamp it made before.
const QString kReporteAteb = u"<R Error=\"1\" Descripcion=\"Sello 'inválido'\"/>"_s;
// With status 500 this report still leaves the document pinned to ATEB: the "ya timbrado con 500"
// row expects four tries at ATEB and PACPENDIENTE "ATEB".
const QString kYaTimbradoAteb = u"<R Error=\"307\" Descripcion=\"El documento ya fue timbrado.\"/>"_s;
// A provider's SOAP fault: it read the document and refused it.
const QByteArray kFalla = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                          "<faultcode>soap:Client</faultcode><faultstring>CFDI con sello inválido</faultstring>"
                          "</soap:Fault></soap:Body></soap:Envelope>";
// The stored form of kFalla: a prefix, the fault code and the fault string joined with ": ".
const QString kTextoFalla = u"Falla del Web Service: soap:Client: CFDI con sello inválido"_s;
// The only information message expected after A17 is stamped.
const QString kExito = u"Kantelo | CFDI A17 GENERADO EXITOSAMENTE"_s;
// Proveedor uses a provider's position here plus one as its PACS ID, and Anotar wraps the client
// of each name.
const QStringList Nombres = {u"ATEB"_s, u"DFACTURE"_s, u"PRODIGIA"_s};

// The column name is pasted into the SQL, so only fixed column names go in, while the series is
// bound as a parameter.
QString Columna(const QString &columna, const QString &serie = u"A"_s)
{
    return Valor(u"SELECT "_s + columna + u" FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = 17"_s, {serie})
        .toString();
}

// The stand-in of the providers whose clients live elsewhere: the same
// POST, and an answer that is a stamp, or "rechazo".
bool ClientePrueba(const QString &ruta, const QString &serie, int folio, const QString &urlSoap,
                   const QString &url)
{
    // A try whose file reads as empty, or whose URL PostPac does not allow, ends here with false
    // and sends nothing.
    if (PostPac::LeerArchivo(ruta).isEmpty() || !PostPac::DireccionPermitida(url))
        return false;
    // The body is a fixed placeholder; what matters is the answer handler: "rechazo" anywhere in
    // the answer marks the refusal as read and sets the message, and any other answer goes to
    // GuardarTimbre as the stamp.
    return PostPac::Enviar(u"<sobre/>"_s, urlSoap, url, u" Enviando petición, espere un momento... "_s, serie,
                           folio, [&](const QString &respuesta) {
                               if (respuesta.contains(u"rechazo"_s)) {
                                   Mod_MultiPac::RechazoLeido = true;
                                   ModPAC::MensajePAC = kRechazoPrueba;
                                   return false;
                               }
                               // GuardarTimbre's result is the try's result, so a stamp it cannot
                               // store is not a success.
                               return ModPAC::GuardarTimbre(respuesta, serie, folio);
                           });
}

// The other workstation of dosEquiposUnDocumento: the same stamping from a
// process of its own on the same database. Its messages go to its output.
int OtroEquipo()
{
    // Runs in a child process started by dosEquiposUnDocumento, which passes the database and the
    // file through environment variables; exit code 2 means no connection, 1 not stamped, 0
    // stamped.
    if (!Zorvat::AbrirConexionBD(
            qEnvironmentVariable("KANTELO_BD_SERVIDOR"), qEnvironmentVariable("KANTELO_BD_USUARIO"),
            qEnvironmentVariable("KANTELO_BD_PASSWORD"), qEnvironmentVariable("KANTELO_BD_BASE")))
        return 2;
    // Claims this process takes carry EQUIPO2, which the parent reads back while the request is
    // held.
    ModEstandar::NombreEquipo = u"EQUIPO2"_s;
    Mod_MultiPac::Clientes()[u"DFACTURE"_s] = ClientePrueba;
    Mod_MultiPac::Clientes()[u"PRODIGIA"_s] = ClientePrueba;
    // Created before stamping so every message of the call is caught; only information ones are
    // printed, one per line, and the parent compares that output with the success text.
    MensajesGrabadora grabadora;
    const bool timbrado = Mod_MultiPac::TimbrarMultiPac(qEnvironmentVariable("KANTELO_RUTA"), u"A"_s, 17);
    for (const QString &linea : Vistos(grabadora, Mensajes::Icono::Informacion))
        std::printf("%s\n", linea.toUtf8().constData());
    return timbrado ? 0 : 1;
}

// Registered during static initialization under the name the parent puts in KANTELO_PROCESO; the
// constant itself is never read.
const int procesoOtroEquipo = Pruebas::RegistrarProceso("tst_MultiPac.OtroEquipo", OtroEquipo);

// The database server's clock, so claim dates the tests write age on the same clock the database
// keeps, not this machine's.
QDateTime HoraServidor()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Dialecto::De(db).HoraServidor(db);
}

} // namespace

// Lets Intento be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Mod_MultiPac::Intento)

class tst_MultiPac : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clasificar_data();
    void clasificar();
    void intentos_data();
    void intentos();
    void pendienteEnLlamadasPosteriores_data();
    void pendienteEnLlamadasPosteriores();
    // The _data slots of tests that need a database fill rows with AgregarMotores; init takes the
    // engine from the part of the row tag before the first colon.
    void clienteVacio_data() { AgregarMotores(); }
    void clienteVacio();
    void cadaIntentoEmpiezaLimpio_data() { AgregarMotores(); }
    void cadaIntentoEmpiezaLimpio();
    void yaTimbradoNoSeReenvia_data() { AgregarMotores(); }
    void yaTimbradoNoSeReenvia();
    void noReentrante_data() { AgregarMotores(); }
    void noReentrante();
    void timbreSinImagenQR_data() { AgregarMotores(); }
    void timbreSinImagenQR();
    void sinTablaDeRespuestasNoSeEnvia_data() { AgregarMotores(); }
    void sinTablaDeRespuestasNoSeEnvia();
    void timbreConRegistroFallido_data() { AgregarMotores(); }
    void timbreConRegistroFallido();
    void delEscritorAlTimbre_data() { AgregarMotores(); }
    void delEscritorAlTimbre();
    void fallosDeTransporte_data();
    void fallosDeTransporte();
    void dosEquiposUnDocumento_data() { AgregarMotores(); }
    void dosEquiposUnDocumento();
    void rechazoDelProveedorFijado_data();
    void rechazoDelProveedorFijado();
    void reclamoDeOtroEquipo_data();
    void reclamoDeOtroEquipo();
    void reclamoCondicionado_data();
    void reclamoCondicionado();
    void reintentoEnviaLoSellado_data();
    void reintentoEnviaLoSellado();
    void reclamoDuraLaEspera_data();
    void reclamoDuraLaEspera();

private:
    // Each provider's endpoint in PACS and what its fake server does:
    // "sinresolver", "cerrado", "mudo", "cortado" (reads the request and
    // breaks off its answer), "colgado" (reads the request and closes the
    // connection), "500", "falla" (a SOAP fault, with status 500),
    // "falla200" (the same with status 200), "rechazo", "timbre";
    // "rechazo500" (ATEB's or DFACTURE's own refusal code, with status 500,
    // read by its own client), "yatimbrado500" (ATEB's report that it
    // stamped before, with status 500).
    void Proveedor(const QString &nombre, const QString &conducta);
    // ZORVAT_MULTIPAC rows "NOMBRE:PRINCIPAL" ("-": NULL; "!" first: inactive).
    bool Activos(const QStringList &filas);
    // Every client call is written down before it runs.
    void Anotar();

    // Opened per row by USAR_BASE in init and ended with S::Terminar in cleanup.
    BaseDePrueba m_base;
    // The fixture data folder; initTestCase requires it to be valid and to carry the SAT seal.
    CarpetaDatosPrueba m_datos;
    // Set by S::Preparar; init writes A17.xml into it, and documents written by the tests land
    // there too.
    std::unique_ptr<QTemporaryDir> m_salida;
    // One fake server per provider name; Proveedor replaces an entry, destroying the old server
    // and its request log, but leaves the entry alone for "sinresolver" and "cerrado".
    std::map<QString, std::unique_ptr<ServidorFalso>> m_servidores;
    // Provider names in the order the Anotar wrappers were called, so repeats are expected.
    QStringList m_intentos;
    QString m_tfd;     // the stamp the fake providers answer with
    QString m_tfdFijo; // the stamp of the fixture's document A17
    QHash<QString, Mod_MultiPac::ClienteTimbrado> m_clientes;
    // The workstation name init replaced with EQUIPO1, restored in cleanup.
    QString m_equipo;
};

void tst_MultiPac::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
    // Built once from the fixed seal; every row starts from it.
    m_tfdFijo = FabricaTimbres::TimbreDeSello(S::SelloFijo);
    QVERIFY(!m_tfdFijo.isEmpty());
}

void tst_MultiPac::init()
{
    // Rows without an engine prefix, such as those of clasificar and fallosDeTransporte, return
    // before any setup, so cleanup later finds m_clientes empty and leaves the clients as they
    // are.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // a test without a database
    USAR_BASE(m_base, motor, false);
    // A case that stamps a document of its own answers with its stamp; the
    // next case is back to A17's.
    m_tfd = m_tfdFijo;
    // Must come before DocumentoSellado: it gives m_salida the folder that A17.xml is written
    // into.
    QVERIFY(S::Preparar(m_base, motor, m_salida, u"usuario"_s, u"clave"_s));
    QVERIFY(S::DocumentoSellado(u"A"_s, 17, m_salida->path() + u"/A17.xml"_s, "<cfdi/>\r\n"));
    m_clientes = Mod_MultiPac::Clientes();
    RegistroPac::RegistrarVentanas();
    Mod_MultiPac::Clientes()[u"DFACTURE"_s] = ClientePrueba;
    Mod_MultiPac::Clientes()[u"PRODIGIA"_s] = ClientePrueba;
    // Each case starts with no recorded tries.
    m_intentos.clear();
    FabricaTimbres::OlvidarIntento();
    m_equipo = ModEstandar::NombreEquipo;
    // Claims this process takes carry EQUIPO1; many checks read it back from EQUIPORECLAMO.
    ModEstandar::NombreEquipo = u"EQUIPO1"_s;
}

void tst_MultiPac::cleanup()
{
    ModEstandar::NombreEquipo = m_equipo;
    // reclamoDeOtroEquipo can save a longer claim time; resetting it keeps later cases on the
    // default.
    Mod_MultiPac::MinutosReclamo().guardar(Mod_MultiPac::MinutosReclamo().porDefecto());
    // Empty only when init returned early, in which case no client was swapped.
    if (!m_clientes.isEmpty())
        Mod_MultiPac::Clientes() = m_clientes;
    m_clientes.clear();
    // Cleared so a response hook set during one case cannot act in the next.
    ModPAC::ProcesarRespuestaTimbre = nullptr;
    // The servers go before S::Terminar ends the row's database.
    m_servidores.clear();
    S::Terminar(m_base, m_salida);
}

void tst_MultiPac::Proveedor(const QString &nombre, const QString &conducta)
{
    // The URL written into PACS: an unresolvable host, an address nobody listens on, or a started
    // fake server.
    QString direccion;
    if (conducta == u"sinresolver"_s) {
        // The .invalid domain is reserved and never resolves, so the try fails before any
        // connection is made.
        direccion = u"https://"_s + nombre.toLower() + u".invalid/ws"_s;
    } else if (conducta == u"cerrado"_s) {
        direccion = ServidorFalso::DireccionCerrada(u"/ws"_s);
    } else {
        // A second call for the same provider replaces its server, so its request count starts
        // again from zero; reintentoEnviaLoSellado relies on that after its first stamping.
        auto &servidor = m_servidores[nombre];
        servidor = std::make_unique<ServidorFalso>();
        QVERIFY(servidor->Iniciar());
        // ATEB's answers are wrapped in its own envelope with S::RespuestaTimbre; the other
        // providers get the bare body.
        const bool ateb = nombre == u"ATEB"_s;
        // Behaviours are matched in order; "rechazo500" and "yatimbrado500" have branches only for
        // the providers checked with them, and any other pair falls through to QFAIL.
        if (conducta == u"mudo"_s)
            servidor->Callar();
        else if (conducta == u"cortado"_s)
            servidor->Cortar();
        else if (conducta == u"colgado"_s)
            servidor->Colgar();
        else if (conducta == u"500"_s)
            servidor->ResponderXml(500, "<fault/>");
        else if (conducta == u"falla"_s || conducta == u"falla200"_s)
            servidor->ResponderXml(conducta == u"falla"_s ? 500 : 200, kFalla);
        else if (conducta == u"rechazo"_s)
            servidor->ResponderXml(200, ateb ? S::RespuestaTimbre(kReporteAteb) : QByteArray("<rechazo/>"));
        else if (conducta == u"rechazo500"_s && ateb)
            servidor->ResponderXml(500, S::RespuestaTimbre(kReporteAteb));
        else if (conducta == u"yatimbrado500"_s && ateb)
            servidor->ResponderXml(500, S::RespuestaTimbre(kYaTimbradoAteb));
        else if (conducta == u"rechazo500"_s && nombre == u"DFACTURE"_s) {
            servidor->ResponderXml(
                500, SobresDfacture::RespuestaRechazo(u"301"_s, u"XML mal formado"_s, u"Sello inválido"_s));
            // Its client sends to the service's one address.
            ModDfacture::DireccionDfacture().guardar(servidor->Direccion());
            Mod_MultiPac::Clientes()[nombre] = ModDfacture::TimbrarDfacture;
        } else if (conducta == u"timbre"_s)
            servidor->ResponderXml(200, ateb ? S::RespuestaTimbre(m_tfd) : m_tfd.toUtf8());
        else
            QFAIL(qPrintable(u"Conducta desconocida para "_s + nombre + u": "_s + conducta));
        // The URLPOST path is always /ws on the server's address.
        direccion = servidor->Direccion() + u"/ws"_s;
    }
    // Deleting first lets a test call Proveedor again for the same name, as
    // pendienteEnLlamadasPosteriores does, without a second row.
    QVERIFY(Ejecutar(u"DELETE FROM PACS WHERE PAC = ?"_s, {nombre}));
    // The PACS ID is the provider's position in Nombres plus one, e.g. PRODIGIA gets 3; URLSOAP is
    // "urn:" plus the name, and PARTIDA and PRINCIPAL are always 1.
    QVERIFY(Ejecutar(
        u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST) VALUES (?, ?, 1, 1, ?, ?)"_s,
        {int(Nombres.indexOf(nombre)) + 1, nombre, QString(u"urn:"_s + nombre), direccion}));
}

bool tst_MultiPac::Activos(const QStringList &filas)
{
    int id = 0;
    // IDs run from 1 in list order. Example: "!ATEB:1" inserts ATEB inactive with PRINCIPAL 1,
    // "DFACTURE:-" inserts DFACTURE active with a NULL PRINCIPAL, and " Ateb :1" keeps its spaces
    // and case for the dispatcher to match.
    for (QString fila : filas) {
        const bool activo = !fila.startsWith(u'!');
        if (!activo)
            fila.remove(0, 1);
        // Everything after the first colon; a value that is not a number is stored as 0, since
        // toInt gives 0 on failure.
        const QString principal = fila.section(u':', 1);
        // Stops at the first failed insert; rows already inserted stay in the table.
        if (!Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (?, ?, ?, ?)"_s,
                      QVariantList{++id, fila.section(u':', 0, 0), activo ? 1 : 0,
                                   principal == u"-"_s ? QVariant(QMetaType::fromType<int>())
                                                       : QVariant(principal.toInt())}))
            return false;
    }
    return true;
}

void tst_MultiPac::Anotar()
{
    // Each call wraps the current clients again, so calling Anotar twice would record every try
    // twice.
    for (const QString &nombre : Nombres) {
        // An empty client stays empty inside the wrapper, which then records the try and returns
        // false; the wrapper itself is never empty, so clienteVacio does not call Anotar.
        Mod_MultiPac::ClienteTimbrado cliente = Mod_MultiPac::Clientes().value(nombre);
        Mod_MultiPac::Clientes()[nombre] = [this, nombre, cliente](const QString &r, const QString &s, int f,
                                                                   const QString &a, const QString &u) {
            // Recorded before the client runs, so a try whose client re-enters or fails still
            // counts.
            m_intentos.append(nombre);
            return cliente ? cliente(r, s, f, a, u) : false;
        };
    }
}

// In the intentos rows, NoAlcanzado and Rehusado move the document to the next provider, Incierto
// keeps every later try on the same provider, and Rechazado ends the call.
void tst_MultiPac::clasificar_data()
{
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("rechazo");
    QTest::addColumn<Intento>("intento");
    QTest::newRow("timbrado") << true << u"200"_s << false << Intento::Timbrado;
    QTest::newRow("rechazo leído") << false << u"200"_s << true << Intento::Rechazado;
    QTest::newRow("200 no leído") << false << u"200"_s << false << Intento::Incierto;
    QTest::newRow("sin petición") << false << QString() << false << Intento::NoAlcanzado;
    QTest::newRow("sin nombre") << false << u"12007"_s << false << Intento::NoAlcanzado;
    QTest::newRow("sin conexión") << false << u"12029"_s << false << Intento::NoAlcanzado;
    QTest::newRow("canal seguro") << false << u"12157"_s << false << Intento::NoAlcanzado;
    QTest::newRow("404") << false << u"404"_s << false << Intento::NoAlcanzado;
    QTest::newRow("tiempo agotado") << false << u"12002"_s << false << Intento::Incierto;
    QTest::newRow("conexión cortada") << false << u"12030"_s << false << Intento::Incierto;
    QTest::newRow("500") << false << u"500"_s << false << Intento::Incierto;
    QTest::newRow("502 de un proxy") << false << u"502"_s << false << Intento::Incierto;
    QTest::newRow("500 con rechazo leído") << false << u"500"_s << true << Intento::Rehusado;
    QTest::newRow("404 con rechazo leído") << false << u"404"_s << true << Intento::Rehusado;
}

void tst_MultiPac::clasificar()
{
    QFETCH(bool, resultado);
    QFETCH(QString, estado);
    QFETCH(bool, rechazo);
    QFETCH(Intento, intento);
    // A pure function: no database is involved, which is why init returns early for these rows.
    QCOMPARE(Mod_MultiPac::ClasificarIntento(resultado, estado, rechazo), intento);
}

void tst_MultiPac::intentos_data()
{
    // "activos" are Activos rows, "conductas" Proveedor calls, "esperados" the recorded tries, and
    // the rest what TimbrarMultiPac returns and what PROVEEDORTIMBRADO, ERRORTIMBRADO and
    // PACPENDIENTE keep.
    QTest::addColumn<QStringList>("activos");
    QTest::addColumn<QStringList>("conductas"); // "NOMBRE=conducta"
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("pendiente");
    const QStringList sinResolver = {u"ATEB=sinresolver"_s, u"DFACTURE=sinresolver"_s,
                                     u"PRODIGIA=sinresolver"_s};
    // Four tries at one provider, the most a call makes in these rows.
    const auto veces = [](const QString &n) { return QStringList{n, n, n, n}; };
    for (const QString &m : BaseDePrueba::Motores()) {
        // With three providers all unreached, the four tries go round the list in PRINCIPAL order
        // and come back to the first; the last provider tried is the one stored.
        QTest::newRow(NombreFila(m, "tres sin resolver"))
            << QStringList{u"ATEB:1"_s, u"DFACTURE:2"_s, u"PRODIGIA:3"_s} << sinResolver
            << QStringList{u"ATEB"_s, u"DFACTURE"_s, u"PRODIGIA"_s, u"ATEB"_s} << false << u"ATEB"_s
            << u"Error: 12007: …"_s + kSinNombre << QString();
        // An unreached provider hands the document to the next, which stamps: two tries, and no
        // error or pending provider left.
        QTest::newRow(NombreFila(m, "ATEB cerrado, PRODIGIA timbra"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s}
            << QStringList{u"ATEB=cerrado"_s, u"PRODIGIA=timbre"_s} << QStringList{u"ATEB"_s, u"PRODIGIA"_s}
            << true << u"PRODIGIA"_s << QString() << QString();
        // An unreadable 500 is uncertain: all four tries stay on PRODIGIA, ATEB is never asked,
        // and PRODIGIA is kept as pending.
        QTest::newRow(NombreFila(m, "PRODIGIA contesta 500"))
            << QStringList{u"PRODIGIA:1"_s, u"ATEB:2"_s} << QStringList{u"PRODIGIA=500"_s, u"ATEB=timbre"_s}
            << veces(u"PRODIGIA"_s) << false << u"PRODIGIA"_s << kEstado500 << u"PRODIGIA"_s;
        // A server that never answers times out, which is uncertain too, so ATEB stays pending.
        QTest::newRow(NombreFila(m, "ATEB no contesta a tiempo"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s} << QStringList{u"ATEB=mudo"_s, u"PRODIGIA=timbre"_s}
            << veces(u"ATEB"_s) << false << u"ATEB"_s << u"Error: 12002: …"_s << u"ATEB"_s;
        // A read refusal ends the call after one try, with no pending provider, and PRODIGIA is
        // never asked.
        QTest::newRow(NombreFila(m, "ATEB rechaza"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s}
            << QStringList{u"ATEB=rechazo"_s, u"PRODIGIA=timbre"_s} << QStringList{u"ATEB"_s} << false
            << u"ATEB"_s << u"Problema: \r\nDocumento: A17\r\n\"Sello 'inválido'\""_s << QString();
        // The stored message keeps the apostrophes of kRechazoPrueba unchanged.
        QTest::newRow(NombreFila(m, "rechazo con apóstrofo"))
            << QStringList{u"PRODIGIA:1"_s, u"ATEB:2"_s}
            << QStringList{u"PRODIGIA=rechazo"_s, u"ATEB=timbre"_s} << QStringList{u"PRODIGIA"_s} << false
            << u"PRODIGIA"_s << kRechazoPrueba << QString();
        QTest::newRow(NombreFila(m, "ATEB timbra"))
            << QStringList{u"ATEB:1"_s} << QStringList{u"ATEB=timbre"_s} << QStringList{u"ATEB"_s} << true
            << u"ATEB"_s << QString() << QString();
        // With no active row the tries go to DFACTURE four times, as they do in the next row,
        // which lists only unknown names.
        QTest::newRow(NombreFila(m, "sin fila activa"))
            << QStringList{u"!ATEB:1"_s} << sinResolver << veces(u"DFACTURE"_s) << false << u"DFACTURE"_s
            << u"Error: 12007: …"_s + kSinNombre << QString();
        QTest::newRow(NombreFila(m, "solo nombres ajenos"))
            << QStringList{u"OTRO:1"_s} << sinResolver << veces(u"DFACTURE"_s) << false << u"DFACTURE"_s
            << u"Error: 12007: …"_s + kSinNombre << QString();
        // A name with spaces and mixed case still selects ATEB.
        QTest::newRow(NombreFila(m, "Ateb en minúsculas"))
            << QStringList{u" Ateb :1"_s} << QStringList{u"ATEB=timbre"_s} << QStringList{u"ATEB"_s} << true
            << u"ATEB"_s << QString() << QString();
        // Sorted by PRINCIPAL the rows give PRODIGIA(1), ATEB(2), DFACTURE(3), DFACTURE(4),
        // PRODIGIA(5); the four tries take the first four, repeats included.
        QTest::newRow(NombreFila(m, "cinco activos"))
            << QStringList{u"PRODIGIA:1"_s, u"DFACTURE:4"_s, u"ATEB:2"_s, u"PRODIGIA:5"_s, u"DFACTURE:3"_s}
            << sinResolver << QStringList{u"PRODIGIA"_s, u"ATEB"_s, u"DFACTURE"_s, u"DFACTURE"_s} << false
            << u"DFACTURE"_s << u"Error: 12007: …"_s + kSinNombre << QString();
        // A NULL PRINCIPAL sorts before 1, so DFACTURE is tried first and the two alternate.
        QTest::newRow(NombreFila(m, "PRINCIPAL nulo primero"))
            << QStringList{u"ATEB:1"_s, u"DFACTURE:-"_s} << sinResolver
            << QStringList{u"DFACTURE"_s, u"ATEB"_s, u"DFACTURE"_s, u"ATEB"_s} << false << u"ATEB"_s
            << u"Error: 12007: …"_s + kSinNombre << QString();
        // A connection cut after the request was read is uncertain.
        QTest::newRow(NombreFila(m, "ATEB corta la conexión"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s} << QStringList{u"ATEB=cortado"_s, u"PRODIGIA=timbre"_s}
            << veces(u"ATEB"_s) << false << u"ATEB"_s << u"Error: 12030: …"_s << u"ATEB"_s;
        // Both unreached: the tries alternate, and DFACTURE, tried last, is stored with its error.
        QTest::newRow(NombreFila(m, "ATEB cerrado, DFACTURE cerrado"))
            << QStringList{u"ATEB:1"_s, u"DFACTURE:2"_s}
            << QStringList{u"ATEB=cerrado"_s, u"DFACTURE=cerrado"_s}
            << QStringList{u"ATEB"_s, u"DFACTURE"_s, u"ATEB"_s, u"DFACTURE"_s} << false << u"DFACTURE"_s
            << u"Error: 12029: …"_s + kSinConexion << QString();
        // A SOAP fault with status 500 is a refusal that still moves on to PRODIGIA, which stamps.
        QTest::newRow(NombreFila(m, "ATEB rehúsa con 500, PRODIGIA timbra"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s} << QStringList{u"ATEB=falla"_s, u"PRODIGIA=timbre"_s}
            << QStringList{u"ATEB"_s, u"PRODIGIA"_s} << true << u"PRODIGIA"_s << QString() << QString();
        // PRODIGIA's fault moves on, ATEB is unreached, and the pair alternates, ending with
        // ATEB's error.
        QTest::newRow(NombreFila(m, "PRODIGIA rehúsa con 500, ATEB cerrado"))
            << QStringList{u"PRODIGIA:1"_s, u"ATEB:2"_s} << QStringList{u"PRODIGIA=falla"_s, u"ATEB=cerrado"_s}
            << QStringList{u"PRODIGIA"_s, u"ATEB"_s, u"PRODIGIA"_s, u"ATEB"_s} << false << u"ATEB"_s
            << u"Error: 12029: …"_s + kSinConexion << QString();
        // Alone, ATEB's faulting 500 is tried four times without becoming pending; the error joins
        // the status text and the fault text.
        QTest::newRow(NombreFila(m, "ATEB rehúsa, solo"))
            << QStringList{u"ATEB:1"_s} << QStringList{u"ATEB=falla"_s} << veces(u"ATEB"_s) << false << u"ATEB"_s
            << u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Timbrar la Factura: A17 "_s +
                   kTextoFalla
            << QString();
        // The same fault with status 200 ends the call after one try.
        QTest::newRow(NombreFila(m, "ATEB rehúsa con 200"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s} << QStringList{u"ATEB=falla200"_s, u"PRODIGIA=timbre"_s}
            << QStringList{u"ATEB"_s} << false << u"ATEB"_s << kTextoFalla << QString();
        // ATEB's own error report with status 500 moves on like a fault.
        QTest::newRow(NombreFila(m, "ATEB informa un error con 500, PRODIGIA timbra"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s} << QStringList{u"ATEB=rechazo500"_s, u"PRODIGIA=timbre"_s}
            << QStringList{u"ATEB"_s, u"PRODIGIA"_s} << true << u"PRODIGIA"_s << QString() << QString();
        QTest::newRow(NombreFila(m, "ATEB informa un error con 500, solo"))
            << QStringList{u"ATEB:1"_s} << QStringList{u"ATEB=rechazo500"_s} << veces(u"ATEB"_s) << false
            << u"ATEB"_s << kEstado500 + u" Problema: \r\nDocumento: A17\r\n\"Sello 'inválido'\""_s
            << QString();
        // ATEB's "already stamped" report with 500 is uncertain: four tries, and ATEB pending.
        QTest::newRow(NombreFila(m, "ATEB informa ya timbrado con 500"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s}
            << QStringList{u"ATEB=yatimbrado500"_s, u"PRODIGIA=timbre"_s} << veces(u"ATEB"_s) << false
            << u"ATEB"_s << kEstado500 << u"ATEB"_s;
        // DFACTURE's real client reads its own refusal code from a 500, and the call moves on to
        // ATEB.
        QTest::newRow(NombreFila(m, "DFACTURE rechaza con 500, ATEB timbra"))
            << QStringList{u"DFACTURE:1"_s, u"ATEB:2"_s}
            << QStringList{u"DFACTURE=rechazo500"_s, u"ATEB=timbre"_s} << QStringList{u"DFACTURE"_s, u"ATEB"_s}
            << true << u"ATEB"_s << QString() << QString();
        // Closing after reading the request is uncertain, unlike "cerrado", where nothing was
        // read.
        QTest::newRow(NombreFila(m, "ATEB cierra tras leer"))
            << QStringList{u"ATEB:1"_s, u"PRODIGIA:2"_s} << QStringList{u"ATEB=colgado"_s, u"PRODIGIA=timbre"_s}
            << veces(u"ATEB"_s) << false << u"ATEB"_s << u"Error: 12030: …"_s << u"ATEB"_s;
    }
}

// Which provider each try goes to, when the tries stop, and what the
// document's answer row keeps.
void tst_MultiPac::intentos()
{
    QFETCH(QStringList, activos);
    QFETCH(QStringList, conductas);
    QFETCH(QStringList, esperados);
    QFETCH(bool, resultado);
    QFETCH(QString, proveedor);
    QFETCH(QString, error);
    QFETCH(QString, pendiente);
    // Providers are listed first, then the servers, then the wrappers; Anotar must come last
    // because Proveedor may swap DFACTURE's client.
    QVERIFY(Activos(activos));
    for (const QString &c : conductas)
        Proveedor(c.section(u'=', 0, 0), c.section(u'=', 1));
    Anotar();
    MensajesGrabadora grabadora;
    QCOMPARE(Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17), resultado);
    QCOMPARE(m_intentos, esperados);
    // The message buffer is left empty after the call whatever the outcome.
    QCOMPARE(ModPAC::MensajePAC, QString());
    QCOMPARE(Columna(u"PROVEEDORTIMBRADO"_s), proveedor);
    QVERIFY2(S::Coincide(Columna(u"ERRORTIMBRADO"_s), error), qPrintable(Columna(u"ERRORTIMBRADO"_s)));
    QCOMPARE(Columna(u"PACPENDIENTE"_s), pendiente);
    // The claim stays only with the provider that stamped.
    QCOMPARE(Columna(u"PACRECLAMO"_s), resultado ? proveedor : QString());
    QCOMPARE(Columna(u"EQUIPORECLAMO"_s), resultado ? u"EQUIPO1"_s : QString());
    // One answer row, however many tries ran.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE"_s), 1);
    // The success box shows once on success and nothing is shown otherwise.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             resultado ? QStringList{kExito} : QStringList());
    // One non-blank UUID on success, none otherwise.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17 "
                         u"AND UUID IS NOT NULL AND TRIM(UUID) <> ''"_s),
             resultado ? 1 : 0);
    // A provider no try went to heard nothing; each try reached its
    // provider once.
    for (const auto &[nombre, servidor] : m_servidores)
        QCOMPARE(servidor->Peticiones().size(), m_intentos.count(nombre));
}

void tst_MultiPac::pendienteEnLlamadasPosteriores_data()
{
    QTest::addColumn<QString>("conducta"); // of PRODIGIA in the first call
    for (const QString &m : BaseDePrueba::Motores()) {
        // Both behaviours leave PRODIGIA pending after the first call.
        QTest::newRow(NombreFila(m, "500 sin falla legible")) << u"500"_s;
        QTest::newRow(NombreFila(m, "tiempo agotado")) << u"mudo"_s;
    }
}

// After an uncertain try the document goes to that provider only, in later
// calls too, until it stamps: one stamp.
void tst_MultiPac::pendienteEnLlamadasPosteriores()
{
    QFETCH(QString, conducta);
    const QString ruta = m_salida->path() + u"/A17.xml"_s;
    // PRODIGIA first, so the first call's uncertain tries pin it; ATEB would stamp if it were
    // asked.
    QVERIFY(Activos({u"PRODIGIA:1"_s, u"ATEB:2"_s}));
    Proveedor(u"PRODIGIA"_s, conducta);
    Proveedor(u"ATEB"_s, u"timbre"_s);
    Anotar();
    // First call: four uncertain tries at PRODIGIA, which becomes pending.
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    QCOMPARE(m_intentos, QStringList(4, u"PRODIGIA"_s));
    QCOMPARE(Columna(u"PACPENDIENTE"_s), u"PRODIGIA"_s);

    m_intentos.clear();
    // "cerrado" only repoints the PACS row and leaves PRODIGIA's old server in m_servidores;
    // though PRODIGIA is now unreached, the pinned document still does not go to ATEB.
    Proveedor(u"PRODIGIA"_s, u"cerrado"_s);
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    QCOMPARE(m_intentos, QStringList(4, u"PRODIGIA"_s));
    QCOMPARE(m_servidores[u"ATEB"_s]->Peticiones().size(), 0);
    QCOMPARE(Columna(u"PACPENDIENTE"_s), u"PRODIGIA"_s);
    QVERIFY(S::Coincide(Columna(u"ERRORTIMBRADO"_s), u"Error: 12029: …"_s + kSinConexion));

    m_intentos.clear();
    // A fresh server that stamps: one try, the pending provider cleared, one UUID.
    Proveedor(u"PRODIGIA"_s, u"timbre"_s);
    MensajesGrabadora grabadora;
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    QCOMPARE(m_intentos, QStringList{u"PRODIGIA"_s});
    QVERIFY(Valor(u"SELECT PACPENDIENTE FROM DATOS_RESPONSE"_s).toString().isEmpty());
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), QStringList{kExito});
    QCOMPARE(m_servidores[u"ATEB"_s]->Peticiones().size(), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17 "
                         u"AND UUID IS NOT NULL AND TRIM(UUID) <> ''"_s),
             1);
}

// A provider this program has no client for is a try that reached nobody.
void tst_MultiPac::clienteVacio()
{
    // No Activos rows, so the tries go to DFACTURE, whose client is now empty; Anotar is not
    // called, since its wrapper would make the client non-empty.
    Mod_MultiPac::Clientes()[u"DFACTURE"_s] = nullptr;
    MensajesGrabadora grabadora;
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17));
    // The try counts as unreached: the provider and a message naming it are stored, with no
    // pending provider, no HTTP state and no box.
    QCOMPARE(Columna(u"PROVEEDORTIMBRADO"_s), u"DFACTURE"_s);
    QCOMPARE(Columna(u"ERRORTIMBRADO"_s), u"Este programa no tiene cliente de timbrado para DFACTURE"_s);
    QVERIFY(Columna(u"PACPENDIENTE"_s).isEmpty());
    QCOMPARE(Mod_MultiPac::EstadoHTTP, QString());
    QCOMPARE(grabadora.textos(), QStringList());
}

// A try starts without the previous one's text or endpoints.
void tst_MultiPac::cadaIntentoEmpiezaLimpio()
{
    // ATEB refuses connections, so each try there fails and the next goes to PRODIGIA, which has
    // no PACS row here.
    QVERIFY(Activos({u"ATEB:1"_s, u"PRODIGIA:2"_s}));
    Proveedor(u"ATEB"_s, u"cerrado"_s);
    QStringList vistos;
    // Records what the client receives and finds: both URLs, the message buffer and the HTTP
    // state.
    Mod_MultiPac::Clientes()[u"PRODIGIA"_s] = [&](const QString &, const QString &, int,
                                                  const QString &urlSoap, const QString &url) {
        vistos.append(urlSoap + u'|' + url + u'|' + ModPAC::MensajePAC + u'|' + Mod_MultiPac::EstadoHTTP);
        return false;
    };
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17));
    // Tries alternate ATEB, PRODIGIA, ATEB, PRODIGIA, so PRODIGIA is called twice, and each time
    // all four fields are empty: nothing from ATEB's try is carried over, not even its URLs.
    QCOMPARE(vistos, QStringList(2, u"|||"_s));
    QCOMPARE(Columna(u"PROVEEDORTIMBRADO"_s), u"PRODIGIA"_s);
    // A client that returns false and sets no message leaves no stored error.
    QCOMPARE(Columna(u"ERRORTIMBRADO"_s), QString());
}

// A document that has a UUID is not sent again.
void tst_MultiPac::yaTimbradoNoSeReenvia()
{
    QVERIFY(Activos({u"ATEB:1"_s}));
    Proveedor(u"ATEB"_s, u"timbre"_s);
    // Every electronic-data row gets a UUID, so the document counts as stamped already.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = '5FB2822E-396D-4725-8521-CDC4BDD20CCF'"_s));
    Anotar();
    MensajesGrabadora grabadora;
    // Returns true and marks success with no try, no request, no stored provider and no message.
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17));
    QVERIFY(ModPAC::TimbradoExitoso);
    QCOMPARE(m_intentos, QStringList());
    QCOMPARE(m_servidores[u"ATEB"_s]->Peticiones().size(), 0);
    QVERIFY(Valor(u"SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE"_s).isNull());
    QCOMPARE(grabadora.textos(), QStringList());
}

// A stamping started while another runs (from the wait window's events)
// does nothing.
void tst_MultiPac::noReentrante()
{
    QVERIFY(Activos({u"ATEB:1"_s}));
    const QString ruta = m_salida->path() + u"/A17.xml"_s;
    QList<bool> internos;
    // The client calls the dispatcher again, as the wait window's event loop could; each inner
    // call must return false and change nothing.
    Mod_MultiPac::Clientes()[u"ATEB"_s] = [&](const QString &, const QString &, int, const QString &,
                                              const QString &) {
        internos.append(Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
        ModPAC::MensajePAC = u"fuera de servicio"_s;
        return false;
    };
    // After the swap, so the tries are still recorded.
    Anotar();
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    QCOMPARE(m_intentos, QStringList(4, u"ATEB"_s));
    // Four outer tries, four inner calls, each refused.
    QCOMPARE(internos, QList<bool>(4, false));
    // The outer try's message is what is stored, so the inner calls wrote nothing over it.
    QCOMPARE(Columna(u"ERRORTIMBRADO"_s), u"fuera de servicio"_s);
}

// A stored stamp is a success even when its QR image could not be made:
// the box shows, and the reason stays in the answer row.
void tst_MultiPac::timbreSinImagenQR()
{
    // A second document in series Z, which no branch declares.
    QVERIFY(S::DocumentoSellado(u"Z"_s, 17, m_salida->path() + u"/Z17.xml"_s, "<cfdi/>"));
    QVERIFY(Activos({u"ATEB:1"_s}));
    Proveedor(u"ATEB"_s, u"timbre"_s);
    MensajesGrabadora grabadora;
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/Z17.xml"_s, u"Z"_s, 17));
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | CFDI Z17 GENERADO EXITOSAMENTE"_s});
    // Success is returned and the box shown while ERRORTIMBRADO keeps why the QR image was not
    // made, and TIMBRADO holds the stamp.
    QCOMPARE(Columna(u"ERRORTIMBRADO"_s, u"Z"_s), u"Ninguna sucursal declara la serie Z"_s);
    QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'Z'"_s).toString(), m_tfd);
}

// A stamp stored is the document's even when the try's record cannot be
// written: True, and the success box.
void tst_MultiPac::timbreConRegistroFallido()
{
    QVERIFY(Activos({u"ATEB:1"_s}));
    Proveedor(u"ATEB"_s, u"timbre"_s);
    // The row exists before the call so the trigger fires on the UPDATE that records the provider.
    QVERIFY(Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES ('A', 17)"_s));
    // The trigger is written per engine: SQLite aborts inside the trigger body, while PostgreSQL
    // needs a plpgsql function for the trigger to run.
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE") {
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA BEFORE UPDATE OF PROVEEDORTIMBRADO ON DATOS_RESPONSE "
                         u"BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s));
    } else {
        QVERIFY(Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; "
                         u"END $$ LANGUAGE plpgsql"_s));
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA BEFORE UPDATE OF PROVEEDORTIMBRADO ON DATOS_RESPONSE "
                         u"FOR EACH ROW EXECUTE FUNCTION FALLA()"_s));
    }
    MensajesGrabadora grabadora;
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17));
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | CFDI A17 GENERADO EXITOSAMENTE"_s});
    QCOMPARE(Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(), m_tfd);
    // A failed record is not a failed try: exactly one request, and no retry.
    QCOMPARE(m_servidores[u"ATEB"_s]->Peticiones().size(), 1);
}

// Where the pending provider cannot be read, the document could already be
// at one: it goes nowhere, and the reason is the database's.
void tst_MultiPac::sinTablaDeRespuestasNoSeEnvia()
{
    QVERIFY(Activos({u"ATEB:1"_s}));
    Proveedor(u"ATEB"_s, u"timbre"_s);
    // Without the table the pending provider cannot be read.
    QVERIFY(Ejecutar(u"DROP TABLE DATOS_RESPONSE"_s));
    Anotar();
    MensajesGrabadora grabadora;
    // The call fails before any try: no request, the database's error in the message buffer, and
    // no box.
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17));
    QCOMPARE(m_intentos, QStringList());
    QCOMPARE(m_servidores[u"ATEB"_s]->Peticiones().size(), 0);
    QVERIFY(!ModPAC::MensajePAC.isEmpty());
    QCOMPARE(grabadora.textos(), QStringList());
}

// A saved invoice goes from the CFDI writer through the dispatcher to the
// ATEB service and comes back stamped: the file sent is the sealed one, byte
// for byte, and the file kept as issued carries the stamp.
void tst_MultiPac::delEscritorAlTimbre()
{
    FabricaCfdi::Documento d;
    // Insertar fills d with a new document, A125 in the checks below.
    QVERIFY(FabricaCfdi::Insertar(d));
    {
        ErrorBD error;
        QVERIFY2(FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error), qPrintable(error.descripcion()));
    }
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString();
    // The fake answer must carry a stamp of this seal, so m_tfd is set before Proveedor fixes the
    // server's answer.
    m_tfd = FabricaTimbres::TimbreDeSello(sello);
    QVERIFY(Activos({u"ATEB:1"_s}));
    Proveedor(u"ATEB"_s, u"timbre"_s);

    MensajesGrabadora grabadora;
    // The whole path: the XML is written, dispatched and stored.
    QVERIFY(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s));
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | CFDI A125 GENERADO EXITOSAMENTE"_s});
    QCOMPARE(m_servidores[u"ATEB"_s]->Peticiones().size(), 1);
    // S::Cfdi takes the CFDI out of ATEB's request envelope.
    const QByteArray enviado = S::Cfdi(m_servidores[u"ATEB"_s]->Peticiones().first().cuerpo);
    // The CFDI sent carries the database's seal and the client's name, and no stamp yet.
    QVERIFY(enviado.contains(QByteArray(QByteArray("Sello=\"") + sello.toUtf8() + '"')));
    QVERIFY(enviado.contains(u"UNIVERSIDAD ROBOTICA ESPAÑOLA"_s.toUtf8()));
    QVERIFY(!enviado.contains("TimbreFiscalDigital"));

    QFile archivo(m_salida->path() + u"/A125.xml"_s);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QByteArray emitido = archivo.readAll();
    // The issued file and XMLEMITIDO are the same bytes, and both include the stamp.
    QCOMPARE(
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toByteArray(),
        emitido);
    QVERIFY(emitido.contains(m_tfd.toUtf8()));
    // ATEB is stored as the provider, on a single answer row for A125.
    QCOMPARE(
        Valor(u"SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 125"_s).toString(),
        u"ATEB"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 125"_s), 1);
}

// Which transport failures prove that nothing left: only those let the
// document go to another provider.
void tst_MultiPac::fallosDeTransporte_data()
{
    // Only a refused connection, an unknown host and a failed secure handshake are NoAlcanzado;
    // the other network errors here could have let the request leave and are Incierto.
    QTest::addColumn<int>("error");
    QTest::addColumn<Intento>("intento");
    QTest::newRow("conexión rechazada") << int(QNetworkReply::ConnectionRefusedError) << Intento::NoAlcanzado;
    QTest::newRow("nombre sin resolver") << int(QNetworkReply::HostNotFoundError) << Intento::NoAlcanzado;
    QTest::newRow("canal seguro fallido") << int(QNetworkReply::SslHandshakeFailedError) << Intento::NoAlcanzado;
    QTest::newRow("error de red desconocido") << int(QNetworkReply::UnknownNetworkError) << Intento::Incierto;
    QTest::newRow("falla temporal de red")
        << int(QNetworkReply::TemporaryNetworkFailureError) << Intento::Incierto;
    QTest::newRow("sesión de red perdida") << int(QNetworkReply::NetworkSessionFailedError) << Intento::Incierto;
    QTest::newRow("conexión cortada") << int(QNetworkReply::RemoteHostClosedError) << Intento::Incierto;
    QTest::newRow("tiempo agotado") << int(QNetworkReply::TimeoutError) << Intento::Incierto;
}

void tst_MultiPac::fallosDeTransporte()
{
    QFETCH(int, error);
    QFETCH(Intento, intento);
    // The Qt error becomes the numeric state the dispatcher keeps, and is classified with no
    // client result and no refusal read.
    const int codigo = PeticionHttp::CodigoDeFallo(QNetworkReply::NetworkError(error));
    QCOMPARE(Mod_MultiPac::ClasificarIntento(false, QString::number(codigo), false), intento);
}

// Two workstations stamp one document at once: while the first one's
// request is at the provider, unanswered, the second sends nothing and says
// who is stamping it; one request, one UUID.
void tst_MultiPac::dosEquiposUnDocumento()
{
    const QString ruta = m_salida->path() + u"/A17.xml"_s;
    // Both providers would stamp, but Retener holds every request unanswered until Soltar, so the
    // child's claim stays in place while this process tries.
    QVERIFY(Activos({u"PRODIGIA:1"_s, u"DFACTURE:2"_s}));
    Proveedor(u"PRODIGIA"_s, u"timbre"_s);
    Proveedor(u"DFACTURE"_s, u"timbre"_s);
    for (const auto &[nombre, servidor] : m_servidores)
        servidor->Retener();
    // Requests received by all fake servers together.
    const auto peticiones = [this] {
        qsizetype total = 0;
        for (const auto &[nombre, servidor] : m_servidores)
            total += servidor->Peticiones().size();
        return total;
    };

    // The child is this same test binary; KANTELO_PROCESO makes it run OtroEquipo, and the
    // environment gives it this row's database and file.
    QProcess otro;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"KANTELO_PROCESO"_s, u"tst_MultiPac.OtroEquipo"_s);
    entorno.insert(u"KANTELO_BD_SERVIDOR"_s, m_base.servidor);
    entorno.insert(u"KANTELO_BD_USUARIO"_s, m_base.usuario);
    entorno.insert(u"KANTELO_BD_PASSWORD"_s, m_base.password);
    entorno.insert(u"KANTELO_BD_BASE"_s, m_base.baseDatos);
    entorno.insert(u"KANTELO_RUTA"_s, ruta);
    otro.setProcessEnvironment(entorno);
    otro.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(otro.waitForStarted());
    // The other workstation's request has reached PRODIGIA and waits there.
    QTRY_COMPARE_WITH_TIMEOUT(peticiones(), 1, 120000);
    QCOMPARE(m_servidores[u"PRODIGIA"_s]->Peticiones().size(), 1);
    // While the request is held, the claim in the database is PRODIGIA from EQUIPO2.
    QCOMPARE(Columna(u"PACRECLAMO"_s), u"PRODIGIA"_s);
    QCOMPARE(Columna(u"EQUIPORECLAMO"_s), u"EQUIPO2"_s);

    MensajesGrabadora grabadora;
    // This workstation sends nothing, shows one warning naming the provider and the workstation,
    // and leaves the claim alone.
    QVERIFY(!Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    QCOMPARE(peticiones(), 1);
    const QStringList vistos = Vistos(grabadora, Mensajes::Icono::Exclamacion);
    QCOMPARE(vistos.size(), 1);
    QVERIFY2(
        vistos.first().startsWith(u"Kantelo | No se envió el CFDI A17: lo está timbrando PRODIGIA desde el "
                                  u"equipo EQUIPO2 ("_s),
        qPrintable(vistos.first()));
    QCOMPARE(Columna(u"PACRECLAMO"_s), u"PRODIGIA"_s);

    // Releases PRODIGIA's answer so the child can store the stamp and exit.
    m_servidores[u"PRODIGIA"_s]->Soltar();
    QTRY_COMPARE_WITH_TIMEOUT(otro.state(), QProcess::NotRunning, 120000);
    const QByteArray salida = otro.readAllStandardOutput();
    // Exit code 0 means stamped; the output holds only the child's success message.
    QVERIFY2(otro.exitCode() == 0, salida.constData());
    QCOMPARE(salida, QByteArray("Kantelo | CFDI A17 GENERADO EXITOSAMENTE\n"));
    // Still one request in total and one UUID, stamped by PRODIGIA.
    QCOMPARE(peticiones(), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17 "
                         u"AND UUID IS NOT NULL AND TRIM(UUID) <> ''"_s),
             1);
    QCOMPARE(Columna(u"PROVEEDORTIMBRADO"_s), u"PRODIGIA"_s);

    // Stamped now: this workstation sends nothing either.
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    // No new request once the document has its UUID.
    QCOMPARE(peticiones(), 1);
}

void tst_MultiPac::rechazoDelProveedorFijado_data()
{
    // Status and body of PRODIGIA's second answer, and the error that answer should leave stored.
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("error");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "rechazo con 200")) << 200 << QByteArray("<rechazo/>") << kRechazoPrueba;
        QTest::newRow(NombreFila(m, "falla con 500")) << 500 << kFalla << u"…"_s + kTextoFalla;
    }
}

// After an uncertain try, the provider's refusal, with whatever status,
// does not free the document: it stays with that provider, the user is
// told, no further try goes out, and the next stamping asks that provider
// alone.
void tst_MultiPac::rechazoDelProveedorFijado()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, error);
    const QString ruta = m_salida->path() + u"/A17.xml"_s;
    QVERIFY(Activos({u"DFACTURE:1"_s, u"PRODIGIA:2"_s}));
    // DFACTURE is unreached, so the first try moves on to PRODIGIA.
    Proveedor(u"DFACTURE"_s, u"cerrado"_s);
    Proveedor(u"PRODIGIA"_s, u"500"_s);
    // The answers are taken in the order set: an unreadable 500, then this row's refusal, then a
    // stamp for the next call.
    m_servidores[u"PRODIGIA"_s]->ResponderXml(estado, cuerpo);
    m_servidores[u"PRODIGIA"_s]->ResponderXml(200, m_tfd.toUtf8());
    Anotar();
    {
        MensajesGrabadora grabadora;
        QVERIFY(!Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
        // DFACTURE, then PRODIGIA uncertain, then PRODIGIA refusing: the refusal ends the call
        // without freeing the pin.
        QCOMPARE(m_intentos, (QStringList{u"DFACTURE"_s, u"PRODIGIA"_s, u"PRODIGIA"_s}));
        QCOMPARE(Columna(u"PACPENDIENTE"_s), u"PRODIGIA"_s);
        // The refusal is what ERRORTIMBRADO keeps.
        QVERIFY2(S::Coincide(Columna(u"ERRORTIMBRADO"_s), error), qPrintable(Columna(u"ERRORTIMBRADO"_s)));
        // One warning explains the pin and ends with the stored error.
        const QStringList vistos = Vistos(grabadora, Mensajes::Icono::Exclamacion);
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(S::Coincide(vistos.first(),
                             u"Kantelo | El PAC PRODIGIA rechazó el CFDI A17, pero un envío anterior pudo haberlo "
                             u"timbrado: el documento sigue asignado a PRODIGIA hasta que éste entregue su timbre "
                             u"o confirme su estado. "_s +
                                 error),
                 qPrintable(vistos.first()));
        // No request is in flight: the claim is gone, the pin stays.
        QCOMPARE(Columna(u"PACRECLAMO"_s), QString());
    }

    m_intentos.clear();
    MensajesGrabadora grabadora;
    // The next call asks only PRODIGIA, gets the stamp, and clears the pending provider.
    QVERIFY(Mod_MultiPac::TimbrarMultiPac(ruta, u"A"_s, 17));
    QCOMPARE(m_intentos, QStringList{u"PRODIGIA"_s});
    QCOMPARE(Columna(u"PACPENDIENTE"_s), QString());
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), QStringList{kExito});
}

void tst_MultiPac::reclamoDeOtroEquipo_data()
{
    QTest::addColumn<int>("minutos"); // the claim's age
    QTest::addColumn<int>("ajuste");  // MinutosReclamo, 0: its default
    QTest::addColumn<QStringList>("esperados");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "reciente")) << 1 << 0 << QStringList();
        // With the default limit an 11-minute-old claim has expired and is taken over; the next
        // row's 30-minute limit keeps it.
        QTest::newRow(NombreFila(m, "vencido")) << 11 << 0 << QStringList{u"DFACTURE"_s};
        QTest::newRow(NombreFila(m, "vencido con un plazo mayor")) << 11 << 30 << QStringList();
    }
}

// A claim another workstation holds keeps the document from being sent;
// one older than the setting, never reported back, is taken over through
// its own provider only, whatever the list's order.
void tst_MultiPac::reclamoDeOtroEquipo()
{
    QFETCH(int, minutos);
    QFETCH(int, ajuste);
    QFETCH(QStringList, esperados);
    // Only a positive value is saved; 0 keeps the default.
    if (ajuste > 0)
        Mod_MultiPac::MinutosReclamo().guardar(ajuste);
    QVERIFY(Activos({u"PRODIGIA:1"_s, u"DFACTURE:2"_s}));
    Proveedor(u"PRODIGIA"_s, u"timbre"_s);
    Proveedor(u"DFACTURE"_s, u"timbre"_s);
    // The claim's date is the server's time minus its age.
    const QDateTime fecha = HoraServidor().addSecs(-60LL * minutos);
    QVERIFY(Ejecutar(u"UPDATE DATOS_RESPONSE SET PACRECLAMO = 'DFACTURE', EQUIPORECLAMO = 'EQUIPO9', "
                     u"FECHARECLAMO = ?, CLAVERECLAMO = 'anterior' WHERE SERIE = 'A' AND FOLIO = 17"_s,
                     {fecha}));
    Anotar();
    MensajesGrabadora grabadora;
    // Succeeds only when the claim is taken over.
    QCOMPARE(Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17),
             !esperados.isEmpty());
    QCOMPARE(m_intentos, esperados);
    // PRODIGIA comes first in the list but is never asked.
    QCOMPARE(m_servidores[u"PRODIGIA"_s]->Peticiones().size(), 0);
    if (esperados.isEmpty()) {
        // The warning gives the claim's date and the minutes before it can be taken: the saved
        // setting, or 10 by default.
        QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
                 QStringList{u"Kantelo | No se envió el CFDI A17: lo está timbrando DFACTURE desde el equipo "
                             u"EQUIPO9 ("_s +
                             fecha.toString(u"dd/MM/yyyy HH:mm:ss"_s) +
                             u"). Espere su resultado; pasados "_s +
                             QString::number(ajuste > 0 ? ajuste : 10) +
                             u" minutos sin respuesta podrá volver a pedirlo a DFACTURE."_s});
        // A refused takeover leaves the other workstation's key and name.
        QCOMPARE(Columna(u"CLAVERECLAMO"_s), u"anterior"_s);
        QCOMPARE(Columna(u"EQUIPORECLAMO"_s), u"EQUIPO9"_s);
    } else {
        QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), QStringList{kExito});
        // Taken over: still DFACTURE, now from EQUIPO1.
        QCOMPARE(Columna(u"PACRECLAMO"_s), u"DFACTURE"_s);
        QCOMPARE(Columna(u"EQUIPORECLAMO"_s), u"EQUIPO1"_s);
    }
}

void tst_MultiPac::reclamoCondicionado_data()
{
    QTest::addColumn<QStringList>("antes"); // statements run first, a ? being the server's time
    QTest::addColumn<QString>("motivo");    // empty: the claim is taken; else how its refusal starts
    QTest::addColumn<bool>("otraEscribe");  // another workstation writes as the claim is let go
    const QString otroReclamo =
        u"UPDATE DATOS_RESPONSE SET PACRECLAMO = 'DFACTURE', EQUIPORECLAMO = 'EQUIPO9', "
        u"FECHARECLAMO = ?, CLAVERECLAMO = 'anterior'"_s;
    const QString deOtro = u"No se envió el CFDI A17: lo está timbrando DFACTURE desde el equipo EQUIPO9 ("_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "libre")) << QStringList() << QString() << false;
        // With no answer row the claim is still taken, and a row exists afterwards, as checked
        // below.
        QTest::newRow(NombreFila(m, "sin fila de respuestas"))
            << QStringList{u"DELETE FROM DATOS_RESPONSE"_s} << QString() << false;
        // Refused while another workstation's claim stands; its date is now, so it has not
        // expired.
        QTest::newRow(NombreFila(m, "de otro equipo")) << QStringList{otroReclamo} << deOtro << false;
        // A UUID refuses the claim with a message that names no holder.
        QTest::newRow(NombreFila(m, "timbrado"))
            << QStringList{u"UPDATE DATOSELECTRONICA SET UUID = '5FB2822E-396D-4725-8521-CDC4BDD20CCF'"_s}
            << u"No se envió el CFDI A17: otro equipo lo timbró o lo está timbrando."_s << false;
        // The free row is claimed, but not the whole document: nothing stays,
        // also when another workstation writes as the claim is let go.
        const QStringList otraFila{u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, PACRECLAMO, EQUIPORECLAMO, "
                                   u"FECHARECLAMO, "
                                   u"CLAVERECLAMO) VALUES ('A', 17, 'DFACTURE', 'EQUIPO9', ?, 'anterior')"_s};
        // A second A17 row claimed elsewhere refuses the claim although the first row is free.
        QTest::newRow(NombreFila(m, "otra fila reclamada")) << otraFila << deOtro << false;
        QTest::newRow(NombreFila(m, "otra fila reclamada, otro equipo escribe al soltar"))
            << otraFila << deOtro << true;
    }
}

// The claim is one conditional statement: it is taken only where no other
// claim and no UUID is, on every row of the document, and let go by its
// own holder only.
void tst_MultiPac::reclamoCondicionado()
{
    QFETCH(QStringList, antes);
    QFETCH(QString, motivo);
    QFETCH(bool, otraEscribe);
    // A "?" in a statement takes the server's time.
    for (const QString &sql : antes)
        QVERIFY2(Ejecutar(sql, sql.contains(u'?') ? QVariantList{HoraServidor()} : QVariantList()),
                 qPrintable(sql));
    // Earlier claims, counted to check afterwards that none was changed or removed.
    const qint64 ajenos =
        ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE CLAVERECLAMO = 'anterior'"_s);
    // The other workstation writes another document's row as this one lets
    // its claim go.
    QString falla;
    // Only in the otraEscribe rows; Terminar below reports whether its statements ran, and their
    // failure text goes to falla.
    std::optional<OtraEstacionAntes> otra;
    if (otraEscribe)
        otra.emplace(m_base, u"UPDATE DATOS_RESPONSE SET PACRECLAMO = NULL"_s,
                     OtraEstacion::Sentencias(
                         {{u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES ('B', 99)"_s}}, &falla));
    {
        // Released when it goes out of scope at the end of this block; the counts after the block
        // check that.
        Mod_MultiPac::ReclamoDocumento reclamo(u"A"_s, 17);
        QString dicho;
        // Tomar returns true only when the claim is taken; otherwise dicho gives the reason, which
        // starts with the row's motive.
        QCOMPARE(reclamo.Tomar(u"ATEB"_s, dicho), motivo.isEmpty());
        QVERIFY2(dicho.startsWith(motivo), qPrintable(dicho));
        QCOMPARE(reclamo.Tomado(), motivo.isEmpty());
        // When taken, every answer row carries ATEB, EQUIPO1 and a date; when refused, none
        // carries ATEB.
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE PACRECLAMO = 'ATEB' "
                             u"AND EQUIPORECLAMO = 'EQUIPO1' AND FECHARECLAMO IS NOT NULL"_s),
                 motivo.isEmpty() ? ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE"_s) : 0);
        // A17 has an answer row after Tomar, even in the row that deleted it.
        QVERIFY(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 17"_s) > 0);
        if (motivo.isEmpty()) {
            // Another call finds it taken.
            Mod_MultiPac::ReclamoDocumento segundo(u"A"_s, 17);
            // A second holder in the same process is refused and told that ATEB from EQUIPO1 has
            // it.
            QVERIFY(!segundo.Tomar(u"PRODIGIA"_s, dicho));
            QVERIFY2(dicho.startsWith(
                         u"No se envió el CFDI A17: lo está timbrando ATEB desde el equipo EQUIPO1 ("_s),
                     qPrintable(dicho));
        }
    }
    if (otra)
        QVERIFY2(otra->Terminar(), qPrintable(otra->Falla() + falla));
    // After release only the earlier "anterior" claims hold a key: this claim left nothing, and
    // the others are untouched.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE CLAVERECLAMO IS NOT NULL"_s), ajenos);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOS_RESPONSE WHERE CLAVERECLAMO = 'anterior'"_s), ajenos);
}

void tst_MultiPac::reintentoEnviaLoSellado_data()
{
    QTest::addColumn<bool>("intentoPrevio"); // a try reached ATEB before the rows changed
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "tras un intento")) << true;
        QTest::newRow(NombreFila(m, "sin intento previo")) << false;
    }
}

// A stamping tried again after the document's rows changed sends the XML as
// it was sealed; with nothing kept from before, the XML written from the
// changed rows is not sent.
void tst_MultiPac::reintentoEnviaLoSellado()
{
    QFETCH(bool, intentoPrevio);
    FabricaCfdi::Documento d;
    QVERIFY(FabricaCfdi::Insertar(d));
    {
        ErrorBD error;
        QVERIFY2(FabricaCfdi::SellarDocumento(d.serie, d.folio, false, &error),
                 qPrintable(error.descripcion()));
    }
    // The stamp must match this document's seal, and is set before any Proveedor call answers with
    // it.
    m_tfd = FabricaTimbres::TimbreDeSello(
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString());
    QVERIFY(Activos({u"ATEB:1"_s}));
    QByteArray sellado;
    if (intentoPrevio) {
        // An unreadable 500 makes the first stamping uncertain after the sealed CFDI has been
        // sent.
        Proveedor(u"ATEB"_s, u"500"_s);
        QVERIFY(!Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s));
        QVERIFY(!m_servidores[u"ATEB"_s]->Peticiones().isEmpty());
        // The CFDI as sealed, taken from the first request.
        sellado = S::Cfdi(m_servidores[u"ATEB"_s]->Peticiones().first().cuerpo);
        QVERIFY(sellado.contains(u"UNIVERSIDAD ROBOTICA ESPAÑOLA"_s.toUtf8()));
    }
    // Changing the invoice afterwards makes a freshly written XML differ from what was sealed.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET NOMBRE = 'OTRO CLIENTE' WHERE SERIE = ? AND FOLIO = ?"_s,
                     {d.serie, d.folio}));
    // A new server that stamps, so its request count starts from zero.
    Proveedor(u"ATEB"_s, u"timbre"_s);

    MensajesGrabadora grabadora;
    // Only the path with a kept sealed XML can stamp.
    QCOMPARE(Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(d.serie, d.folio, u"FACTURA"_s), intentoPrevio);
    const QList<ServidorFalso::Peticion> &peticiones = m_servidores[u"ATEB"_s]->Peticiones();
    if (intentoPrevio) {
        QCOMPARE(peticiones.size(), 1);
        // The retry sends the same bytes as the first request, not the changed data.
        QCOMPARE(S::Cfdi(peticiones.first().cuerpo), sellado);
        QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
                 QStringList{u"Kantelo | CFDI A125 GENERADO EXITOSAMENTE"_s});
        // The copy as issued is the one the PAC stamped, with its stamp put
        // in, not the changed rows.
        const QByteArray emitido =
            Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
                .toByteArray();
        QVERIFY(!emitido.contains("OTRO CLIENTE"));
        const QByteArray fin = "</cfdi:Complemento>\r\n";
        // The issued copy minus the block from the Complemento line up to and including
        // "</cfdi:Complemento>\r\n" must equal the bytes sent, so the stamp block is the only
        // addition.
        const qsizetype inicio = emitido.indexOf("\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital ");
        const qsizetype cierre = emitido.indexOf(fin, inicio);
        QVERIFY(inicio > 0 && cierre > inicio);
        QCOMPARE(emitido.left(inicio) + emitido.mid(cierre + fin.size()), sellado);
    } else {
        // Without a kept copy nothing goes out, a warning says why, and no claim key is left on
        // A125.
        QCOMPARE(peticiones.size(), 0);
        QCOMPARE(
            Vistos(grabadora, Mensajes::Icono::Exclamacion),
            QStringList{u"Kantelo | No se envió el CFDI A125 al PAC: su XML, escrito de nuevo con los datos "
                        u"actuales, ya no corresponde a la cadena original que se selló (el documento o los "
                        u"datos del emisor cambiaron después de sellarlo). Guarde el documento de nuevo para "
                        u"sellarlo."_s});
        QVERIFY(
            Valor(u"SELECT CLAVERECLAMO FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 125"_s).isNull());
    }
}

// A claim is taken over only once its holder can no longer be waiting for
// the provider: past the setting's minutes and past twice the web time-out;
// the refusal names that wait in whole minutes.
void tst_MultiPac::reclamoDuraLaEspera_data()
{
    QTest::addColumn<QVariant>("minutos"); // Servicios/MinutosReclamoTimbrado; none: not set
    QTest::addColumn<QVariant>("espera");  // Servicios/TiempoEsperaWeb, seconds; none: not set
    QTest::addColumn<int>("edad");         // of the other workstation's claim, seconds
    QTest::addColumn<int>("plazo");        // the minutes the refusal names; 0: taken over
    const QVariant omision;
    const auto fila = [](const QString &m, const char *nombre, const QVariant &minutos, const QVariant &espera,
                         int edad, int plazo) {
        QTest::newRow(NombreFila(m, nombre)) << minutos << espera << edad << plazo;
    };
    for (const QString &m : BaseDePrueba::Motores()) {
        // The limit is the larger of the minutes setting and twice the web time-out, named in
        // whole minutes rounded up. With 1 minute and 75 s, twice is 150 s, above 60 s, so the
        // warning says 3 (150 s is 2.5 minutes) and the claim is taken between 145 s and 155 s.
        fila(m, "1 min, espera 75 s, a los 63 s", 1, 75.0, 63, 3);
        fila(m, "1 min, espera 75 s, a los 145 s", 1, 75.0, 145, 3);
        fila(m, "1 min, espera 75 s, a los 155 s", 1, 75.0, 155, 0);
        // 40.5 s doubled is 81 s, over 60 s: the warning says 2, and 79 s is refused while 85 s is
        // taken.
        fila(m, "1 min, espera 40.5 s, a los 79 s", 1, 40.5, 79, 2);
        fila(m, "1 min, espera 40.5 s, a los 85 s", 1, 40.5, 85, 0);
        // 10 s doubled is 20 s, under the 60 s of the minutes setting, which then decides: 1
        // minute.
        fila(m, "1 min, espera 10 s, a los 55 s", 1, 10.0, 55, 1);
        fila(m, "1 min, espera 10 s, a los 65 s", 1, 10.0, 65, 0);
        // 400 s doubled is 800 s, about 13.3 minutes, over 10: the warning says 14, and 14 minutes
        // (840 s) is past the limit.
        fila(m, "10 min, espera 400 s, a los 11 min", 10, 400.0, 11 * 60, 14);
        fila(m, "10 min, espera 400 s, a los 14 min", 10, 400.0, 14 * 60, 0);
        // With neither setting the limit the warning names is 10 minutes.
        fila(m, "por omisión, a los 9 min", omision, omision, 9 * 60, 10);
        fila(m, "por omisión, a los 11 min", omision, omision, 11 * 60, 0);
    }
}

void tst_MultiPac::reclamoDuraLaEspera()
{
    QFETCH(int, plazo);
    QVERIFY(Activos({u"PRODIGIA:1"_s, u"DFACTURE:2"_s}));
    Proveedor(u"PRODIGIA"_s, u"timbre"_s);
    Proveedor(u"DFACTURE"_s, u"timbre"_s);
    QFETCH(QVariant, minutos);
    // A null QVariant leaves the setting unset, as the column notes say.
    PonerAjuste(u"Servicios/MinutosReclamoTimbrado"_s, minutos);
    QFETCH(QVariant, espera);
    PonerAjuste(u"Servicios/TiempoEsperaWeb"_s, espera);
    QFETCH(int, edad);
    // The claim's age is counted back from the server's clock.
    const QDateTime fecha = HoraServidor().addSecs(-edad);
    QVERIFY(Ejecutar(u"UPDATE DATOS_RESPONSE SET PACRECLAMO = 'DFACTURE', EQUIPORECLAMO = 'EQUIPO9', "
                     u"FECHARECLAMO = ?, CLAVERECLAMO = 'anterior' WHERE SERIE = 'A' AND FOLIO = 17"_s,
                     {fecha}));
    Anotar();
    MensajesGrabadora grabadora;
    QCOMPARE(Mod_MultiPac::TimbrarMultiPac(m_salida->path() + u"/A17.xml"_s, u"A"_s, 17), plazo == 0);
    // Only DFACTURE, the claim's provider, may be asked.
    QCOMPARE(m_servidores[u"PRODIGIA"_s]->Peticiones().size(), 0);
    if (plazo > 0) {
        QCOMPARE(m_intentos, QStringList());
        QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion),
                 QStringList{u"Kantelo | No se envió el CFDI A17: lo está timbrando DFACTURE desde el equipo "
                             u"EQUIPO9 ("_s +
                             fecha.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u"). Espere su resultado; pasados "_s +
                             QString::number(plazo) +
                             u" minutos sin respuesta podrá volver a pedirlo a DFACTURE."_s});
        // Refused: the other workstation's key stays.
        QCOMPARE(Columna(u"CLAVERECLAMO"_s), u"anterior"_s);
    } else {
        QCOMPARE(m_intentos, QStringList{u"DFACTURE"_s});
        QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion), QStringList{kExito});
        // Taken over by this workstation.
        QCOMPARE(Columna(u"EQUIPORECLAMO"_s), u"EQUIPO1"_s);
    }
}

KANTELO_PRUEBA(tst_MultiPac)
#include "tst_MultiPac.moc"
