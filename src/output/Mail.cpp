/*
 * Sends one mail over a socket as soon as the window is first activated. The form's boxes sit
 * off-screen, so only three pictures show; Form_Load copies the V values into the boxes.
 * Enviar_Click builds a ModMail::Carta and a Conversacion and connects Sock1. Each complete server
 * reply is taken from the buffered bytes and fed to the conversation, and the answer is written
 * back; the single-shot m_espera restarts with every exchange. A refusal, socket error or silence
 * aborts the socket, restores the cursor and shows a message, while a finished conversation closes
 * the window.
 */
#include "Mail.h"

#include "core/base/Activacion.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/net/PeticionHttp.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Enviar_Click attaches the files only when Archivo holds a text other than this one.
const QString SinArchivo = u"Ninguno..."_s;

// The boxes lie left of the window's edge: the window shows only its
// pictures while it sends.
constexpr int Fuera = -9000;

QLabel *Imagen(QWidget *padre, QAnyStringView nombre, QStyle::StandardPixmap figura, int izquierda)
{
    // Each picture is a 960-twip square 240 twips from the top at the given left offset, with its
    // icon drawn 720 twips wide.
    auto *imagen = Colocar<QLabel>(padre, nombre, {}, RectTwips(izquierda, 240, 960, 960));
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setPixmap(padre->style()->standardIcon(figura).pixmap(Twips(720)));
    return imagen;
}

template <class Control> Control *Oculto(Control *control)
{
    Controles::FueraDeVista(control);
    return control;
}

QPlainTextEdit *Texto(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *texto = new QPlainTextEdit(padre);
    texto->setObjectName(nombre);
    texto->setGeometry(lugar);
    return Oculto(texto);
}

// A caption and its box on one row.
QLineEdit *Campo(QWidget *padre, QAnyStringView nombre, const QString &titulo, int arriba,
                 const QString &ayuda = {})
{
    Oculto(
        Controles::Etiqueta(padre, u"lbl"_s + nombre.toString(), titulo, RectTwips(Fuera, arriba, 960, 285)));
    // The box starts 1080 twips right of its caption and is 4200 twips wide.
    return Oculto(Controles::Caja(padre, nombre, RectTwips(Fuera + 1080, arriba, 4200, 285), ayuda));
}

} // namespace

Mail::Mail(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"Mail"_s);
    // Closing destroys the window, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Enviar Mails"_s);
    // 4800 twips is just wider than the last picture, which ends at 3600 + 960 = 4560.
    setFixedSize(Twips(4800), Twips(1440));

    Imagen(this, "Image1", QStyle::SP_ComputerIcon, 240);
    Imagen(this, "Image2", QStyle::SP_ArrowRight, 1920);
    Imagen(this, "Image3", QStyle::SP_DriveNetIcon, 3600);

    Servidor =
        Campo(this, "Servidor", u"Servidor :"_s, 120, u"Aqui va un servidor que permita enviar mails"_s);
    Nombre = Campo(this, "Nombre", u"Nombre :"_s, 480);
    MiMail = Campo(this, "MiMail", u"e-mail :"_s, 840);
    ParaMail = Campo(this, "ParaMail", u"Para :"_s, 1200);
    CCMail = Campo(this, "CCMail", u"CC :"_s, 1560);
    Titulo = Campo(this, "Titulo", u"Asunto :"_s, 1920);
    Archivo = Campo(this, "Archivo", u"Archivo :"_s, 2280);
    Archivo->setText(SinArchivo);
    Archivo->setEnabled(false);
    Eliminar = Oculto(Controles::Boton(this, "Eliminar", u"X"_s, RectTwips(Fuera + 5400, 2280, 300, 285),
                                       u"Para eliminar el archivo adjunto"_s));
    Eliminar->setEnabled(false);
    Agregar = Oculto(Controles::Boton(this, "Agregar", u".."_s, RectTwips(Fuera + 5760, 2280, 300, 285),
                                      u"Para agregar un archivo"_s));
    Mensaje = Texto(this, "Mensaje", RectTwips(Fuera, 2640, 6060, 1800));
    Oculto(Controles::Etiqueta(this, "lblRecibidos", u"Datos recibidos del Servidor"_s,
                               RectTwips(Fuera, 4560, 6060, 285)));
    Recibidos = Texto(this, "Recibidos", RectTwips(Fuera, 4860, 6060, 1800));
    Recibidos->setReadOnly(true);
    Recibidos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Oculto(Controles::Etiqueta(this, "lblEstado", u"Estado :"_s, RectTwips(Fuera, 6780, 960, 285)));
    Estado =
        Oculto(Controles::Etiqueta(this, "Estado", u"Cerrado"_s, RectTwips(Fuera + 1080, 6780, 2400, 285)));
    Enviar = Oculto(Controles::Boton(this, "Enviar", u"&Enviar"_s, RectTwips(Fuera + 3600, 6780, 1200, 375)));
    Cerrar = Oculto(Controles::Boton(this, "Cerrar", u"&Cerrar"_s, RectTwips(Fuera + 4860, 6780, 1200, 375)));
    Enviar->hide();
    Cerrar->hide();

    Sock1 = new QTcpSocket(this);
    Sock1->setObjectName(u"Sock1"_s);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Every 10 ms the status label is refreshed from the socket's state.
    Timer1->setInterval(10);
    m_espera = new QTimer(this);
    // Single-shot: start() without an interval reuses the one Enviar_Click set.
    m_espera->setSingleShot(true);

    connect(Enviar, &QPushButton::clicked, this, &Mail::Enviar_Click);
    connect(Cerrar, &QPushButton::clicked, this, &Mail::Cerrar_Click);
    connect(Eliminar, &QPushButton::clicked, this, &Mail::Eliminar_Click);
    connect(Sock1, &QTcpSocket::connected, this, &Mail::Sock1_Connect);
    connect(Sock1, &QTcpSocket::readyRead, this, &Mail::Sock1_DataArrival);
    connect(Sock1, &QTcpSocket::errorOccurred, this, &Mail::Sock1_Error);
    connect(Timer1, &QTimer::timeout, this, &Mail::Timer1_Timer);
    connect(m_espera, &QTimer::timeout, this, &Mail::SinRespuesta);
    // A large file still going out is no silence of the server.
    connect(Sock1, &QTcpSocket::bytesWritten, this, [this] {
        if (m_espera->isActive())
            m_espera->start();
    });

    // Only the first activation sends: the window gets the focus back after
    // each of its own message boxes, and a refusal would be sent again.
    Activacion::AlActivarse(this, [this] {
        if (m_enviado)
            return;
        m_enviado = true;
        Enviar_Click();
    });
}

Mail::~Mail()
{
    // A window destroyed mid-send still restores the cursor it changed.
    RestaurarPuntero();
}

void Mail::showEvent(QShowEvent *evento)
{
    // Form_Load runs on the first show only, so showing the window again keeps edited fields.
    if (!m_cargada) {
        m_cargada = true;
        Form_Load();
    }
    QWidget::showEvent(evento);
}

void Mail::Form_Load()
{
    Servidor->setText(VServer);
    MiMail->setText(VFrom);
    ParaMail->setText(VAddress);
    Titulo->setText(VSubject);
    Mensaje->setPlainText(VMensaje);
    // An empty box differs from SinArchivo, so the send attaches VArchivoPDF and VArchivoXML.
    Archivo->clear();
    Timer1->start();
}

void Mail::Enviar_Click()
{
    // Any earlier connection and wait are stopped first, so a repeated send starts from scratch.
    Sock1->abort();
    m_espera->stop();
    EsperarPuntero();
    ModMail::Carta carta;
    carta.para = ParaMail->text();
    carta.copia = CCMail->text();
    carta.nombre = Nombre->text();
    carta.de = MiMail->text();
    carta.asunto = Titulo->text();
    carta.mensaje = Mensaje->toPlainText();
    if (Archivo->text() != SinArchivo)
        carta.adjuntos = {VArchivoPDF, VArchivoXML};
    // A new conversation each time, starting over from the server's greeting.
    m_conversacion = std::make_unique<ModMail::Conversacion>(Nombre->text(), carta);
    m_pendiente.clear();
    m_errorSocket = false;
    Recibidos->clear();
    Sock1->connectToHost(Servidor->text(), Puerto);
    // TiempoEspera is in seconds: 2.5 gives a wait of 2500 ms.
    m_espera->start(qRound(PeticionHttp::TiempoEspera() * 1000));
}

void Mail::Cerrar_Click()
{
    Sock1->abort();
    close();
}

void Mail::Eliminar_Click()
{
    Archivo->setText(SinArchivo);
    Eliminar->setEnabled(false);
}

void Mail::closeEvent(QCloseEvent *evento)
{
    Sock1->abort();
    m_espera->stop();
    Timer1->stop();
    RestaurarPuntero();
    QWidget::closeEvent(evento);
}

void Mail::Sock1_Connect()
{
    // The server speaks first: HELO waits for its greeting.
    m_espera->start();
}

void Mail::Sock1_DataArrival()
{
    // Every byte shows in Recibidos, even when no conversation is running.
    const QByteArray datos = Sock1->readAll();
    Recibidos->moveCursor(QTextCursor::End);
    Recibidos->insertPlainText(QString::fromUtf8(datos));
    if (!m_conversacion)
        return;
    // TomarRespuesta takes only complete replies; a partial one stays buffered for the next
    // arrival.
    m_pendiente += datos;
    while (auto respuesta = ModMail::TomarRespuesta(m_pendiente)) {
        const ModMail::Conversacion::Accion accion = m_conversacion->Recibir(*respuesta);
        // A refusal stops the send at once and leaves the window open.
        if (accion.fallo) {
            Interrumpir(ModMail::AvisoDeRechazo(accion.textoFallo));
            return;
        }
        // The conversation is over: the wait stops, the connection is dropped, and the window
        // closes and deletes itself.
        if (accion.terminar) {
            m_espera->stop();
            Sock1->abort();
            RestaurarPuntero();
            close();
            return;
        }
        if (!accion.enviar.isEmpty()) {
            Sock1->write(accion.enviar);
            // Each command written restarts the wait for the server's reply.
            m_espera->start();
        }
    }
}

void Mail::Sock1_Error(QAbstractSocket::SocketError error)
{
    using Paso = ModMail::Conversacion::Paso;
    // Errors after the conversation ended or failed, or after one was already reported, are
    // ignored, so one failure shows one message.
    if (m_errorSocket || !m_conversacion || m_conversacion->PasoActual() == Paso::Terminada ||
        m_conversacion->PasoActual() == Paso::Fallida)
        return;
    m_errorSocket = true;
    Interrumpir(ModMail::AvisoDeSocket(error, Sock1->errorString()));
}

void Mail::SinRespuesta()
{
    // A timeout after a socket error is ignored, and a timeout sets the flag so a later socket
    // error is too.
    if (m_errorSocket)
        return;
    m_errorSocket = true;
    Interrumpir(ModMail::AvisoDeSocket(QAbstractSocket::SocketTimeoutError, {}));
}

void Mail::Interrumpir(const ModMail::AvisoSocket &aviso)
{
    // The window stays open after a failure, so the user can read what the server sent.
    m_espera->stop();
    Sock1->abort();
    RestaurarPuntero();
    Mensajes::Mostrar(aviso.texto, aviso.icono, Mensajes::Botones::Aceptar, aviso.titulo);
}

void Mail::Timer1_Timer()
{
    Estado->setText(ModMail::TextoEstado(Sock1->state(), m_errorSocket));
}

void Mail::EsperarPuntero()
{
    // The override cursor is set once and restored once, which keeps Qt's cursor stack balanced.
    if (m_punteroEspera)
        return;
    m_punteroEspera = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void Mail::RestaurarPuntero()
{
    if (!m_punteroEspera)
        return;
    m_punteroEspera = false;
    QGuiApplication::restoreOverrideCursor();
}
