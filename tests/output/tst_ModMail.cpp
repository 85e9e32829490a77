/*
 * Tests the socket mail window's pieces with no socket. BloqueUuencode encodes attached files,
 * TomarRespuesta cuts complete replies from buffered bytes, and Mensaje builds the header and
 * body. Conversacion is a state machine that answers each reply with the next command. Dialogo
 * feeds it replies in order and records what it sends, so whole SMTP dialogues and their failures
 * can be compared as lists. AvisoDeRechazo turns a failure text into the warning shown.
 */
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "output/ModMail.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using ModMail::Conversacion;

namespace {

ModMail::Respuesta Respuesta(const QByteArray &texto)
{
    // TomarRespuesta consumes from a buffer, so the text is copied; callers pass a line-terminated
    // reply so the result exists before it is dereferenced.
    QByteArray pendiente = texto;
    return *ModMail::TomarRespuesta(pendiente);
}

// What the dialogue sends, reply after reply, until it ends or fails.
QList<QByteArray> Dialogo(Conversacion &conversacion, const QList<QByteArray> &respuestas,
                          QString *fallo = nullptr)
{
    QList<QByteArray> enviados;
    for (const QByteArray &respuesta : respuestas) {
        const Conversacion::Accion accion = conversacion.Recibir(Respuesta(respuesta));
        if (accion.fallo && fallo)
            *fallo = accion.textoFallo;
        if (!accion.enviar.isEmpty())
            enviados << (accion.enviar.size() > 40 ? QByteArray("<mensaje>") : accion.enviar.trimmed());
        // Replies after a failure or the end are never fed, which codigoInesperado relies on.
        if (accion.fallo || accion.terminar)
            break;
    }
    return enviados;
}

// One reply per step: greeting, HELO, RSET, MAIL, RCPT, copy RCPT, DATA (354), message accepted,
// QUIT (221). Index 5 answers the copy's RCPT and is removed when there is no copy.
const QList<QByteArray> RespuestasBuenas = {
    "220 listo\r\n", "250-hola\r\n250 HELP\r\n", "250 OK\r\n", "250 OK\r\n",   "250 OK\r\n",
    "250 OK\r\n",    "354 adelante\r\n",         "250 OK\r\n", "221 adios\r\n"};

ModMail::Carta Carta(const QString &copia)
{
    ModMail::Carta carta;
    carta.para = u"cliente@ejemplo.mx"_s;
    carta.copia = copia;
    carta.nombre = u"Ventas"_s;
    carta.de = u"ventas@empresa.mx"_s;
    carta.asunto = u"Factura A15"_s;
    carta.mensaje = u"Gracias"_s;
    return carta;
}

} // namespace

// The socket mail window's dialogue without a socket: the uuencoded files,
// the message with its dot-stuffing, the replies cut from what arrives and
// the steps each reply code allows.
class tst_ModMail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uuencode_data();
    void uuencode();
    void respuestas();
    void dialogoCompleto_data();
    void dialogoCompleto();
    void codigoInesperado_data();
    void codigoInesperado();
    void heloConElEquipo();
    void mensaje();
    void puntosDuplicados();
};

void tst_ModMail::uuencode_data()
{
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QList<QByteArray>>("lineas");

    // Empty data gives no lines between "begin" and the closing "`" and "end".
    QTest::newRow("vacío") << QByteArray() << QList<QByteArray>{};
    // The classic vector: "Cat" is "#0V%T".
    QTest::newRow("tres bytes") << QByteArray("Cat") << QList<QByteArray>{"#0V%T"};
    // 45 bytes fill one line exactly, with length character "M".
    QTest::newRow("45 bytes, una línea M")
        << QByteArray(45, 'a') << QList<QByteArray>{"M" + QByteArray("86%A").repeated(15)};
    // The 46th byte starts a line of length 1, padded to four characters.
    QTest::newRow("46 bytes, una línea !")
        << QByteArray(46, 'a') << QList<QByteArray>{"M" + QByteArray("86%A").repeated(15), "!80  "};
    QTest::newRow("ceros y 0xFF") << QByteArray("\x00\xff\x00", 3) << QList<QByteArray>{"# /\\ "};
}

void tst_ModMail::uuencode()
{
    QFETCH(QByteArray, datos);
    QFETCH(QList<QByteArray>, lineas);

    // The name, non-ASCII included, goes into the begin line as UTF-8 with mode 644.
    const QList<QByteArray> bloque = ModMail::BloqueUuencode(u"Ñandú A15.pdf"_s, datos);
    QCOMPARE(bloque.constFirst(), u"begin 644 Ñandú A15.pdf"_s.toUtf8());
    QCOMPARE(bloque.mid(bloque.size() - 2), (QList<QByteArray>{"`", "end"}));
    // Only the data lines between the begin line and the last two are compared with the row.
    QCOMPARE(bloque.mid(1, bloque.size() - 3), lineas);
}

void tst_ModMail::respuestas()
{
    QByteArray pendiente = "250-servidor\r\n250-SIZE 100";
    // A "250-" continuation is not a finished reply, so nothing is taken until a "250 " line
    // arrives.
    QVERIFY(!ModMail::TomarRespuesta(pendiente));
    pendiente += "\r\n250 HELP\r\n354 ade";
    const auto larga = ModMail::TomarRespuesta(pendiente);
    QVERIFY(larga);
    QCOMPARE(larga->codigo, 250);
    QCOMPARE(larga->lineas, (QList<QByteArray>{"250-servidor", "250-SIZE 100", "250 HELP"}));
    // The unfinished "354 ade" stays pending for the next read.
    QCOMPARE(pendiente, QByteArray("354 ade"));
    QVERIFY(!ModMail::TomarRespuesta(pendiente));

    // A bare "\n" ends "354 adelante", and "221" with no text is still a full reply.
    pendiente += "lante\n221\r\nbasura\r\n";
    QCOMPARE(ModMail::TomarRespuesta(pendiente)->codigo, 354);
    QCOMPARE(ModMail::TomarRespuesta(pendiente)->codigo, 221);
    const auto sinCodigo = ModMail::TomarRespuesta(pendiente);
    // A line with no numeric code gives code 0, keeps its text, and is still taken, which empties
    // the buffer.
    QCOMPARE(sinCodigo->codigo, 0);
    QCOMPARE(sinCodigo->Texto(), u"basura"_s);
    QVERIFY(pendiente.isEmpty());
}

void tst_ModMail::dialogoCompleto_data()
{
    QTest::addColumn<QString>("copia");
    QTest::addColumn<QList<QByteArray>>("enviados");

    const QList<QByteArray> inicio = {"HELO Ventas", "RSET", "MAIL FROM: <ventas@empresa.mx>",
                                      "RCPT TO: <cliente@ejemplo.mx>"};
    const QList<QByteArray> fin = {"DATA", "<mensaje>", "QUIT"};
    QTest::newRow("sin copia") << QString() << inicio + fin;
    // "-" and a blank copy count as no copy, so no second RCPT is sent.
    QTest::newRow("copia -") << u"-"_s << inicio + fin;
    QTest::newRow("copia en blanco") << u"  "_s << inicio + fin;
    QTest::newRow("copia") << u"conta@empresa.mx"_s
                           << inicio + QList<QByteArray>{"RCPT TO: <conta@empresa.mx>"} + fin;
}

void tst_ModMail::dialogoCompleto()
{
    QFETCH(QString, copia);
    QFETCH(QList<QByteArray>, enviados);

    Conversacion conversacion(u"Ventas"_s, Carta(copia));
    QList<QByteArray> respuestas = RespuestasBuenas;
    if (!ModMail::HayCopia(copia))
        respuestas.removeAt(5);
    QCOMPARE(Dialogo(conversacion, respuestas), enviados);
    QCOMPARE(conversacion.PasoActual(), Conversacion::Paso::Terminada);
    // Nothing more goes out after the goodbye.
    QVERIFY(conversacion.Recibir(Respuesta("250 OK\r\n")).enviar.isEmpty());
}

void tst_ModMail::codigoInesperado_data()
{
    // The paso good replies before the bad one each send exactly one command, so paso commands go
    // out. For example, "QUIT 250" sends HELO through QUIT, 8 in all.
    QTest::addColumn<int>("paso"); // the reply, counted from the greeting, that fails
    QTest::addColumn<QByteArray>("respuesta");
    QTest::addColumn<QString>("texto");

    QTest::newRow("saludo 554") << 0 << QByteArray("554 no atiendo\r\n") << u"554 no atiendo"_s;
    // A failure reports the reply lines joined by CRLF.
    QTest::newRow("HELO 501") << 1 << QByteArray("501-falta\r\n501 nombre\r\n")
                              << u"501-falta\r\n501 nombre"_s;
    QTest::newRow("RSET 502") << 2 << QByteArray("502 no\r\n") << u"502 no"_s;
    QTest::newRow("MAIL 553") << 3 << QByteArray("553 remitente\r\n") << u"553 remitente"_s;
    // A 550 mentioning relay is replaced by its own notice instead of the server's text.
    QTest::newRow("RCPT 550 Relay") << 4 << QByteArray("550 Relay not permitted\r\n")
                                    << u"Ese Servidor no permite enviar mails sin cuenta"_s;
    QTest::newRow("copia 550") << 5 << QByteArray("550 buzón inexistente\r\n") << u"550 buzón inexistente"_s;
    // DATA must be answered with 354, so even a 250 fails there.
    QTest::newRow("DATA 250 en vez de 354") << 6 << QByteArray("250 OK\r\n") << u"250 OK"_s;
    QTest::newRow("mensaje 552") << 7 << QByteArray("552 muy grande\r\n") << u"552 muy grande"_s;
    QTest::newRow("QUIT 250") << 8 << QByteArray("250 OK\r\n") << u"250 OK"_s;
}

void tst_ModMail::codigoInesperado()
{
    QFETCH(int, paso);
    QFETCH(QByteArray, respuesta);
    QFETCH(QString, texto);

    Conversacion conversacion(u"Ventas"_s, Carta(u"conta@empresa.mx"_s));
    QList<QByteArray> respuestas = RespuestasBuenas.mid(0, paso);
    // The extra "250 OK" is never fed, because Dialogo stops at the failure.
    respuestas << respuesta << "250 OK\r\n";
    QString fallo;
    const QList<QByteArray> enviados = Dialogo(conversacion, respuestas, &fallo);
    QCOMPARE(enviados.size(), paso);
    QCOMPARE(fallo, texto);
    QCOMPARE(conversacion.PasoActual(), Conversacion::Paso::Fallida);
    QVERIFY(conversacion.Recibir(Respuesta("250 OK\r\n")).enviar.isEmpty());
    QCOMPARE(ModMail::AvisoDeRechazo(fallo).titulo, u"Error"_s);
    QCOMPARE(ModMail::AvisoDeRechazo(fallo).icono, Mensajes::Icono::Critico);
}

void tst_ModMail::heloConElEquipo()
{
    const QString antes = ModEstandar::NombreEquipo;
    ModEstandar::NombreEquipo = u"CAJA-2"_s;
    // A blank sender name makes HELO use the machine name.
    Conversacion conversacion(u"  "_s, Carta({}));
    // The name is restored before the greeting arrives, so the HELO shows it was read when the
    // conversation was built.
    ModEstandar::NombreEquipo = antes;
    QCOMPARE(conversacion.Recibir(Respuesta("220 listo\r\n")).enviar, QByteArray("HELO CAJA-2\r\n"));
}

void tst_ModMail::mensaje()
{
    ModMail::Carta carta = Carta(u"conta@empresa.mx"_s);
    // CR and LF are removed from the subject, so "Bcc:" cannot start a header line of its own.
    carta.asunto = u"Factura\r\nBcc: otro@x.mx"_s;
    // Bare "\n" in the body becomes CRLF, and the message ends with a blank line and ".".
    carta.mensaje = u"Hola\nadjunto la factura\r\n"_s;
    QCOMPARE(ModMail::Mensaje(carta), QByteArray("To: cliente@ejemplo.mx\r\n"
                                                 "CC: conta@empresa.mx\r\n"
                                                 "From: Ventas <ventas@empresa.mx>\r\n"
                                                 "Subject: FacturaBcc: otro@x.mx\r\n"
                                                 "\r\n"
                                                 "Hola\r\n"
                                                 "adjunto la factura\r\n"
                                                 "\r\n"
                                                 ".\r\n"));
    carta.copia = u"-"_s;
    // A copy of "-" leaves out the CC header.
    QVERIFY(!ModMail::Mensaje(carta).contains("CC:"));
}

// A line that begins with "." goes with a second one, or the server would
// drop it: body lines and a 14-byte last line of a file, whose length
// character is ".".
void tst_ModMail::puntosDuplicados()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    QFile archivo(carpeta.filePath(u"A15.xml"_s));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    // 45 + 14 = 59 bytes: one full line plus a 14-byte line.
    const QByteArray datos = QByteArray(45, 'x') + "catorce bytes!";
    archivo.write(datos);
    archivo.close();

    ModMail::Carta carta = Carta({});
    carta.mensaje = u".\n..dos\nfin."_s;
    // A missing file still gets a begin line with an empty block.
    carta.adjuntos = {archivo.fileName(), carpeta.filePath(u"no-existe.pdf"_s)};
    // lines.mid(4) skips To, From, Subject and the blank line, since there is no copy; the empty
    // last element comes from splitting after the final "\n".
    const QList<QByteArray> lineas = ModMail::Mensaje(carta).split('\n');
    // at(2) is the second data line: at(0) is the begin line and at(1) the full one.
    const QByteArray ultima = ModMail::BloqueUuencode(u"A15.xml"_s, datos).at(2);
    QVERIFY(ultima.startsWith('.'));
    QCOMPARE(lineas.mid(4), (QList<QByteArray>{"..\r", "...dos\r", "fin.\r", "begin 644 A15.xml\r",
                                               ModMail::BloqueUuencode(u"A15.xml"_s, datos).at(1) + "\r",
                                               "." + ultima + "\r", "`\r", "end\r",
                                               "begin 644 no-existe.pdf\r", "`\r", "end\r", ".\r", ""}));
}

KANTELO_PRUEBA(tst_ModMail)
#include "tst_ModMail.moc"
