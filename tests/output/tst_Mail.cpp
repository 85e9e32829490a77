/*
 * Tests the socket mail window: the fields it loads from its public members, and a full SMTP
 * dialogue with a local test server. Other cases cover refusal, unreachable or silent hosts, and
 * closing without ending the program. Each test fills a window with NuevaVentana and keeps it in a
 * QPointer. The wait setting and a message recorder are set up in init, and cleanup undoes them.
 * Activating the window is what starts a send, so the tests drive sending with Activar instead of
 * a button.
 */
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "ServidorSMTP.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Mail.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A window filled as a caller would fill it, pointed at servidor:puerto.
Mail *NuevaVentana(const QString &servidor, quint16 puerto)
{
    // The caller owns the window; tests store it in m_ventana so cleanup deletes it if it is still
    // open.
    auto *ventana = new Mail;
    ventana->VServer = servidor;
    ventana->VFrom = u"ventas@empresa.mx"_s;
    ventana->VAddress = u"cliente@ejemplo.mx"_s;
    ventana->VSubject = u"Factura A15"_s;
    ventana->VMensaje = u"Gracias por su compra"_s;
    ventana->Puerto = puerto;
    return ventana;
}

QString Sha256(const QByteArray &datos)
{
    // Attachments are compared by hex SHA-256, so a single changed byte fails the test.
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
}

void Activar(Mail *ventana)
{
    ventana->show();
    ventana->activateWindow();
    // Waiting for activation matters because the window starts sending when it becomes active.
    QVERIFY(QTest::qWaitForWindowActive(ventana));
}

} // namespace

// The socket mail window: what it loads, its dialogue with a real server,
// what a refusal or a socket failure shows, and that closing it leaves the
// program running.
class tst_Mail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void carga();
    void falloDeSocket_data();
    void falloDeSocket();
    void cerrarNoTerminaElPrograma();
    void eliminarAdjunto();
    void entregado_data();
    void entregado();
    void rechazoDelDestinatario();

private:
    // Records every message box shown, so tests can count and read them without a user.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // A QPointer turns null when the window deletes itself, which is how the tests see the window
    // close.
    QPointer<Mail> m_ventana;
};

void tst_Mail::init()
{
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // A short wait keeps the silent-server case from stalling the test run.
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.3);
}

void tst_Mail::cleanup()
{
    // Deleting a null QPointer does nothing, so a window that already closed is safe here.
    delete m_ventana;
    m_mensajes.reset();
    Ajustes::Almacen().remove(u"Servicios"_s);
    // A busy cursor left on after a send or a failure would show here.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Mail::carga()
{
    m_ventana = NuevaVentana(u"nohay.invalid"_s, 25);
    m_ventana->VArchivoPDF = u"/docs/A15.pdf"_s;
    // Before show the labels keep their initial texts; the fields are loaded only once the window
    // is shown.
    QCOMPARE(m_ventana->Archivo->text(), u"Ninguno..."_s);
    QCOMPARE(m_ventana->Estado->text(), u"Cerrado"_s);
    QCOMPARE(m_ventana->windowTitle(), u"Enviar Mails"_s);
    m_ventana->show();
    QCOMPARE(m_ventana->Servidor->text(), u"nohay.invalid"_s);
    QCOMPARE(m_ventana->MiMail->text(), u"ventas@empresa.mx"_s);
    QCOMPARE(m_ventana->ParaMail->text(), u"cliente@ejemplo.mx"_s);
    QCOMPARE(m_ventana->Titulo->text(), u"Factura A15"_s);
    QCOMPARE(m_ventana->Mensaje->toPlainText(), u"Gracias por su compra"_s);
    QCOMPARE(m_ventana->Nombre->text(), QString());
    QCOMPARE(m_ventana->CCMail->text(), QString());
    // Emptied, so the files go with the message.
    QCOMPARE(m_ventana->Archivo->text(), QString());
    QVERIFY(!m_ventana->Enviar->isVisible());
    QVERIFY(!m_ventana->Cerrar->isVisible());
    QCOMPARE(m_ventana->Servidor->toolTip(), u"Aqui va un servidor que permita enviar mails"_s);
}

void tst_Mail::falloDeSocket_data()
{
    QTest::addColumn<QString>("servidor");
    // Port 0 makes the test open its own listener and use the port it gets.
    QTest::addColumn<int>("puerto"); // 0: a listener that never answers
    QTest::addColumn<QString>("visto");

    QTest::newRow("servidor que no existe") << u"nohay.invalid"_s << 25 << u"Error | No existe el Servidor"_s;
    QTest::newRow("servidor que calla") << u"127.0.0.1"_s << 0 << u"Error | Tiempo agotado para conexion"_s;
    // The third row uses a port with no listener, expecting a refused connection reported with no
    // icon.
    QTest::newRow("puerto cerrado") << u"127.0.0.1"_s << int(ServidorFalso::PuertoCerrado())
                                    << u"Kantelo | 0 - Connection refused"_s;
}

void tst_Mail::falloDeSocket()
{
    QFETCH(QString, servidor);
    QFETCH(int, puerto);
    QFETCH(QString, visto);

    QTcpServer mudo;
    QList<QTcpSocket *> atendidos;
    if (puerto == 0) {
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        puerto = mudo.serverPort();
        // Accepted sockets are kept and never written to, so the window waits for a greeting that
        // never comes and times out.
        connect(&mudo, &QTcpServer::newConnection, this, [&] { atendidos << mudo.nextPendingConnection(); });
    }
    m_ventana = NuevaVentana(servidor, static_cast<quint16>(puerto));
    Activar(m_ventana);
    QTRY_COMPARE(m_mensajes->mensajes().size(), 1);
    const Mensajes::Icono icono =
        visto.startsWith(u"Error"_s) ? Mensajes::Icono::Exclamacion : Mensajes::Icono::Ninguno;
    QCOMPARE(Vistos(*m_mensajes, icono), QStringList{visto});
    QVERIFY(m_ventana && m_ventana->isVisible());
    QCOMPARE(m_ventana->Sock1->state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(m_ventana->Estado->text(), u"Error"_s);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Getting the focus back, as after its own message box, sends nothing
    // again.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otra));
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    // The wait gives a resend time to happen; the count must still be one message.
    QTest::qWait(400);
    QCOMPARE(m_mensajes->mensajes().size(), 1);
}

void tst_Mail::cerrarNoTerminaElPrograma()
{
    bool terminado = false;
    // Replaces the program-ending hook with a flag, so a call to it is recorded instead of ending
    // the test run.
    ModEstandar::AlTerminar = [&] { terminado = true; };
    m_ventana = NuevaVentana(u"nohay.invalid"_s, 25);
    m_ventana->show();
    m_ventana->Cerrar->click();
    QTRY_VERIFY(!m_ventana);
    QVERIFY(!terminado);
    // Clears the hook so later tests do not call into this test's captured local.
    ModEstandar::AlTerminar = nullptr;
}

void tst_Mail::eliminarAdjunto()
{
    m_ventana = NuevaVentana(u"nohay.invalid"_s, 25);
    // Enables the button and sets a name by hand, so the test does not depend on a real
    // attachment.
    m_ventana->Eliminar->setEnabled(true);
    m_ventana->Archivo->setText(u"A15.pdf"_s);
    m_ventana->Eliminar->click();
    QCOMPARE(m_ventana->Archivo->text(), u"Ninguno..."_s);
    QVERIFY(!m_ventana->Eliminar->isEnabled());
}

void tst_Mail::entregado_data()
{
    QTest::addColumn<QString>("copia");
    QTest::addColumn<QStringList>("destinatarios");
    QTest::addColumn<QStringList>("verbos");

    const QStringList sinCopia = {u"HELO"_s, u"RSET"_s, u"MAIL"_s, u"RCPT"_s, u"DATA"_s, u"QUIT"_s};
    QTest::newRow("sin copia") << QString() << QStringList{u"cliente@ejemplo.mx"_s} << sinCopia;
    // A copy field holding only "-" is treated as no copy: one RCPT and one recipient.
    QTest::newRow("copia -") << u"-"_s << QStringList{u"cliente@ejemplo.mx"_s} << sinCopia;
    QTest::newRow("con copia") << u"conta@empresa.mx"_s
                               << QStringList{u"cliente@ejemplo.mx"_s, u"conta@empresa.mx"_s}
                               << QStringList{u"HELO"_s, u"RSET"_s, u"MAIL"_s, u"RCPT"_s,
                                              u"RCPT"_s, u"DATA"_s, u"QUIT"_s};
}

// The whole dialogue on a real server: the files arrive whole, the PDF's
// last line of 14 bytes (whose length character is ".") included.
void tst_Mail::entregado()
{
    QFETCH(QString, copia);
    QFETCH(QStringList, destinatarios);
    QFETCH(QStringList, verbos);

    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    QByteArray pdf = "%PDF-1.4\n";
    // Fills with wrapping bytes up to 45 * 7 + 14 = 329 bytes: seven full 45-byte lines and a last
    // line of 14.
    for (int i = 0; pdf.size() < 45 * 7 + 14; ++i)
        pdf += static_cast<char>(i * 37);
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<cfdi:Comprobante Folio=\"15\"/>\n";
    m_ventana = NuevaVentana(ServidorSMTP::Servidor(), servidor.Puerto());
    m_ventana->VArchivoPDF = carpeta.filePath(u"A15.PDF"_s);
    m_ventana->VArchivoXML = carpeta.filePath(u"A15.xml"_s);
    for (const auto &[ruta, datos] :
         {std::pair{m_ventana->VArchivoPDF, pdf}, std::pair{m_ventana->VArchivoXML, xml}}) {
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(datos);
    }
    m_ventana->Nombre->setText(u"Ventas"_s);
    // The copy address, when given, must be the second recipient, right after the To address.
    m_ventana->CCMail->setText(copia);
    Activar(m_ventana);
    // On success the window closes itself; the long timeout covers the whole dialogue with the
    // server.
    QTRY_VERIFY_WITH_TIMEOUT(!m_ventana, 10000);

    // A successful send must show no message box at all.
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(servidor.Verbos(), verbos);
    QCOMPARE(servidor.Mensajes().size(), 1);
    const ServidorSMTP::MensajeRecibido recibido = servidor.Mensajes().constFirst();
    QCOMPARE(recibido.remitente, u"ventas@empresa.mx"_s);
    QCOMPARE(recibido.destinatarios, destinatarios);
    QCOMPARE(recibido.asunto, u"Factura A15"_s);
    QCOMPARE(recibido.de, u"Ventas <ventas@empresa.mx>"_s);
    QVERIFY2(recibido.cuerpo.startsWith(u"Gracias por su compra\n"_s), qPrintable(recibido.cuerpo));
    QCOMPARE(recibido.adjuntos.size(), 2);
    QCOMPARE(recibido.adjuntos.at(0).nombre, u"A15.PDF"_s);
    QCOMPARE(recibido.adjuntos.at(0).sha256, Sha256(pdf));
    QCOMPARE(recibido.adjuntos.at(1).nombre, u"A15.xml"_s);
    QCOMPARE(recibido.adjuntos.at(1).sha256, Sha256(xml));
    // Encoded in memory: nothing is left in the current folder.
    QVERIFY(!QFile::exists(u"Temporal.uue"_s));
}

// A refused recipient ends the dialogue before DATA, with the server's
// line shown and the window left open.
void tst_Mail::rechazoDelDestinatario()
{
    // The server option makes every RCPT be refused with the 550 line checked below.
    ServidorSMTP servidor({.rechazarDestinatarios = true});
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    m_ventana = NuevaVentana(ServidorSMTP::Servidor(), servidor.Puerto());
    Activar(m_ventana);
    QTRY_COMPARE_WITH_TIMEOUT(m_mensajes->mensajes().size(), 1, 10000);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Critico),
             QStringList{u"Error | 550 5.1.1 Relay not permitted"_s});
    QVERIFY(m_ventana && m_ventana->isVisible());
    QCOMPARE(m_ventana->Sock1->state(), QAbstractSocket::UnconnectedState);
    // The server's reply is also kept in the window's log of received lines.
    QVERIFY(m_ventana->Recibidos->toPlainText().contains(u"550 5.1.1 Relay not permitted"_s));
    // The verbs stop at RCPT, so no DATA was sent and, as checked next, no message was stored.
    QTRY_COMPARE(servidor.Verbos(), (QStringList{u"HELO"_s, u"RSET"_s, u"MAIL"_s, u"RCPT"_s}));
    QVERIFY(servidor.Mensajes().isEmpty());
}

KANTELO_PRUEBA(tst_Mail)
#include "tst_Mail.moc"
