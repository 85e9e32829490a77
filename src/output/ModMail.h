#pragma once

#include "core/base/Mensajes.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the socket mail window says to an SMTP server, without the window or
// the socket: the message with its uuencoded files, the server's replies cut
// from what arrives, and the dialogue that answers each reply with the next
// command once the reply's code is the one that step expects.
namespace ModMail {

// The copy recipient's text that means "none".
inline const QString SinCopia = QStringLiteral("-");

// The uuencoded block of one file, each line without its line end: "begin
// 644 " and the name, a line per 45 bytes (a length character, then four
// characters per three bytes, each 32 plus six bits), a line of length 0
// and "end".
QList<QByteArray> BloqueUuencode(const QString &nombre, const QByteArray &datos);

// Appends the uuencoded block of the file at ruta to a message, its lines
// ended and dot-stuffed as Mensaje's; a file that cannot be read goes as an
// empty block.
void EnviarAdjunto(QByteArray &mensaje, const QString &ruta);

struct Carta {
    QString para;
    QString copia;  // empty or "-": no copy
    QString nombre; // the sender's display name
    QString de;
    QString asunto;
    QString mensaje;
    QStringList adjuntos; // paths; a file that cannot be read goes as an empty block
};

// True when the copy recipient names someone.
bool HayCopia(const QString &copia);

// What DATA sends: the header lines, a blank line, the body, a uuencoded
// block per attachment and the closing ".", each line ended by CR LF and
// every line that begins with "." given a second one.
QByteArray Mensaje(const Carta &carta);

struct Respuesta {
    int codigo = 0; // 0 when the reply does not begin with three digits
    QList<QByteArray> lineas;
    // The reply's lines as the server sent them, joined by line ends.
    QString Texto() const;
};

// Takes the first whole reply off the front of pendiente (continuation
// lines "250-…" and the last line "250 …"); none while it is incomplete.
std::optional<Respuesta> TomarRespuesta(QByteArray &pendiente);

// The SMTP dialogue of one message: HELO, RSET, MAIL FROM, RCPT TO (a
// second for a copy), DATA, the message, QUIT, each sent once the reply to
// the one before came with its expected code.
class Conversacion {
public:
    enum class Paso {
        Saludo,
        Helo,
        Rset,
        Remitente,
        Destinatario,
        Copia,
        Datos,
        Mensaje,
        Salida,
        Terminada,
        Fallida
    };

    struct Accion {
        QByteArray enviar;     // what goes out now, line ends included
        bool terminar = false; // the server said goodbye: close
        bool fallo = false;    // a reply with another code: close and show textoFallo
        QString textoFallo;
    };

    // A text with nothing in it, as HELO's name, takes the workstation's.
    Conversacion(const QString &nombreHelo, const Carta &carta);

    Accion Recibir(const Respuesta &respuesta);
    Paso PasoActual() const { return m_paso; }

    // The code each step waits for.
    static int CodigoEsperado(Paso paso);

private:
    QByteArray Comando(const QString &texto) const;

    QString m_helo;
    Carta m_carta;
    Paso m_paso = Paso::Saludo;
};

// The text a server's refusal is shown with: a relay refusal gets its own.
QString TextoRechazo(const Respuesta &respuesta);

// How a socket failure is shown.
struct AvisoSocket {
    QString texto;
    Mensajes::Icono icono = Mensajes::Icono::Ninguno;
    QString titulo = Mensajes::TituloAplicacion;
};
// A name that does not resolve, a time-out and no route have their own
// words; any other failure shows its number and description.
AvisoSocket AvisoDeSocket(QAbstractSocket::SocketError error, const QString &descripcion);
// A refusal of the server: its line, under "Error".
AvisoSocket AvisoDeRechazo(const QString &texto);

// The socket's state in the window's words; fallo when the last attempt
// ended in a socket failure.
QString TextoEstado(QAbstractSocket::SocketState estado, bool fallo);

} // namespace ModMail
