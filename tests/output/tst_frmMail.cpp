/*
 * Tests frmMail, which sends the message described by its public V fields through EnvioSMTP,
 * against a local ServidorSMTP. Nueva fills a window with settings that reach the server and the
 * two temporary files, and hands it to MensajesConProgreso. When a box appears,
 * MensajesConProgreso records the progress label, the settings the window passed on, and whether
 * the list's last row is current and unselected. Enviar shows the window and waits until it is
 * destroyed. The remaining tests check delivery, the absence of AUTH, each failure's box as Fallo
 * plus a Spanish reason, and the English explanation ExplicacionDe gives for each EnvioSMTP
 * failure and code.
 */
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "ServidorSMTP.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "output/EnvioSMTP.h"
#include "output/frmMail.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The message port that also notes what the progress label showed when
// each box came up.
class MensajesConProgreso : public MensajesGrabadora {
public:
    // A QPointer, so it reads null once the window is destroyed; a box after that records an empty
    // progress text.
    QPointer<frmMail> ventana;
    QStringList progresos;
    QVariantList ajustes;       // what the window gave the component
    bool ultimoEnVista = false; // the last status current, nothing selected

    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono icono, Mensajes::Botones botones,
                                const QString &titulo) override
    {
        // One entry per box, so the tests can check both what the label said and how many boxes
        // appeared.
        progresos << (ventana ? ventana->lblProgress->text() : QString());
        if (ventana) {
            ajustes = ventana->AjustesEnviados();
            const QListWidget *lista = ventana->lstStatus;
            // True only if the list has rows, its current row is the last one and no row is
            // selected.
            ultimoEnVista = lista->count() > 0 && lista->currentRow() == lista->count() - 1 &&
                            lista->selectedItems().isEmpty();
        }
        return MensajesGrabadora::Mostrar(texto, icono, botones, titulo);
    }
};

QString Sha256(const QByteArray &datos)
{
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
}

// Every failure box starts with this prefix, CRLF included; fallos compares against it exactly.
const QString Fallo = u"No se pudo enviar el correo por las siguiente(s) razon(es): \r\n"_s;

} // namespace

// The mail-component window over the program's SMTP client, against a
// local server: the message delivered, its progress and replies, and each
// failure in the component's Spanish.
class tst_frmMail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void enviado();
    void sinAutenticacion();
    void fallos_data();
    void fallos();
    void explicaciones_data();
    void explicaciones();

private:
    // Shows a window with these variables and waits until it has closed.
    void Enviar(frmMail *ventana);
    frmMail *Nueva(quint16 puerto);

    // Recreated in init, so boxes, progress readings and the window pointer never carry over
    // between tests.
    std::unique_ptr<MensajesConProgreso> m_mensajes;
    QTemporaryDir m_carpeta;
    QByteArray m_pdf;
    QByteArray m_xml;
};

void tst_frmMail::initTestCase()
{
    QVERIFY(m_carpeta.isValid());
    // A PDF header followed by 3000 non-ASCII bytes, so a hash match proves the attachment was
    // sent as binary without alteration.
    m_pdf = QByteArray("%PDF-1.4\n") + QByteArray(3000, '\x9c');
    m_xml = "<?xml version=\"1.0\"?><cfdi:Comprobante Serie=\"A\" Folio=\"15\"/>";
    for (const auto &[nombre, datos] : {std::pair{u"A15.pdf"_s, m_pdf}, std::pair{u"A15.xml"_s, m_xml}}) {
        QFile archivo(m_carpeta.filePath(nombre));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(datos);
    }
}

void tst_frmMail::init()
{
    m_mensajes = std::make_unique<MensajesConProgreso>();
    // The network check always answers true, so only the window's own settings decide the outcome.
    EnvioSMTP::SustituirHayInternet([] { return true; });
}

void tst_frmMail::cleanup()
{
    m_mensajes.reset();
    EnvioSMTP::SustituirHayInternet({});
    Ajustes::Almacen().remove(u"Servicios"_s);
    // The window must restore any override cursor it set, after failures as well as after success.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Created on the heap and never deleted here: Enviar waits for the window to be destroyed after it
// closes.
frmMail *tst_frmMail::Nueva(quint16 puerto)
{
    auto *ventana = new frmMail;
    ventana->VServer = ServidorSMTP::Servidor();
    ventana->VPort = QString::number(puerto);
    ventana->VFrom = u"ventas@empresa.mx"_s;
    ventana->VAddress = u"cliente@ejemplo.mx"_s;
    ventana->VSubject = u"Factura A15"_s;
    ventana->VMensaje = u"Gracias por su compra"_s;
    ventana->VUsuarioCorreo = u"envios@prueba.mx"_s;
    ventana->VPasswordCorreo = u"Clave de prueba 1"_s;
    ventana->VArchivoPDF = m_carpeta.filePath(u"A15.pdf"_s);
    ventana->VArchivoXML = m_carpeta.filePath(u"A15.xml"_s);
    // Registered so that each box reads this window's label, list and settings.
    m_mensajes->ventana = ventana;
    return ventana;
}

void tst_frmMail::Enviar(frmMail *ventana)
{
    // The pointer turns null when the window is destroyed, which is what the wait below detects.
    QPointer<frmMail> vigilada = ventana;
    ventana->show();
    ventana->activateWindow();
    // Allows up to 15 s, enough for the silent-server case and its shortened wait.
    QTRY_VERIFY_WITH_TIMEOUT(!vigilada, 15000);
}

void tst_frmMail::enviado()
{
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    frmMail *ventana = Nueva(servidor.Puerto());
    QStringList estados;
    // Records each status line as it is added, so replies are seen even if the list is cleared or
    // the window is gone later.
    connect(ventana->lstStatus->model(), &QAbstractItemModel::rowsInserted, this,
            [&, ventana] { estados << ventana->lstStatus->item(ventana->lstStatus->count() - 1)->text(); });
    // Settings computed from the same fields before sending, then compared with what the window
    // passed at the box.
    const QVariantList ajustes = ComponenteMail::Ajustes(*ventana).Valores();
    Enviar(ventana);
    QCOMPARE(m_mensajes->ajustes, ajustes);
    QVERIFY(m_mensajes->ultimoEnVista);

    QCOMPARE(m_mensajes->textos(), QStringList{u"Correo Enviado con Exito!"_s});
    // A single progress reading, taken at the success box, and it shows 100%.
    QCOMPARE(m_mensajes->progresos, QStringList{u"100% completado"_s});
    QVERIFY2(!estados.isEmpty(), "the server's replies are listed");
    // The last status line is the server's 250 reply.
    QVERIFY(estados.last().startsWith(u"250"_s));

    QCOMPARE(servidor.Mensajes().size(), 1);
    const ServidorSMTP::MensajeRecibido recibido = servidor.Mensajes().constFirst();
    QCOMPARE(recibido.remitente, u"ventas@empresa.mx"_s);
    QCOMPARE(recibido.destinatarios, QStringList{u"cliente@ejemplo.mx"_s});
    QCOMPARE(recibido.asunto, u"Factura A15"_s);
    // Trimmed because the received body may end with a line break.
    QCOMPARE(recibido.cuerpo.trimmed(), u"Gracias por su compra"_s);
    QCOMPARE(recibido.adjuntos.size(), 2);
    QCOMPARE(recibido.adjuntos.at(0).nombre, u"A15.pdf"_s);
    QCOMPARE(recibido.adjuntos.at(0).sha256, Sha256(m_pdf));
    QCOMPARE(recibido.adjuntos.at(1).nombre, u"A15.xml"_s);
    QCOMPARE(recibido.adjuntos.at(1).sha256, Sha256(m_xml));
}

// Authentication 0 sends neither user nor password, though the window
// holds them and the server offers AUTH.
void tst_frmMail::sinAutenticacion()
{
    ServidorSMTP servidor({.autenticacion = ServidorSMTP::Autenticacion::SinTls});
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    frmMail *ventana = Nueva(servidor.Puerto());
    // Authentication is turned off while the user and password fields stay filled.
    ventana->VAuthentication = 0;
    Enviar(ventana);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Correo Enviado con Exito!"_s});
    QVERIFY2(!servidor.Verbos().contains(u"AUTH"_s), qPrintable(servidor.Verbos().join(u' ')));
    QVERIFY(servidor.Autenticaciones().isEmpty());
    QCOMPARE(servidor.Mensajes().size(), 1);
}

void tst_frmMail::fallos_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("texto");

    QTest::newRow("sin servidor") << u"servidor"_s
                                  << u"host name SMTP No valido o falta el nombre de host SMTP"_s;
    QTest::newRow("puerto 0") << u"puerto"_s << u"Puerto Remoto No Valido"_s;
    QTest::newRow("puerto vacío") << u"puerto vacío"_s << u"Puerto Remoto No Valido"_s;
    QTest::newRow("archivo que falta") << u"archivo"_s << u"El Archivo que trata de Adjuntar No Existe"_s;
    QTest::newRow("sin remitente") << u"remitente"_s
                                   << u"Del remitente falta o no válido dirección de correo electrónico"_s;
    QTest::newRow("servidor que calla")
        << u"calla"_s << u"Se Agoto Tiempo de espera: The Host SMTP no ha respondido a la solicitud"_s;
    QTest::newRow("destinatario rechazado") << u"rechazo"_s << QString();
}

void tst_frmMail::fallos()
{
    QFETCH(QString, caso);
    QFETCH(QString, texto);

    // Recipients are refused only in the rechazo row.
    ServidorSMTP servidor({.rechazarDestinatarios = caso == u"rechazo"_s});
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    // Used only in the calla row: it accepts connections and never writes. The accepted sockets
    // are kept open, so the client waits until its time-out.
    QTcpServer mudo;
    QList<QTcpSocket *> atendidos;
    frmMail *ventana = Nueva(servidor.Puerto());
    if (caso == u"servidor"_s)
        ventana->VServer.clear();
    else if (caso == u"puerto"_s)
        ventana->VPort = u"0"_s;
    else if (caso == u"puerto vacío"_s)
        ventana->VPort.clear();
    else if (caso == u"archivo"_s)
        ventana->VArchivoXML = m_carpeta.filePath(u"B99.xml"_s);
    else if (caso == u"remitente"_s)
        ventana->VFrom = u"  "_s;
    else if (caso == u"calla"_s) {
        // Shortens the wait so the time-out box appears within Enviar's limit.
        Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.3);
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        connect(&mudo, &QTcpServer::newConnection, this, [&] { atendidos << mudo.nextPendingConnection(); });
        ventana->VPort = QString::number(mudo.serverPort());
    }
    Enviar(ventana);

    // Exactly one box for any failure.
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    const QString visto = m_mensajes->textos().constFirst();
    QVERIFY2(visto.startsWith(Fallo), qPrintable(visto));
    // The rechazo row has no fixed text; its box only has to contain the server's 550 code.
    if (!texto.isEmpty())
        QCOMPARE(visto, Fallo + texto);
    else
        QVERIFY2(visto.contains(u"550"_s), qPrintable(visto));
    // One progress reading, since only one box appeared.
    QCOMPARE(m_mensajes->progresos.size(), 1);
    // Nothing is delivered in any failure row.
    QVERIFY(servidor.Mensajes().isEmpty());
}

// The sender's failures in the component's words, which the window then
// shows in Spanish.
void tst_frmMail::explicaciones_data()
{
    QTest::addColumn<int>("falla");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("explicacion");

    using EnvioSMTP::Falla;
    // Code 28 under Conexion gets the time-out sentence, while code 7 keeps the failure's own
    // text, taken from EnvioSMTP so the row follows it.
    const QString conexion = EnvioSMTP::Fallo(Falla::Conexion).texto;
    QTest::newRow("sin servidor") << int(Falla::SinServidor) << 0 << u"Invalid or Missing SMTP Host Name"_s;
    QTest::newRow("sin puerto") << int(Falla::SinPuerto) << 0 << u"Invalid Remote Port"_s;
    QTest::newRow("sin destinatario")
        << int(Falla::SinDestinatario) << 0 << u"No Recipient E-mail Address Specified"_s;
    QTest::newRow("archivo") << int(Falla::ArchivoFaltante) << 0
                             << u"The file you tried to attach does not exist"_s;
    QTest::newRow("tiempo agotado") << int(Falla::Conexion) << 28
                                    << u"Timeout occurred: The SMTP Host did not respond to the request"_s;
    QTest::newRow("sin conexión") << int(Falla::Conexion) << 7 << conexion;
    QTest::newRow("autenticación") << int(Falla::Autenticacion) << 67
                                   << EnvioSMTP::Fallo(Falla::Autenticacion).texto;
}

void tst_frmMail::explicaciones()
{
    QFETCH(int, falla);
    QFETCH(int, codigo);
    QFETCH(QString, explicacion);

    // Fallo builds the result for the failure, and the code is then overwritten, because the
    // explanation can depend on the code.
    EnvioSMTP::Resultado resultado = EnvioSMTP::Fallo(static_cast<EnvioSMTP::Falla>(falla));
    resultado.codigo = codigo;
    QCOMPARE(frmMail::ExplicacionDe(resultado), explicacion);
}

KANTELO_PRUEBA(tst_frmMail)
#include "tst_frmMail.moc"
