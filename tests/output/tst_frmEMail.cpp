/*
 * Tests the mail send that ModEstandar::CargaConfiguracionCorreo runs from the VARSIS settings row
 * through the frmEMail progress window to an SMTP server on the local host. Each test prepares a
 * database on one engine and writes the row's mail columns with Ajustar. It then calls the send
 * and compares three things: the boxes the recorder kept, the status steps captured while the
 * window was still showing, and what the local server saw (messages, commands, AUTH mechanisms and
 * whether TLS was in effect). init installs the recorder, forces the internet check to succeed and
 * stores the local server's CA; cleanup undoes each of these so no case's settings reach the next.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "ServidorSMTP.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "output/EnvioSMTP.h"
#include "output/ModEstandarCorreo.h"
#include "output/frmEMail.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Usuario is both sender and login. Clave is the password whose text envios checks never appears
// in any box or status line.
const QString Usuario = u"envios@prueba.mx"_s;
const QString Clave = u"Clave de prueba 1"_s;
const QString Destinatario = u"cliente@prueba.mx"_s;
// Expected box texts in the "title | text" form of Caso::mensaje. SinServidor covers an empty,
// NULL or missing server, and SinPuerto covers the empty, NULL, non-numeric and zero port.
const QString SinServidor = u"0 | No se ha indicado el servidor de correo"_s;
const QString SinPuerto = u"0 | No se ha indicado el puerto del servidor"_s;
const QString SinConexion = u"-2147220973 | Posible error : nombre del Servidor incorrecto o número de puerto incorrecto"_s;
const QString Enviado = u"Kantelo | Mensaje enviado"_s;

// Hex SHA-256 of the bytes, compared with the hash the local server keeps for each attachment, so
// the content is checked byte for byte without storing it twice.
QString Sha256(const QByteArray &datos)
{
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
}

// The window's status list at the moment each box appears: the outcome box
// comes while the window is still open, with every step listed.
class GrabadoraCorreo : public MensajesGrabadora {
public:
    // Clears pasos first, so only the list at the latest box survives; a box shown when no
    // frmEMail is visible leaves pasos empty. Hidden windows are skipped, so the list read is the
    // one the user could still see.
    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono icono, Mensajes::Botones botones,
                                const QString &titulo) override
    {
        pasos.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *ventana = qobject_cast<frmEMail *>(w); ventana && ventana->isVisible())
                for (int i = 0; i < ventana->lstStatus->count(); ++i)
                    pasos << ventana->lstStatus->item(i)->text();
        // Delegating keeps the box in the base recorder, where Vistos and textos find it.
        return MensajesGrabadora::Mostrar(texto, icono, botones, titulo);
    }
    QStringList pasos;
};

// Propia keeps the local server's CA that init stores; Otra replaces it with ServidorSMTP::OtraCA,
// so the server's certificate is not signed by the configured authority.
enum class Autoridad { Propia, Otra };

// One send of the table: the server, the company's settings and what the
// user must see.
struct Caso {
    // std::nullopt starts no ServidorSMTP. Such a case points at a closed port, a host that does
    // not resolve, a silent listener, or invalid settings that stop the send before any
    // connection.
    std::optional<ServidorSMTP::Opciones> servidor = ServidorSMTP::Opciones{};
    bool silencioso = false; // a listener that takes the connection and never answers
    // A QVariant, so a case can store an empty string or a NULL typed as QString, and the two
    // reach the column differently.
    QVariant dominio = u"127.0.0.1"_s;
    QVariant puerto = {}; // invalid: the server's port
    QVariant ssl = {};    // NULL counts as 0
    QVariant autenticacion = {};
    QString password = Clave;
    Autoridad autoridad = Autoridad::Propia;
    bool implicito = false; // the server's port is the one for implicit TLS
    bool sinFila = false;   // VARSIS has no row
    bool sinXml = false;    // the XML path names no file
    bool sinInternet = false;
    // Expected.
    bool enviado = false;
    QString mensaje = {}; // "title | text", or its start when soloInicio
    bool soloInicio = false;
    QString mecanismo = {}; // the AUTH the server saw, inside TLS; empty: no AUTH at all
    bool conecta = true;   // the server saw a connection
    bool datos = false;    // a failed send got as far as DATA
    bool tlsEntrega = false;
};

} // namespace

// Lets Caso be a QTest column and be read back with QFETCH; the default member values make it
// default-constructible, which the metatype needs.
Q_DECLARE_METATYPE(Caso)

class tst_frmEMail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    // Only the motor column is added; init fetches motor for every test function, so each one
    // needs that column in its data.
    void entregadoSinAsunto_data() { AgregarMotores(); }
    void entregadoSinAsunto();
    void envios_data();
    void envios();
    void ventanaSinCierreNiTitulo_data() { AgregarMotores(); }
    void ventanaSinCierreNiTitulo();

private:
    // Writes the given columns of VARSIS; see the definition for order and failure.
    bool Ajustar(const QVariantMap &valores);

    BaseDePrueba m_base;
    // Holds A15.PDF and A15.xml from initTestCase for the whole run; the byte arrays are kept to
    // hash against what the server received.
    QTemporaryDir m_carpeta;
    QByteArray m_pdf;
    QByteArray m_xml;
    // Installed as the message port in init and removed in cleanup, so boxes never reach the
    // screen during the tests.
    GrabadoraCorreo m_grabadora;
};
KANTELO_PRUEBA(tst_frmEMail)

void tst_frmEMail::initTestCase()
{
    // The PDF as the printout writes it, upper-case extension; the browsers
    // ask for ".pdf".
    for (int i = 0; i < 5000; ++i)
        m_pdf += static_cast<char>((i * 13) ^ (i >> 3));
    // The XML carries a non-ASCII letter encoded in UTF-8, so matching hashes prove the attachment
    // was sent without re-encoding.
    m_xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cfdi:Comprobante Serie=\"A\" Folio=\"15\">PEÑA</cfdi:Comprobante>\n";
    for (const auto &[nombre, datos] : {std::pair{u"A15.PDF"_s, m_pdf}, std::pair{u"A15.xml"_s, m_xml}}) {
        QFile archivo(m_carpeta.filePath(nombre));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // A short write would leave a truncated file, and every hash comparison would fail for a
        // reason unrelated to the send.
        QCOMPARE(archivo.write(datos), datos.size());
    }
}

void tst_frmEMail::init()
{
    // Rows for PostgreSQL are skipped, not failed, when no server is reachable.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // VARSIS is reduced to one row holding only the company name and RFC, so each test fills the
    // mail columns itself and starts from the same state.
    QVERIFY(m_base.PrepararConPasos(motor, u"correo"_s, [] {
        return Ejecutar(u"DELETE FROM VARSIS"_s) &&
               Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES (?, ?)"_s,
                        {u"PAPELERIA LA PLUMA"_s, u"EKU9003173C9"_s});
    }));
    // The recorder outlives each test, so its boxes and captured steps from the previous row are
    // dropped here.
    m_grabadora.limpiar();
    m_grabadora.pasos.clear();
    Mensajes::Instalar(&m_grabadora);
    // The real internet check is replaced by one that always answers true, so results do not
    // depend on the machine's network; the sin internet case swaps in false.
    EnvioSMTP::SustituirHayInternet([] { return true; });
    // The client is given the local server's self-made CA, so TLS to it validates; the autoridad
    // no confiable case overrides this.
    Ajustes::Almacen().setValue(u"Correo/CertificadosCA"_s, ServidorSMTP::CertificadoCA());
}

void tst_frmEMail::cleanup()
{
    // Uninstalled before the next test's init installs the same recorder again.
    Mensajes::Instalar(nullptr);
    // An empty function restores the real internet check.
    EnvioSMTP::SustituirHayInternet({});
    // Whole groups are removed: envios writes Correo/PuertoTlsImplicito, Correo/CertificadosCA and
    // Servicios/TiempoEsperaWeb, and any of them left behind would change the next case.
    Ajustes::Almacen().remove(u"Correo"_s);
    Ajustes::Almacen().remove(u"Servicios"_s);
    m_base.Limpiar();
}

// Issues one UPDATE per key, with the key spliced into the SQL as a column name and the value
// bound. QVariantMap iterates in key order, so the updates run alphabetically, not as written. The
// && short-circuit means no statement runs after the first one that fails, and the result is
// false.
bool tst_frmEMail::Ajustar(const QVariantMap &valores)
{
    bool ok = true;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ok = ok && Ejecutar(u"UPDATE VARSIS SET "_s + it.key() + u" = ?"_s, {it.value()});
    return ok;
}

// ASUNTOCORREO NULL: the default subject, a blank and the browser's suffix;
// the body is MENSAJECORREO and a blank; the PDF written ".PDF" goes first
// under the name asked, then the XML; the list shows each step in order.
void tst_frmEMail::entregadoSinAsunto()
{
    // Default options: plain connection and no authentication required.
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    // ASUNTOCORREO is set to NULL, not an empty string, to reach the default subject.
    QVERIFY(Ajustar({{u"DOMINIO"_s, ServidorSMTP::Servidor()},
                     {u"REMITENTE"_s, Usuario},
                     {u"PUERTOCORREO"_s, QString::number(servidor.Puerto())},
                     {u"ASUNTOCORREO"_s, QVariant()},
                     {u"MENSAJECORREO"_s, u"Le enviamos su comprobante fiscal."_s}}));

    const QString pdf = m_carpeta.filePath(u"A15.pdf"_s);
    const QString xml = m_carpeta.filePath(u"A15.xml"_s);
    QVERIFY(ModEstandar::CargaConfiguracionCorreo(Destinatario, u"Documento CFDi/A15 JOSÉ PEÑA"_s, QString(), pdf, xml));

    // Exactly one information box, and its text is Enviado.
    QCOMPARE(Vistos(m_grabadora, Mensajes::Icono::Informacion), QStringList{Enviado});
    // These are the steps the list held when the success box appeared, captured by GrabadoraCorreo
    // while the window was still visible.
    QCOMPARE(m_grabadora.pasos, QStringList({u"Confirmando Conexión a Internet..."_s,
                                             u"Conectando con SMTP Server (127.0.0.1)..."_s,
                                             u"Preparando la Información a Enviar..."_s,
                                             u"Adjuntando Archivo,A15.pdf..."_s,
                                             u"Adjuntando Archivo,A15.xml..."_s, u"Enviando Correo..."_s}));
    const auto mensajes = servidor.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    const ServidorSMTP::MensajeRecibido &m = mensajes.at(0);
    QCOMPARE(m.asunto, u"Envío de Comprobante Fiscal Digital Documento CFDi/A15 JOSÉ PEÑA"_s);
    // MENSAJECORREO followed by one blank.
    QCOMPARE(m.cuerpo, u"Le enviamos su comprobante fiscal. "_s);
    QCOMPARE(m.remitente, Usuario);
    QCOMPARE(m.destinatarios, QStringList{Destinatario});
    QCOMPARE(m.adjuntos.size(), 2);
    QCOMPARE(m.adjuntos.at(0).nombre, u"A15.pdf"_s);
    QCOMPARE(m.adjuntos.at(0).sha256, Sha256(m_pdf));
    QCOMPARE(m.adjuntos.at(1).nombre, u"A15.xml"_s);
    QCOMPARE(m.adjuntos.at(1).sha256, Sha256(m_xml));
}

void tst_frmEMail::envios_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Caso>("caso");
    using Tls = ServidorSMTP::Tls;
    using Aut = ServidorSMTP::Autenticacion;
    // A server that requires authentication, offers only the given mechanisms and uses the given
    // TLS mode.
    const auto conLogin = [](Tls tls, const QStringList &mecanismos) {
        ServidorSMTP::Opciones o;
        o.tls = tls;
        o.autenticacion = Aut::Obligatoria;
        o.mecanismos = mecanismos;
        return o;
    };

    // Each named case is expanded once per database engine below.
    QList<std::pair<const char *, Caso>> casos;
    // Default server. SSL and authentication stay NULL, so the message goes in clear with no AUTH.
    casos.append({"plano", {.enviado = true, .mensaje = Enviado}});
    // The server offers STARTTLS and the client upgrades even with SSL NULL, so delivery is under
    // TLS, still without AUTH.
    casos.append({"STARTTLS ofrecido se usa sin SSL",
                  {.servidor = ServidorSMTP::Opciones{.tls = Tls::StartTls}, .enviado = true, .mensaje = Enviado,
                   .tlsEntrega = true}});
    casos.append({"STARTTLS con PLAIN",
                  {.servidor = conLogin(Tls::StartTlsObligatorio, {u"PLAIN"_s}), .ssl = 1, .autenticacion = 1,
                   .enviado = true, .mensaje = Enviado, .mecanismo = u"PLAIN"_s, .tlsEntrega = true}});
    casos.append({"STARTTLS con LOGIN",
                  {.servidor = conLogin(Tls::StartTlsObligatorio, {u"LOGIN"_s}), .ssl = 1, .autenticacion = 1,
                   .enviado = true, .mensaje = Enviado, .mecanismo = u"LOGIN"_s, .tlsEntrega = true}});
    // Both mechanisms are offered and PLAIN is the one expected. implicito makes envios register
    // the server's port as the implicit-TLS port.
    casos.append({"TLS implícito",
                  {.servidor = conLogin(Tls::Implicito, {u"PLAIN"_s, u"LOGIN"_s}), .ssl = 1, .autenticacion = 1,
                   .implicito = true, .enviado = true, .mensaje = Enviado, .mecanismo = u"PLAIN"_s,
                   .tlsEntrega = true}});
    // SSL 0 with authentication 1 still upgrades through STARTTLS before AUTH, so the password is
    // never sent in clear.
    casos.append({"autenticación sin SSL exige STARTTLS",
                  {.servidor = conLogin(Tls::StartTls, {u"PLAIN"_s}), .ssl = 0, .autenticacion = 1, .enviado = true,
                   .mensaje = Enviado, .mecanismo = u"PLAIN"_s, .tlsEntrega = true}});
    // The server offers AUTH without TLS, but authentication 0 means the client must never send
    // AUTH.
    casos.append({"sin autenticación no hay AUTH aunque se ofrezca",
                  {.servidor = ServidorSMTP::Opciones{.autenticacion = Aut::SinTls}, .autenticacion = 0,
                   .enviado = true, .mensaje = Enviado}});
    // AUTH is attempted inside TLS and refused. No message is delivered, and neither password may
    // appear in a box or step.
    casos.append({"contraseña errónea",
                  {.servidor = conLogin(Tls::StartTlsObligatorio, {u"PLAIN"_s}), .ssl = 1, .autenticacion = 1,
                   .password = u"equivocada"_s,
                   .mensaje = u"-2147220975 | Posible error : error en la el nombre de usuario, o en el password "_s,
                   .mecanismo = u"PLAIN"_s}});
    // No server listens: the port is one known to be closed, so nothing is contacted.
    casos.append({"puerto cerrado",
                  {.servidor = std::nullopt, .puerto = QString::number(ServidorFalso::PuertoCerrado()),
                   .mensaje = SinConexion, .conecta = false}});
    // The .invalid top-level domain never resolves, so the send fails before any connection.
    casos.append({"servidor inexistente",
                  {.servidor = std::nullopt, .dominio = u"nohay.invalid"_s, .puerto = u"25"_s, .mensaje = SinConexion, .conecta = false}});
    // A listener that accepts and never answers. envios shortens Servicios/TiempoEsperaWeb so the
    // case ends well inside the time check.
    casos.append({"servidor que no contesta",
                  {.servidor = std::nullopt, .silencioso = true, .mensaje = SinConexion, .conecta = false}});
    // The client trusts another CA, so the server's certificate fails validation; only the title
    // and separator are compared.
    casos.append({"autoridad no confiable",
                  {.servidor = conLogin(Tls::StartTlsObligatorio, {u"PLAIN"_s}), .ssl = 1, .autenticacion = 1,
                   .autoridad = Autoridad::Otra, .mensaje = u"60 | "_s, .soloInicio = true}});
    // Authentication is required, but the server offers AUTH only without TLS. The client refuses
    // rather than sending the password in clear.
    casos.append({"AUTH ofrecido sin TLS",
                  {.servidor = ServidorSMTP::Opciones{.autenticacion = Aut::SinTls}, .ssl = 0, .autenticacion = 1,
                   .mensaje = u"64 | El servidor no ofrece una conexión segura (STARTTLS)"_s, .soloInicio = true}});
    // The server's own reply to the command it refused, under the step's
    // words and titled by its code; never its goodbye to QUIT.
    const auto rechazo = [](const QString &verbo, const QString &respuesta) {
        // A server that answers the given verb with the given reply, which the box then shows
        // under the step's words.
        return ServidorSMTP::Opciones{.rechazos = {{verbo, respuesta}}};
    };
    // A reply of two lines, as large providers give it: both are shown.
    casos.append(
        {"destinatario rechazado",
         {.servidor = rechazo(u"RCPT"_s, u"550-5.1.1 <cliente@prueba.mx>: Recipient address rejected:\r\n"
                                         u"550 5.1.1 buzon inexistente"_s),
          .mensaje = u"550 | El servidor de correo rechazó al destinatario:\n"
                     u"550-5.1.1 <cliente@prueba.mx>: Recipient address rejected:\n"
                     u"550 5.1.1 buzon inexistente"_s}});
    casos.append(
        {"remitente rechazado",
         {.servidor = rechazo(u"MAIL"_s, u"501 5.1.7 Bad sender address syntax"_s),
          .mensaje =
              u"501 | El servidor de correo rechazó al remitente:\n501 5.1.7 Bad sender address syntax"_s}});
    // The refusal comes after DATA, so datos is true; the earlier refusals never reach DATA.
    casos.append(
        {"mensaje rechazado al terminar",
         {.servidor = rechazo(u"DATA"_s, u"554 5.7.1 Contenido no permitido"_s),
          .mensaje = u"554 | El servidor de correo no aceptó el mensaje:\n554 5.7.1 Contenido no permitido"_s,
          .datos = true}});
    // The expected text is built in envios from the missing path. conecta false: the file check
    // comes before any contact with the server.
    casos.append({"falta el XML", {.sinXml = true, .conecta = false}});
    casos.append({"puerto vacío", {.servidor = std::nullopt, .puerto = QString(), .mensaje = SinPuerto, .conecta = false}});
    // A null QVariant typed as QString, so the column becomes NULL rather than an empty string.
    casos.append({"puerto NULL", {.servidor = std::nullopt, .puerto = QVariant(QMetaType::fromType<QString>()), .mensaje = SinPuerto, .conecta = false}});
    casos.append({"puerto abc", {.servidor = std::nullopt, .puerto = u"abc"_s, .mensaje = SinPuerto, .conecta = false}});
    casos.append({"puerto 0", {.servidor = std::nullopt, .puerto = u"0"_s, .mensaje = SinPuerto, .conecta = false}});
    casos.append({"servidor vacío", {.servidor = std::nullopt, .dominio = QString(), .mensaje = SinServidor, .conecta = false}});
    casos.append({"servidor NULL",
                  {.servidor = std::nullopt, .dominio = QVariant(QMetaType::fromType<QString>()), .mensaje = SinServidor, .conecta = false}});
    // With no VARSIS row there is no server name, so the box is the same as for an empty server.
    casos.append({"sin fila en VARSIS", {.servidor = std::nullopt, .sinFila = true, .mensaje = SinServidor, .conecta = false}});
    // A server is started, but the negative internet check must stop the send before it is
    // contacted.
    casos.append({"sin internet",
                  {.sinInternet = true,
                   .mensaje = u"0 | No se puede enviar el correo. Verificar la conexión a internet si está disponible"_s,
                   .conecta = false}});

    // NombreFila joins engine and case name, so each row's name is unique across engines.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[nombre, caso] : casos)
            QTest::newRow(NombreFila(motor, nombre).constData()) << motor << caso;
}

void tst_frmEMail::envios()
{
    QFETCH(Caso, caso);

    // Always constructed, so Mensajes and Comandos can be queried even when the case started no
    // server.
    ServidorSMTP servidor(caso.servidor.value_or(ServidorSMTP::Opciones{}));
    if (caso.servidor)
        QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    // Started only for the silent case; Callar makes it accept connections without replying.
    ServidorFalso silencioso;
    if (caso.silencioso) {
        QVERIFY(silencioso.Iniciar());
        silencioso.Callar();
        // Lowered so the client gives up on the silent listener quickly; otherwise the
        // elapsed-time check below would fail.
        Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.3);
    }
    // The silent case points the settings at the listener; every other case uses the SMTP server's
    // port.
    const quint16 puerto = caso.silencioso ? silencioso.Puerto() : servidor.Puerto();
    // Marks this port as the implicit-TLS one, so the client opens TLS at once instead of using
    // STARTTLS.
    if (caso.implicito)
        Ajustes::Almacen().setValue(u"Correo/PuertoTlsImplicito"_s, puerto);
    if (caso.autoridad == Autoridad::Otra)
        Ajustes::Almacen().setValue(u"Correo/CertificadosCA"_s, ServidorSMTP::OtraCA());
    if (caso.sinInternet)
        EnvioSMTP::SustituirHayInternet([] { return false; });

    // sinFila deletes the row, so no column is written at all.
    if (caso.sinFila) {
        QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    } else {
        // PUERTOCORREO takes caso.puerto when it is valid, including an empty string or a NULL
        // QString variant; otherwise it takes the live port as text. For example, "plano" stores
        // the server's port number, while "puerto NULL" stores NULL.
        QVERIFY(Ajustar({{u"DOMINIO"_s, caso.dominio},
                         {u"REMITENTE"_s, Usuario},
                         {u"PUERTOCORREO"_s, caso.puerto.isValid() ? caso.puerto : QString::number(puerto)},
                         {u"SSL"_s, caso.ssl},
                         {u"REQUIEREAUTENTICACION"_s, caso.autenticacion},
                         {u"USUARIOCORREO"_s, Usuario},
                         {u"PASSWORDCORREO"_s, caso.password},
                         {u"ASUNTOCORREO"_s, u"Factura"_s},
                         {u"MENSAJECORREO"_s, u"Adjunto."_s}}));
    }
    const QString pdf = m_carpeta.filePath(u"A15.pdf"_s);
    // A16.xml is never written, so the missing-file case gets a path that does not exist.
    const QString xml = m_carpeta.filePath(caso.sinXml ? u"A16.xml"_s : u"A15.xml"_s);
    // For a missing XML, the expected text ends with the full path the send was given.
    const QString esperado =
        caso.sinXml ? u"Adjuntando Archivos | No se ha encontrado el archivo en la siguiente ruta: "_s + xml : caso.mensaje;

    QElapsedTimer reloj;
    reloj.start();
    // Blocks until the outcome box has been shown and the window has closed.
    const bool enviado = ModEstandar::CargaConfiguracionCorreo(Destinatario, u"A15"_s, QString(), pdf, xml);
    // Well under the 10 s a connection may take: nothing waited out a
    // real time-out.
    QVERIFY2(reloj.elapsed() < 8000, qPrintable(QString::number(reloj.elapsed())));

    QCOMPARE(enviado, caso.enviado);
    // The box is looked up by the icon the outcome should carry, and there must be exactly one.
    const QStringList vistos = Vistos(m_grabadora, caso.enviado ? Mensajes::Icono::Informacion : Mensajes::Icono::Critico);
    QCOMPARE(vistos.size(), 1);
    if (caso.soloInicio)
        QVERIFY2(vistos.first().startsWith(esperado), qPrintable(vistos.first()));
    else
        QCOMPARE(vistos.first(), esperado);
    // The password is never shown, in the box or in the list.
    for (const QString &texto : m_grabadora.pasos + m_grabadora.textos())
        QVERIFY2(!texto.contains(Clave) && !texto.contains(u"equivocada"_s), qPrintable(texto));

    // Mensajes holds only completed deliveries, so every failed case expects none.
    const auto mensajes = servidor.Mensajes();
    QCOMPARE(mensajes.size(), caso.enviado ? 1 : 0);
    if (caso.enviado) {
        QCOMPARE(mensajes.at(0).tls, caso.tlsEntrega);
        QCOMPARE(mensajes.at(0).adjuntos.size(), 2);
        // The server marks a message as authenticated exactly when a mechanism is expected.
        QCOMPARE(mensajes.at(0).autenticado, !caso.mecanismo.isEmpty());
    }
    const auto comandos = servidor.Comandos();
    // The server must log commands only in connecting cases that started it. The missing-file and
    // sin internet cases have a live server that must see nothing.
    QCOMPARE(!comandos.isEmpty(), caso.conecta && caso.servidor.has_value());
    // Each AUTH is labelled by mechanism and by whether it arrived inside TLS. The comparison
    // demands a single AUTH inside TLS, or none at all, so any AUTH in clear fails.
    QStringList autenticaciones;
    for (const ServidorSMTP::Comando &c : comandos)
        if (c.verbo == u"AUTH"_s)
            autenticaciones << c.mecanismo + (c.tls ? u" en TLS"_s : u" en claro"_s);
    QCOMPARE(autenticaciones, caso.mecanismo.isEmpty() ? QStringList() : QStringList{caso.mecanismo + u" en TLS"_s});
    // Only for failures that reached the server: tells a refusal at DATA apart from one that
    // stopped earlier.
    if (!caso.enviado && caso.conecta && caso.servidor)
        QVERIFY2(servidor.Verbos().contains(u"DATA"_s) == caso.datos,
                 qPrintable(servidor.Verbos().join(u' ')));
}

// Caption a single blank, no close button, white; the two bold captions.
// Activation alone sends: shown with no server, it says so and closes.
void tst_frmEMail::ventanaSinCierreNiTitulo()
{
    // The VARSIS row from init has no server, so showing this window ends with SinServidor.
    frmEMail ventana;
    QCOMPARE(ventana.windowTitle(), u" "_s);
    QVERIFY(!ventana.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(ventana.isModal());
    QCOMPARE(ventana.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(ventana.lblStatus->text(), u"Status"_s);
    QVERIFY(ventana.lblStatus->font().bold());
    QCOMPARE(ventana.lblProgreso->text(), u"Progreso del Envio..."_s);
    QVERIFY(ventana.lblProgreso->font().bold());

    ventana.show();
    // Closing before the outcome is refused.
    ventana.close();
    QTest::keyClick(&ventana, Qt::Key_Escape);
    QVERIFY(ventana.isVisible());
    // No box yet, so the send has not finished while show, close and Escape ran.
    QVERIFY(m_grabadora.mensajes().isEmpty());
    // QTRY keeps the event loop running until the window hides itself after its box.
    QTRY_VERIFY(!ventana.isVisible());
    QCOMPARE(Vistos(m_grabadora, Mensajes::Icono::Critico), QStringList{SinServidor});
    QVERIFY(!ventana.Enviado());
}

#include "tst_frmEMail.moc"
