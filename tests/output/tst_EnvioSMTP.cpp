/*
 * Tests the SMTP sender against a local test server. The parsing helpers for port, recipients,
 * subject and attachment lookup are checked on their own. A full send is judged by what the server
 * recorded and by the status and progress callbacks, and a listener that never greets drives the
 * timeout path. Before each test, init installs an internet check that always answers true and
 * stores the test server's CA certificate in the settings. After each test, cleanup removes that
 * check and the Correo and Servicios groups, so a short timeout set by one test does not reach the
 * next.
 */
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "ServidorSMTP.h"

#include "core/base/Ajustes.h"
#include "output/EnvioSMTP.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Hex text of the SHA-256 digest, compared with the server's digest of each attachment, so the
// 70000-byte attachment is checked without comparing its bytes one by one.
QString Sha256(const QByteArray &datos)
{
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
}

// True only if the file opened and every byte was written; a short write counts as failure, so the
// calling QVERIFY stops the test there.
bool Escribir(const QString &ruta, const QByteArray &datos)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(datos) == datos.size();
}

// A minimal message for the running test server: the host it reports, its listening port, one
// sender, one recipient, a subject and a body; each test overrides the fields it exercises.
EnvioSMTP::Mensaje MensajePara(const ServidorSMTP &servidor)
{
    EnvioSMTP::Mensaje m;
    m.servidor = ServidorSMTP::Servidor();
    m.puerto = servidor.Puerto();
    m.de = u"envios@prueba.mx"_s;
    m.para = u"cliente@prueba.mx"_s;
    m.asunto = u"Asunto"_s;
    m.cuerpo = u"Cuerpo"_s;
    return m;
}

} // namespace

class tst_EnvioSMTP : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void puerto_data();
    void puerto();
    void destinatarios();
    void asunto_data();
    void asunto();
    void buscarArchivoSinDistinguirMayusculas();
    void envioPlanoCompleto();
    void servidorCallado();

private:
    QTemporaryDir m_carpeta;
};

void tst_EnvioSMTP::init()
{
    // Set before each test so the outcome of Enviar does not depend on the machine's own
    // connectivity.
    EnvioSMTP::SustituirHayInternet([] { return true; });
    Ajustes::Almacen().setValue(u"Correo/CertificadosCA"_s, ServidorSMTP::CertificadoCA());
}

void tst_EnvioSMTP::cleanup()
{
    // An empty function takes the substitute away again.
    EnvioSMTP::SustituirHayInternet({});
    Ajustes::Almacen().remove(u"Correo"_s);
    Ajustes::Almacen().remove(u"Servicios"_s);
}

void tst_EnvioSMTP::puerto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("puerto");
    QTest::newRow("587") << u"587"_s << 587;
    // Leading blanks are skipped and reading stops at the first non-digit, so "  25x" gives 25;
    // empty text, letters, 0, -1 and 70000 all give 0.
    QTest::newRow("blancos antes y letras después") << u"  25x"_s << 25;
    QTest::newRow("vacío") << QString() << 0;
    QTest::newRow("letras") << u"abc"_s << 0;
    QTest::newRow("cero") << u"0"_s << 0;
    QTest::newRow("negativo") << u"-1"_s << 0;
    QTest::newRow("fuera de rango") << u"70000"_s << 0;
}

void tst_EnvioSMTP::puerto()
{
    QFETCH(QString, texto);
    QFETCH(int, puerto);
    QCOMPARE(EnvioSMTP::Puerto(texto), puerto);
}

void tst_EnvioSMTP::destinatarios()
{
    // Semicolons, commas, blanks and line breaks all separate addresses, and the empty pieces
    // between repeated separators are dropped; text made only of separators gives an empty list.
    QCOMPARE(EnvioSMTP::Destinatarios(u" a@b.mx; c@d.mx,e@f.mx ;; ,\r\n"_s),
             QStringList({u"a@b.mx"_s, u"c@d.mx"_s, u"e@f.mx"_s}));
    QVERIFY(EnvioSMTP::Destinatarios(u" ; , "_s).isEmpty());
}

void tst_EnvioSMTP::asunto_data()
{
    QTest::addColumn<QString>("asunto");
    QTest::addColumn<QByteArray>("encabezado");
    QTest::newRow("ASCII queda igual") << u"Factura A15"_s << QByteArray("Factura A15");
    // CR and LF are removed rather than replaced, so an injected Bcc line stays inside the subject
    // as plain text.
    QTest::newRow("saltos fuera") << u"Factura\r\nBcc: otro@x.mx"_s << QByteArray("FacturaBcc: otro@x.mx");
    // A non-ASCII subject becomes one RFC 2047 encoded word: its UTF-8 bytes in base64 between
    // =?UTF-8?B? and ?=.
    QTest::newRow("acentos en base64")
        << u"Envío ñ"_s << QByteArray("=?UTF-8?B?" + QByteArray("Envío ñ").toBase64() + "?=");
}

void tst_EnvioSMTP::asunto()
{
    QFETCH(QString, asunto);
    QFETCH(QByteArray, encabezado);
    QCOMPARE(EnvioSMTP::CodificarAsunto(asunto), encabezado);
}

void tst_EnvioSMTP::buscarArchivoSinDistinguirMayusculas()
{
    // The file exists in upper case, so a lookup in lower case must return the name as it is on
    // disk; a missing file and an empty path both give an empty string.
    const QString escrito = m_carpeta.filePath(u"A15.PDF"_s);
    QVERIFY(Escribir(escrito, "pdf"));
    QCOMPARE(EnvioSMTP::BuscarArchivo(escrito), escrito);
    QCOMPARE(EnvioSMTP::BuscarArchivo(m_carpeta.filePath(u"a15.pdf"_s)), escrito);
    QCOMPARE(EnvioSMTP::BuscarArchivo(m_carpeta.filePath(u"A16.pdf"_s)), QString());
    QCOMPARE(EnvioSMTP::BuscarArchivo(QString()), QString());
}

// A plain server: the message arrives whole (recipients split, header
// values without line breaks, long accented subject decoded, attachments
// in order with their bytes), the server's replies come as status texts in
// order and the progress climbs to 100 without going back.
void tst_EnvioSMTP::envioPlanoCompleto()
{
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    // Large enough to need many base64 lines and several progress steps; the bytes vary, so a
    // chunk that is dropped or misplaced changes the digest.
    QByteArray pdf(70000, '\0');
    for (int i = 0; i < pdf.size(); ++i)
        pdf[i] = static_cast<char>((i * 31) ^ (i >> 7));
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cfdi:Comprobante Serie=\"A\">ñ</cfdi:Comprobante>\n";
    QVERIFY(Escribir(m_carpeta.filePath(u"A15.PDF"_s), pdf));
    QVERIFY(Escribir(m_carpeta.filePath(u"A15.xml"_s), xml));

    EnvioSMTP::Mensaje m = MensajePara(servidor);
    m.para = u"a@prueba.mx; b@prueba.mx,c@prueba.mx"_s;
    // A long accented subject with an injected Bcc header: it must arrive decoded, on one line,
    // with the CRLF removed.
    m.asunto = u"Envío de Comprobante Fiscal Digital Documento CFDi/A15 JOSÉ PEÑA Y ASOCIADOS DEL NORTE, S.A. DE C.V.\r\nBcc: x@y.mx"_s;
    // In SMTP data, a line holding only a dot ends the message, so the body comparing equal below
    // shows that such a line got through whole.
    m.cuerpo = u"Estimado cliente:\nle enviamos su comprobante.\n.\nSaludos "_s;
    // The PDF is requested in lower case while the file on disk is A15.PDF; the attachment keeps
    // the requested name, as checked below.
    m.adjuntos = {{m_carpeta.filePath(u"a15.pdf"_s), {}}, {m_carpeta.filePath(u"A15.xml"_s), {}}};
    QStringList estados;
    QList<int> avance;
    // Both callbacks collect into locals: every status text and every progress value, in the order
    // they come.
    const EnvioSMTP::Resultado r = EnvioSMTP::Enviar(
        m, {.estado = [&](const QString &t) { estados << t; }, .progreso = [&](int p) { avance << p; }});
    QVERIFY2(r.enviado, qPrintable(r.texto));
    QCOMPARE(r.falla, EnvioSMTP::Falla::Ninguna);

    const auto mensajes = servidor.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    const ServidorSMTP::MensajeRecibido &recibido = mensajes.at(0);
    QCOMPARE(recibido.remitente, u"envios@prueba.mx"_s);
    QCOMPARE(recibido.destinatarios, QStringList({u"a@prueba.mx"_s, u"b@prueba.mx"_s, u"c@prueba.mx"_s}));
    QCOMPARE(recibido.asunto,
             u"Envío de Comprobante Fiscal Digital Documento CFDi/A15 JOSÉ PEÑA Y ASOCIADOS DEL NORTE, S.A. DE C.V.Bcc: x@y.mx"_s);
    // No header may be named Bcc, in any letter case.
    for (const auto &[nombre, valor] : recibido.encabezados)
        QVERIFY2(nombre.compare(u"Bcc"_s, Qt::CaseInsensitive) != 0, qPrintable(valor));
    QCOMPARE(recibido.cuerpo, m.cuerpo);
    QCOMPARE(recibido.adjuntos.size(), 2);
    QCOMPARE(recibido.adjuntos.at(0).nombre, u"a15.pdf"_s);
    QCOMPARE(recibido.adjuntos.at(0).sha256, Sha256(pdf));
    QCOMPARE(recibido.adjuntos.at(0).tipo, u"application/pdf"_s);
    QCOMPARE(recibido.adjuntos.at(1).nombre, u"A15.xml"_s);
    QCOMPARE(recibido.adjuntos.at(1).sha256, Sha256(xml));
    // With this plain server, no authentication or TLS may be attempted.
    QVERIFY(!servidor.Verbos().contains(u"AUTH"_s));
    QVERIFY(!servidor.Verbos().contains(u"STARTTLS"_s));

    QVERIFY2(estados.size() >= 6, qPrintable(estados.join(u" / "_s)));
    // The first status is the server's 220 greeting, and only one 354 go-ahead may appear.
    QVERIFY2(estados.first().startsWith(u"220 "_s), qPrintable(estados.first()));
    QVERIFY2(estados.filter(u"354"_s).size() == 1, qPrintable(estados.join(u" / "_s)));
    // The last status is either the reply to QUIT or the acceptance of the message.
    QVERIFY2(estados.last().startsWith(u"221"_s) || estados.last().startsWith(u"250 Message accepted"_s),
             qPrintable(estados.join(u" / "_s)));
    QVERIFY(!avance.isEmpty());
    QCOMPARE(avance.last(), 100);
    // Progress never goes down, comes in more than three steps and ends at 100.
    QVERIFY2(std::is_sorted(avance.cbegin(), avance.cend()), qPrintable(QString::number(avance.size())));
    QVERIFY(avance.size() > 3);
}

// A listener that takes the connection and never greets: the send ends
// once the server has been silent for the time allowed, not after the
// 10 s a connection may take, and counts as a failed connection.
void tst_EnvioSMTP::servidorCallado()
{
    ServidorFalso silencioso;
    QVERIFY(silencioso.Iniciar());
    silencioso.Callar();
    // Only 0.3 s of silence is allowed, so the elapsed time must lie between that and 3 s.
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.3);
    EnvioSMTP::Mensaje m;
    m.servidor = u"127.0.0.1"_s;
    m.puerto = silencioso.Puerto();
    m.de = u"envios@prueba.mx"_s;
    m.para = u"cliente@prueba.mx"_s;
    QElapsedTimer reloj;
    reloj.start();
    const EnvioSMTP::Resultado r = EnvioSMTP::Enviar(m);
    QVERIFY2(reloj.elapsed() < 3000, qPrintable(QString::number(reloj.elapsed())));
    QVERIFY(reloj.elapsed() >= 300);
    // The silence counts as a connection failure, and its title and code must be exactly as given.
    QCOMPARE(r.falla, EnvioSMTP::Falla::Conexion);
    QCOMPARE(r.titulo, u"-2147220973"_s);
    QCOMPARE(r.codigo, 28);
}

KANTELO_PRUEBA(tst_EnvioSMTP)
#include "tst_EnvioSMTP.moc"
