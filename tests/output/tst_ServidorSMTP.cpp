/*
 * Drives a ServidorSMTP test fixture through raw SMTP lines over a QSslSocket, using the small
 * Dialogo client, and then checks what the server recorded: verbs, commands with their TLS state,
 * decoded messages and login attempts. Sha256 and Uuencode build the expected attachment data on
 * the client side. Each test starts its own server, checks that Iniciar succeeded, reads the 220
 * greeting before sending anything, and inspects the server only after the dialogue has ended.
 */
#include "Pruebas.h"
#include "ServidorSMTP.h"

#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A bare SMTP dialogue over a socket, so that the server is checked by a
// client that is not the one under test. It trusts the fixture's authority
// once it turns to TLS.
class Dialogo {
public:
    // The CA is set before connecting so that a later startClientEncryption verifies the server
    // against the fixture's authority; waits up to 10 seconds.
    bool Conectar(quint16 puerto)
    {
        QSslConfiguration configuracion = QSslConfiguration::defaultConfiguration();
        configuracion.setCaCertificates(QSslCertificate::fromPath(ServidorSMTP::CertificadoCA()));
        m_socket.setSslConfiguration(configuracion);
        m_socket.connectToHost(ServidorSMTP::Servidor(), puerto);
        return m_socket.waitForConnected(10000);
    }
    // Only meaningful after the server has answered 220 to STARTTLS; the handshake is checked
    // against the CA set in Conectar.
    bool Cifrar()
    {
        m_socket.startClientEncryption();
        return m_socket.waitForEncrypted(10000);
    }
    QString ErrorSocket() const { return m_socket.errorString(); }
    // The whole reply: its lines up to the one with a blank after the code.
    QByteArray Respuesta()
    {
        // Multi-line replies use a hyphen after the code, as in "250-STARTTLS", and end with a
        // space, as in "250 OK". If a read times out, whatever was gathered is returned, possibly
        // empty, so a following startsWith check fails.
        QByteArray respuesta;
        for (;;) {
            while (!m_socket.canReadLine())
                if (!m_socket.waitForReadyRead(10000))
                    return respuesta;
            const QByteArray linea = m_socket.readLine();
            respuesta += linea;
            // The fourth character (index 3) decides whether the reply ends: a space ends it,
            // anything else means more lines follow.
            if (linea.size() >= 4 && linea.at(3) == ' ')
                return respuesta;
        }
    }
    QByteArray Decir(const QByteArray &linea)
    {
        // CRLF is appended here; for a DATA body the caller ends with "\r\n.", so this completes
        // the "\r\n.\r\n" terminator.
        m_socket.write(linea + "\r\n");
        return Respuesta();
    }

private:
    QSslSocket m_socket;
};

QByteArray Sha256(const QByteArray &datos)
{
    // Lower-case hex, compared against the server's digest string read as Latin-1.
    return QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex();
}

// uuencode of one file, as a mail body carries it.
QByteArray Uuencode(const QByteArray &nombre, const QByteArray &datos)
{
    // Maps a 6-bit value to value+32, using a backtick in place of the space for 0; for example, 1
    // becomes '!' and 63 becomes '_'.
    auto caracter = [](int valor) { return static_cast<char>(valor == 0 ? '`' : valor + 32); };
    QByteArray salida = "begin 644 " + nombre + "\r\n";
    // Lines carry at most 45 bytes; a full line's length character is 45+32, which is 'M'.
    for (qsizetype i = 0; i < datos.size(); i += 45) {
        const QByteArray trozo = datos.mid(i, 45);
        salida += caracter(static_cast<int>(trozo.size()));
        for (qsizetype j = 0; j < trozo.size(); j += 3) {
            // Bytes past the end of a short chunk read as 0, so a 14-byte tail becomes 5 groups,
            // or 20 characters.
            const auto b = [&](qsizetype k) { return k < trozo.size() ? static_cast<unsigned char>(trozo.at(k)) : 0; };
            const int v = (b(j) << 16) | (b(j + 1) << 8) | b(j + 2);
            // Splits the 24-bit group into four 6-bit digits, highest first (shifts of 18, 12, 6
            // and 0).
            for (int d = 18; d >= 0; d -= 6)
                salida += caracter((v >> d) & 0x3f);
        }
        salida += "\r\n";
    }
    // A zero-length line ("`") closes the data before "end".
    return salida + "`\r\nend\r\n";
}

} // namespace

class tst_ServidorSMTP : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mensajePlanoConHeloYUuencode();
    void mensajeMimeDecodificado();
    void destinatarioRechazado();
    void starttlsObligatorioYAutenticacionAnotada();
};

// HELO (not only EHLO) is taken; a uuencoded block in the body is decoded
// to its bytes, the one that begins with "." included (the server undoes
// the dot-stuffing).
void tst_ServidorSMTP::mensajePlanoConHeloYUuencode()
{
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    Dialogo d;
    QVERIFY(d.Conectar(servidor.Puerto()));
    QVERIFY(d.Respuesta().startsWith("220"));
    QVERIFY(d.Decir("HELO equipo").startsWith("250"));
    QVERIFY(d.Decir("MAIL FROM:<envios@prueba.mx>").startsWith("250"));
    QVERIFY(d.Decir("RCPT TO:<cliente@prueba.mx>").startsWith("250"));
    QVERIFY(d.Decir("DATA").startsWith("354"));
    // 59 bytes: a full line of 45 and a tail of 14, whose length character
    // is ".".
    QByteArray datos;
    // The values i*7 wrap when cast to char, so the data includes bytes above 127.
    for (int i = 0; i < 59; ++i)
        datos += static_cast<char>(i * 7);
    QByteArray cuerpo = "Subject: Prueba\r\n\r\nHola\r\n" + Uuencode("A1.XML", datos);
    // Dot-stuffing: every line that starts with "." gets a second dot; here that is the tail line,
    // whose length character 14+32 is ".".
    cuerpo.replace("\r\n.", "\r\n..");
    // The body already ends in CRLF, so "." plus the CRLF added by Decir forms the end-of-data
    // line.
    QVERIFY(d.Decir(cuerpo + ".").startsWith("250"));
    QVERIFY(d.Decir("QUIT").startsWith("221"));

    // Verbs are recorded in the order received, with HELO kept as sent.
    QCOMPARE(servidor.Verbos(), QStringList({u"HELO"_s, u"MAIL"_s, u"RCPT"_s, u"DATA"_s, u"QUIT"_s}));
    const auto mensajes = servidor.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes.at(0).remitente, u"envios@prueba.mx"_s);
    QCOMPARE(mensajes.at(0).destinatarios, QStringList{u"cliente@prueba.mx"_s});
    QCOMPARE(mensajes.at(0).asunto, u"Prueba"_s);
    QCOMPARE(mensajes.at(0).adjuntos.size(), 1);
    QCOMPARE(mensajes.at(0).adjuntos.at(0).nombre, u"A1.XML"_s);
    QCOMPARE(mensajes.at(0).adjuntos.at(0).origen, u"uu"_s);
    QCOMPARE(mensajes.at(0).adjuntos.at(0).sha256.toLatin1(), Sha256(datos));
    // STARTTLS was never issued, so the message is marked as received in the clear.
    QVERIFY(!mensajes.at(0).tls);
}

// A MIME message: the subject's encoded words and the base64 parts come
// back decoded, with the parts' names in their order.
void tst_ServidorSMTP::mensajeMimeDecodificado()
{
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    Dialogo d;
    QVERIFY(d.Conectar(servidor.Puerto()));
    QVERIFY(d.Respuesta().startsWith("220"));
    QVERIFY(d.Decir("EHLO equipo").startsWith("250"));
    QVERIFY(d.Decir("MAIL FROM:<envios@prueba.mx>").startsWith("250"));
    QVERIFY(d.Decir("RCPT TO:<a@prueba.mx>").startsWith("250"));
    QVERIFY(d.Decir("RCPT TO:<b@prueba.mx>").startsWith("250"));
    QVERIFY(d.Decir("DATA").startsWith("354"));
    // Non-ASCII bytes, which is why the parts travel in base64 and are compared by digest.
    const QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    const QByteArray xml = "<?xml version=\"1.0\"?><a>\xc3\xb1</a>";
    // The subject is an RFC 2047 encoded word: UTF-8 bytes in base64 between "=?UTF-8?B?" and
    // "?=".
    const QByteArray mensaje = "Subject: =?UTF-8?B?" + QByteArray("Envío ñ").toBase64() +
                               "?=\r\n"
                               "MIME-Version: 1.0\r\n"
                               "Content-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n"
                               "--XX\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                               "Content-Transfer-Encoding: quoted-printable\r\n\r\nCuerpo=20\r\n"
                               "--XX\r\nContent-Type: application/pdf\r\n"
                               "Content-Disposition: attachment; filename=\"A15.pdf\"\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\n" +
                               pdf.toBase64() +
                               "\r\n--XX\r\nContent-Type: application/xml\r\n"
                               "Content-Disposition: attachment; filename=\"A15.xml\"\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\n" +
                               xml.toBase64() + "\r\n--XX--\r\n.";
    QVERIFY(d.Decir(mensaje).startsWith("250"));

    const auto mensajes = servidor.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    const ServidorSMTP::MensajeRecibido &m = mensajes.at(0);
    QCOMPARE(m.destinatarios, QStringList({u"a@prueba.mx"_s, u"b@prueba.mx"_s}));
    QCOMPARE(m.asunto, u"Envío ñ"_s);
    // The raw header is kept alongside the decoded subject.
    QVERIFY(m.asuntoCrudo.startsWith(u"=?UTF-8?B?"_s));
    QCOMPARE(m.cuerpo, u"Cuerpo "_s);
    QCOMPARE(m.adjuntos.size(), 2);
    QCOMPARE(m.adjuntos.at(0).nombre, u"A15.pdf"_s);
    QCOMPARE(m.adjuntos.at(0).sha256.toLatin1(), Sha256(pdf));
    QCOMPARE(m.adjuntos.at(0).codificacion, u"base64"_s);
    QCOMPARE(m.adjuntos.at(1).nombre, u"A15.xml"_s);
    QCOMPARE(m.adjuntos.at(1).sha256.toLatin1(), Sha256(xml));
    QCOMPARE(m.adjuntos.at(1).tipo, u"application/xml"_s);
}

void tst_ServidorSMTP::destinatarioRechazado()
{
    // The server is configured to refuse every RCPT.
    ServidorSMTP servidor({.rechazarDestinatarios = true});
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    Dialogo d;
    QVERIFY(d.Conectar(servidor.Puerto()));
    QVERIFY(d.Respuesta().startsWith("220"));
    QVERIFY(d.Decir("HELO equipo").startsWith("250"));
    QVERIFY(d.Decir("MAIL FROM:<envios@prueba.mx>").startsWith("250"));
    QVERIFY(d.Decir("RCPT TO:<a@prueba.mx>").startsWith("550 "));
    // With no accepted recipient, DATA must fail; only the 5xx class is checked.
    QVERIFY(d.Decir("DATA").startsWith("5"));
    QVERIFY(servidor.Mensajes().isEmpty());
}

// Before STARTTLS only EHLO, NOOP, STARTTLS and QUIT are answered; after
// it, a login with the right password and one with a wrong one are both
// noted with the TLS state, and the certificate is trusted through the
// fixture's authority only.
void tst_ServidorSMTP::starttlsObligatorioYAutenticacionAnotada()
{
    ServidorSMTP servidor({.tls = ServidorSMTP::Tls::StartTlsObligatorio,
                           .autenticacion = ServidorSMTP::Autenticacion::Obligatoria});
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    Dialogo d;
    QVERIFY(d.Conectar(servidor.Puerto()));
    QVERIFY(d.Respuesta().startsWith("220"));
    const QByteArray ehlo = d.Decir("EHLO equipo");
    QVERIFY(ehlo.contains("STARTTLS"));
    // AUTH is not offered until the session is encrypted.
    QVERIFY(!ehlo.contains("AUTH"));
    // Mail commands before STARTTLS get 530, yet they are still recorded as verbs, as the list
    // below shows.
    QVERIFY(d.Decir("MAIL FROM:<a@b.mx>").startsWith("530"));
    QVERIFY(d.Decir("STARTTLS").startsWith("220"));
    QVERIFY2(d.Cifrar(), qPrintable(d.ErrorSocket()));
    QVERIFY(d.Decir("EHLO equipo").contains("AUTH LOGIN PLAIN"));
    // AUTH PLAIN is NUL, user, NUL, password, with explicit lengths because of the embedded NULs:
    // 1+16+1+4 = 22 bytes here, and 1+16+1+17 = 35 for the right password.
    const QByteArray mala = QByteArray("\0envios@prueba.mx\0otra", 22).toBase64();
    QVERIFY(d.Decir("AUTH PLAIN " + mala).startsWith("535"));
    const QByteArray buena = QByteArray("\0envios@prueba.mx\0Clave de prueba 1", 35).toBase64();
    QVERIFY(d.Decir("AUTH PLAIN " + buena).startsWith("235"));

    const auto comandos = servidor.Comandos();
    QCOMPARE(servidor.Verbos(),
             QStringList({u"EHLO"_s, u"MAIL"_s, u"STARTTLS"_s, u"EHLO"_s, u"AUTH"_s, u"AUTH"_s}));
    // Commands are read by the same positions as the verbs: index 0 is the first EHLO (clear),
    // index 3 the EHLO after the handshake, and index 4 the first AUTH.
    QVERIFY(!comandos.at(0).tls);
    QVERIFY(comandos.at(3).tls);
    QCOMPARE(comandos.at(4).mecanismo, u"PLAIN"_s);
    const auto intentos = servidor.Autenticaciones();
    QCOMPARE(intentos.size(), 2);
    // The wrong password is recorded as a failed attempt, not dropped.
    QVERIFY(!intentos.at(0).exito);
    QVERIFY(intentos.at(1).exito);
    QVERIFY(intentos.at(1).tls);
    QCOMPARE(intentos.at(1).usuario, u"envios@prueba.mx"_s);
}

KANTELO_PRUEBA(tst_ServidorSMTP)
#include "tst_ServidorSMTP.moc"
