/*
 * Checks two parts of ComponenteMail: how Ajustes turns a Variables record into the ordered list
 * of values the mail window takes, and how MensajeFallo puts a sender's English failure text into
 * Spanish. Every settings test starts from the one fully filled record that Completas builds and
 * changes a single field, so any difference from the expected values comes from that field's
 * mapping. ajustesEnOrden fixes the whole list position by position. The other tests read single
 * values by key through Valor, Texto, ListaAdjuntos and NumeroPuerto.
 */
#include "Pruebas.h"

#include "output/ComponenteMail.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ComponenteMail;

namespace {

// The baseline record has every field set and authentication on, so a test can change one field
// and still know what every other value should be.
Variables Completas()
{
    Variables v;
    v.VServer = u"smtp.empresa.mx"_s;
    v.VPort = u"587"_s;
    v.VFrom = u"ventas@empresa.mx"_s;
    v.VAddress = u"cliente@ejemplo.mx"_s;
    v.VSubject = u"Factura A15"_s;
    v.VMensaje = u"Gracias"_s;
    v.VUsuarioCorreo = u"ventas"_s;
    v.VPasswordCorreo = u"secreta"_s;
    // Authentication is an int, not a bool: sinAutenticacion shows that 0 reads as off and -1
    // reads as on.
    v.VAuthentication = 1;
    v.VArchivoPDF = u"/docs/A15.pdf"_s;
    v.VArchivoXML = u"/docs/A15.xml"_s;
    return v;
}

} // namespace

// The mail-component window's settings, in the order it gives them, and the
// Spanish of the sender's failure texts.
class tst_ComponenteMail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ajustesEnOrden();
    void sinAutenticacion();
    void adjuntos();
    void puerto_data();
    void puerto();
    void textoEspanol_data();
    void textoEspanol();
};

void tst_ComponenteMail::ajustesEnOrden()
{
    const Ajustes ajustes(Completas());
    // The size is checked first, so a list that is too short or too long fails with a size
    // mismatch rather than at some element. The literal below has 22 entries, so CuantosAjustes
    // must be 22 for both checks to pass.
    QCOMPARE(ajustes.Valores().size(), CuantosAjustes);
    // The order matters. The server is at index 3, the sender at 4, the recipient at 6, then the
    // subject and the message. The attachments at 9 are the PDF and the XML joined by ';'. The
    // authentication flag at 15 is followed by the user and the password. The port comes last as
    // the number 587, not the text "587". The other entries are fixed values that no field of
    // Variables changes here.
    QCOMPARE(ajustes.Valores(), (QVariantList{0,
                                              1,
                                              u";"_s,
                                              u"smtp.empresa.mx"_s,
                                              u"ventas@empresa.mx"_s,
                                              QString(),
                                              u"cliente@ejemplo.mx"_s,
                                              u"Factura A15"_s,
                                              u"Gracias"_s,
                                              u"/docs/A15.pdf;/docs/A15.xml"_s,
                                              false,
                                              QString(),
                                              0,
                                              0,
                                              false,
                                              true,
                                              u"ventas"_s,
                                              u"secreta"_s,
                                              false,
                                              QString(),
                                              100,
                                              587}));
}

void tst_ComponenteMail::sinAutenticacion()
{
    Variables v = Completas();
    // With authentication off, the user and the password come out empty even though Completas set
    // them, so no credentials are passed when the window does not authenticate.
    v.VAuthentication = 0;
    const Ajustes ajustes(v);
    QCOMPARE(ajustes.Valor(Autenticar), QVariant(false));
    QCOMPARE(ajustes.Valor(Usuario), QVariant(QString()));
    QCOMPARE(ajustes.Valor(Password), QVariant(QString()));
    // -1 also turns authentication on, so the flag is tested for being nonzero and not for being
    // equal to 1.
    v.VAuthentication = -1;
    QCOMPARE(Ajustes(v).Valor(Autenticar), QVariant(true));
}

void tst_ComponenteMail::adjuntos()
{
    Variables v = Completas();
    // ListaAdjuntos splits the joined attachment text back into paths, in order: the PDF first,
    // then the XML.
    QCOMPARE(Ajustes(v).ListaAdjuntos(), (QStringList{u"/docs/A15.pdf"_s, u"/docs/A15.xml"_s}));
    v.VArchivoXML.clear();
    // With no XML path the joined text keeps its trailing ';', but the list drops the empty piece
    // and leaves one path.
    QCOMPARE(Ajustes(v).Texto(Adjuntos), u"/docs/A15.pdf;"_s);
    QCOMPARE(Ajustes(v).ListaAdjuntos(), QStringList{u"/docs/A15.pdf"_s});
}

// The port text is read as a leading integer. Blanks around it are ignored, digits are taken up to
// the first letter ("25abc" gives 25), and text with no leading digits, or none at all, gives 0.
void tst_ComponenteMail::puerto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("puerto");
    QTest::newRow("587") << u"587"_s << 587;
    QTest::newRow("con blancos") << u" 465 "_s << 465;
    QTest::newRow("número y letras") << u"25abc"_s << 25;
    QTest::newRow("vacío") << QString() << 0;
    QTest::newRow("letras") << u"abc"_s << 0;
}

void tst_ComponenteMail::puerto()
{
    QFETCH(QString, texto);
    QFETCH(int, puerto);
    Variables v = Completas();
    v.VPort = texto;
    QCOMPARE(Ajustes(v).NumeroPuerto(), puerto);
    // The settings list holds the port as an int, so it compares equal to QVariant(int) and not to
    // the text.
    QCOMPARE(Ajustes(v).Valor(Puerto), QVariant(puerto));
}

// Each known English explanation maps to one fixed Spanish text. The match ignores case and
// leading or trailing whitespace, tabs included, but must otherwise be exact: a trailing '!' or an
// unknown text comes back unchanged.
void tst_ComponenteMail::textoEspanol_data()
{
    QTest::addColumn<QString>("explicacion");
    QTest::addColumn<QString>("espanol");

    QTest::newRow("servidor SMTP") << u"Invalid or Missing SMTP Host Name"_s
                                   << u"host name SMTP No valido o falta el nombre de host SMTP"_s;
    QTest::newRow("servidor POP3") << u"Invalid or Missing POP3 Host Name"_s
                                   << u"host name POP3 No valido o falta el nombre de host POP3"_s;
    QTest::newRow("puerto") << u"Invalid Remote Port"_s << u"Puerto Remoto No Valido"_s;
    QTest::newRow("receptor") << u"Missing or Invalid Recipient E-mail Address"_s
                              << u"Falta Receptor o dirección de correo electrónico no valido"_s;
    QTest::newRow("sin receptor") << u"No Recipient E-mail Address Specified"_s
                                  << u"Receptor de E-mail No especificado"_s;
    QTest::newRow("Cc") << u"Invalid Cc: Recipient E-mail Address"_s
                        << u"Inválida Cc: Dirección de correo electrónico"_s;
    QTest::newRow("Bcc") << u"Invalid Bcc: Recipient E-mail Address"_s
                         << u"Inválida Bcc: Dirección de correo electrónico"_s;
    QTest::newRow("remitente") << u"Missing or Invalid Sender E-mail Address"_s
                               << u"Del remitente falta o no válido dirección de correo electrónico"_s;
    QTest::newRow("tiempo") << u"Timeout occurred: The SMTP Host did not respond to the request"_s
                            << u"Se Agoto Tiempo de espera: The Host SMTP no ha respondido a la solicitud"_s;
    QTest::newRow("archivo") << u"The file you tried to attach does not exist"_s
                             << u"El Archivo que trata de Adjuntar No Existe"_s;
    QTest::newRow("destinatarios") << u"Too many recipients"_s << u"Hay demasiados destinatarios"_s;
    QTest::newRow("HTML") << u"Sending HTML requires MIME encoding"_s
                          << u"El envío de HTML requiere la codificación MIME"_s;
    QTest::newRow("minúsculas") << u"invalid remote port"_s << u"Puerto Remoto No Valido"_s;
    QTest::newRow("con blancos") << u"  TOO MANY RECIPIENTS \t"_s << u"Hay demasiados destinatarios"_s;
    QTest::newRow("otro texto") << u"421 Service not available"_s << u"421 Service not available"_s;
    QTest::newRow("casi igual") << u"Invalid Remote Port!"_s << u"Invalid Remote Port!"_s;
}

void tst_ComponenteMail::textoEspanol()
{
    QFETCH(QString, explicacion);
    QFETCH(QString, espanol);
    // Every result, translated or not, starts with the same Spanish lead-in ending in CR LF,
    // followed by the reason.
    QCOMPARE(MensajeFallo(explicacion),
             u"No se pudo enviar el correo por las siguiente(s) razon(es): \r\n"_s + espanol);
}

KANTELO_PRUEBA(tst_ComponenteMail)
#include "tst_ComponenteMail.moc"
