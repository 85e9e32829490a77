/*
 * Builds an SMTP message and runs the client side of the SMTP dialogue, with no socket involved.
 * Mensaje puts the headers, the body and the uuencoded attachments into one block whose lines end
 * in CR LF and whose leading dots are doubled. TomarRespuesta cuts complete replies off the front
 * of the received bytes. Conversacion::Recibir checks each reply's code against the code the
 * current Paso expects and returns the next command to send. The remaining functions turn socket
 * errors, socket states and server refusals into the window's texts.
 */
#include "ModMail.h"

#include "core/db/Conexion.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModMail {

namespace {

// Standard uuencode takes 45 input bytes per line, which give 60 encoded characters after the
// length character.
constexpr int BytesPorLinea = 45;
constexpr char Fin[] = "\r\n";

// Keeps the low six bits and shifts them into the printable range 32 to 95. For example, 0 gives a
// space and 63 gives '_'.
char Caracter(int seisBits)
{
    return static_cast<char>(32 + (seisBits & 63));
}

QByteArray LineaUuencode(const QByteArray &pieza)
{
    // The length character counts the real bytes. A last piece of 10 bytes still says 10, although
    // it is padded with zeros to four groups and written as 16 characters.
    QByteArray linea(1, Caracter(static_cast<int>(pieza.size())));
    for (qsizetype i = 0; i < pieza.size(); i += 3) {
        const auto byte = [&](qsizetype j) {
            return j < pieza.size() ? static_cast<unsigned char>(pieza.at(j)) : 0;
        };
        // The three bytes form 24 bits, split into four six-bit values. Caracter masks each value
        // to six bits, so the shifts need no masking of their own.
        const int a = byte(i), b = byte(i + 1), c = byte(i + 2);
        linea += Caracter(a >> 2);
        linea += Caracter((a << 4) | (b >> 4));
        linea += Caracter((b << 2) | (c >> 6));
        linea += Caracter(c);
    }
    return linea;
}

// A header's value on one line: a line break inside would start a header
// of the sender's choosing.
QString UnaLinea(const QString &valor)
{
    QString limpio = valor;
    limpio.remove(u'\r');
    limpio.remove(u'\n');
    return limpio;
}

void AgregarLinea(QByteArray &mensaje, const QByteArray &linea)
{
    // A line of a lone "." would end the message there.
    if (linea.startsWith('.'))
        mensaje += '.';
    mensaje += linea;
    mensaje += Fin;
}

// An empty path or a failed open gives an empty array. BloqueUuencode turns that into just the
// begin, "`" and end lines.
QByteArray LeerArchivo(const QString &ruta)
{
    QFile archivo(ruta);
    if (ruta.isEmpty() || !archivo.open(QIODevice::ReadOnly))
        return {};
    return archivo.readAll();
}

} // namespace

QList<QByteArray> BloqueUuencode(const QString &nombre, const QByteArray &datos)
{
    // The header line carries the file name only, never its directory.
    QList<QByteArray> lineas{"begin 644 " + nombre.toUtf8()};
    // For example, 100 bytes give data lines of 45, 45 and 10 bytes. Empty data gives no data
    // line.
    for (qsizetype desde = 0; desde < datos.size(); desde += BytesPorLinea)
        lineas << LineaUuencode(datos.mid(desde, BytesPorLinea));
    // The line of length 0 is written "`" rather than a lone blank, which
    // mail relays strip, leaving a line a decoder reads as data.
    lineas << "`"
           << "end";
    return lineas;
}

void EnviarAdjunto(QByteArray &mensaje, const QString &ruta)
{
    for (const QByteArray &linea : BloqueUuencode(QFileInfo(ruta).fileName(), LeerArchivo(ruta)))
        AgregarLinea(mensaje, linea);
}

bool HayCopia(const QString &copia)
{
    // The text is trimmed first, so " - " also means no copy.
    const QString texto = copia.trimmed();
    return !texto.isEmpty() && texto != SinCopia;
}

QByteArray Mensaje(const Carta &carta)
{
    QByteArray mensaje;
    // Every header value goes through UnaLinea, so a line break inside a name or subject cannot
    // add a header.
    const auto encabezado = [&](const QString &linea) { AgregarLinea(mensaje, UnaLinea(linea).toUtf8()); };
    encabezado(u"To: "_s + carta.para);
    if (HayCopia(carta.copia))
        encabezado(u"CC: "_s + carta.copia);
    encabezado(u"From: "_s + carta.nombre + u" <"_s + carta.de + u">"_s);
    encabezado(u"Subject: "_s + carta.asunto);
    AgregarLinea(mensaje, {});

    QString cuerpo = carta.mensaje;
    // CR LF is folded before a lone CR, so all three line-end styles end exactly one line, and
    // each is written back as CR LF.
    cuerpo.replace(u"\r\n"_s, u"\n"_s);
    cuerpo.replace(u'\r', u'\n');
    for (const QString &linea : cuerpo.split(u'\n'))
        AgregarLinea(mensaje, linea.toUtf8());

    for (const QString &ruta : carta.adjuntos)
        EnviarAdjunto(mensaje, ruta);

    // Leading dots in the earlier lines were doubled, so this lone "." is the only line that ends
    // DATA.
    mensaje += ".";
    mensaje += Fin;
    return mensaje;
}

QString Respuesta::Texto() const
{
    QStringList textos;
    for (const QByteArray &linea : lineas)
        textos << QString::fromUtf8(linea);
    // The stored lines have no line ends, so they are joined again with CR LF.
    return textos.join(u"\r\n"_s);
}

std::optional<Respuesta> TomarRespuesta(QByteArray &pendiente)
{
    Respuesta respuesta;
    qsizetype desde = 0;
    while (true) {
        // The search restarts after each line that was read. If no newline is left before the
        // reply ends, nothing is removed from pendiente and the next call scans again from its
        // start.
        const qsizetype fin = pendiente.indexOf('\n', desde);
        if (fin < 0)
            return std::nullopt;
        QByteArray linea = pendiente.mid(desde, fin - desde);
        if (linea.endsWith('\r'))
            linea.chop(1);
        desde = fin + 1;
        respuesta.lineas << linea;
        // A reply continues only while a line has three digits followed by '-'. Any other line
        // ends it, and a line without three digits gives code 0. For example, "250-a\r\n250 b\r\n"
        // yields two lines and code 250.
        const bool tieneCodigo =
            linea.size() >= 3 &&
            std::all_of(linea.begin(), linea.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
        if (tieneCodigo && linea.size() > 3 && linea.at(3) == '-')
            continue;
        respuesta.codigo = tieneCodigo ? linea.left(3).toInt() : 0;
        // Only the consumed bytes are removed, so a later reply that has already arrived stays for
        // the next call.
        pendiente.remove(0, desde);
        return respuesta;
    }
}

QString TextoRechazo(const Respuesta &respuesta)
{
    // Only the first line is checked for the relay refusal. Any other refusal is shown as the
    // server's own text.
    if (!respuesta.lineas.isEmpty() && respuesta.lineas.constFirst().startsWith("550 Relay"))
        return u"Ese Servidor no permite enviar mails sin cuenta"_s;
    return respuesta.Texto().trimmed();
}

// A blank name takes the workstation's name. If that is blank too, the body below falls back to
// localhost.
Conversacion::Conversacion(const QString &nombreHelo, const Carta &carta)
    : m_helo(nombreHelo.trimmed().isEmpty() ? ModEstandar::NombreEquipo : nombreHelo), m_carta(carta)
{
    // HELO without a name is refused by every server.
    if (m_helo.trimmed().isEmpty())
        m_helo = u"localhost"_s;
}

// Each Paso names the reply now awaited. Helo, Rset, Remitente, Destinatario, Copia and Mensaje
// all wait for 250. Datos waits for DATA's 354 and Salida waits for QUIT's 221.
int Conversacion::CodigoEsperado(Paso paso)
{
    switch (paso) {
    case Paso::Saludo:
        return 220;
    case Paso::Datos:
        return 354;
    case Paso::Salida:
        return 221;
    case Paso::Terminada:
    case Paso::Fallida:
        return 0;
    default:
        return 250;
    }
}

QByteArray Conversacion::Comando(const QString &texto) const
{
    return UnaLinea(texto).toUtf8() + Fin;
}

Conversacion::Accion Conversacion::Recibir(const Respuesta &respuesta)
{
    Accion accion;
    // Once the dialogue has ended or failed, later replies give an empty Accion with nothing to
    // send.
    if (m_paso == Paso::Terminada || m_paso == Paso::Fallida)
        return accion;
    // Any unexpected code ends the dialogue for good: the step becomes Fallida and the action
    // carries the text to show.
    if (respuesta.codigo != CodigoEsperado(m_paso)) {
        m_paso = Paso::Fallida;
        accion.fallo = true;
        accion.textoFallo = TextoRechazo(respuesta);
        return accion;
    }
    switch (m_paso) {
    case Paso::Saludo:
        accion.enviar = Comando(u"HELO "_s + m_helo);
        m_paso = Paso::Helo;
        break;
    case Paso::Helo:
        accion.enviar = Comando(u"RSET"_s);
        m_paso = Paso::Rset;
        break;
    case Paso::Rset:
        accion.enviar = Comando(u"MAIL FROM: <"_s + m_carta.de + u">"_s);
        m_paso = Paso::Remitente;
        break;
    case Paso::Remitente:
        accion.enviar = Comando(u"RCPT TO: <"_s + m_carta.para + u">"_s);
        m_paso = Paso::Destinatario;
        break;
    case Paso::Destinatario:
        if (HayCopia(m_carta.copia)) {
            accion.enviar = Comando(u"RCPT TO: <"_s + m_carta.copia.trimmed() + u">"_s);
            m_paso = Paso::Copia;
            break;
        }
        // With no copy, DATA follows the single RCPT TO at once.
        [[fallthrough]];
    case Paso::Copia:
        accion.enviar = Comando(u"DATA"_s);
        m_paso = Paso::Datos;
        break;
    case Paso::Datos:
        // The whole message, closing "." included, goes out as one action. Its reply is awaited in
        // Paso::Mensaje.
        accion.enviar = Mensaje(m_carta);
        m_paso = Paso::Mensaje;
        break;
    case Paso::Mensaje:
        accion.enviar = Comando(u"QUIT"_s);
        m_paso = Paso::Salida;
        break;
    case Paso::Salida:
        accion.terminar = true;
        m_paso = Paso::Terminada;
        break;
    case Paso::Terminada:
    case Paso::Fallida:
        break;
    }
    return accion;
}

AvisoSocket AvisoDeSocket(QAbstractSocket::SocketError error, const QString &descripcion)
{
    const auto error_ = [](const QString &texto) {
        return AvisoSocket{texto, Mensajes::Icono::Exclamacion, u"Error"_s};
    };
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return error_(u"No existe el Servidor"_s);
    case QAbstractSocket::SocketTimeoutError:
        return error_(u"Tiempo agotado para conexion"_s);
    case QAbstractSocket::NetworkError:
        return error_(u"Sin ruta al Servidor"_s);
    default:
        // The default branch leaves icon and title to AvisoSocket's own defaults, Ninguno and
        // TituloAplicacion.
        return {QString::number(static_cast<int>(error)) + u" - "_s + descripcion};
    }
}

AvisoSocket AvisoDeRechazo(const QString &texto)
{
    return {texto, Mensajes::Icono::Critico, u"Error"_s};
}

QString TextoEstado(QAbstractSocket::SocketState estado, bool fallo)
{
    switch (estado) {
    case QAbstractSocket::UnconnectedState:
        // fallo only tells a failed attempt from a normal close when the socket is unconnected.
        return fallo ? u"Error"_s : u"Cerrado"_s;
    case QAbstractSocket::HostLookupState:
        return u"Resolviendo Host..."_s;
    case QAbstractSocket::ConnectingState:
        return u"Conectando..."_s;
    case QAbstractSocket::ConnectedState:
        return u"Conectado"_s;
    case QAbstractSocket::BoundState:
        return u"Abierto"_s;
    case QAbstractSocket::ListeningState:
        return u"Escuchando..."_s;
    case QAbstractSocket::ClosingState:
        return u"Conexion Cerrada"_s;
    }
    // Reached only for states the switch does not list.
    return u"Cerrado"_s;
}

} // namespace ModMail
