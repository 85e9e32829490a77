/*
 * A scripted HTTP server on the loopback address. Each accepted connection is read by Leer, which
 * buffers bytes on the socket until the headers and the Content-Length body are all in, records
 * the request, and hands the socket to Contestar. Contestar takes the next queued answer into
 * m_ultima, so once the queue is empty the last answer repeats, and before any is queued the
 * answer is 500 "No Script". An answer can be held until Soltar, withheld, cut mid-body or
 * replaced by a hang-up; each sent answer closes the connection.
 */
#include "ServidorFalso.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace {
// Property name under which each socket keeps bytes received but not yet used up by a complete
// request.
const char *kPendiente = "pendiente";
}

QByteArray ServidorFalso::Peticion::encabezado(const QByteArray &nombre) const
{
    // The first matching header wins; an absent one gives an empty array.
    for (const auto &[clave, valor] : encabezados) {
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return {};
}

ServidorFalso::ServidorFalso(QObject *parent) : QObject(parent), m_servidor(new QTcpServer(this))
{
    m_ultima.estado = 500;
    m_ultima.razon = "No Script";
    // Drains the queue, because one newConnection signal can stand for several pending
    // connections.
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_servidor->nextPendingConnection()) {
            // Parented to the server so sockets still open are deleted with it; disconnected ones
            // delete themselves.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Leer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

ServidorFalso::~ServidorFalso() = default;

bool ServidorFalso::Iniciar()
{
    // Port 0 lets the system pick a free port, which Puerto reads back (0 until listening
    // succeeds).
    return m_servidor->listen(QHostAddress::LocalHost, 0);
}

quint16 ServidorFalso::Puerto() const
{
    return m_servidor->serverPort();
}

QString ServidorFalso::Direccion() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Puerto());
}

void ServidorFalso::ResponderXml(int estado, const QByteArray &cuerpo)
{
    Respuesta r;
    r.estado = estado;
    // Reason phrase for the common statuses; any other status gets "Error".
    r.razon = estado == 200   ? "OK"
              : estado == 500 ? "Internal Server Error"
              : estado == 404 ? "Not Found"
                              : "Error";
    r.encabezados = {{"Content-Type", "text/xml; charset=utf-8"}};
    r.cuerpo = cuerpo;
    Responder(r);
}

void ServidorFalso::Callar()
{
    Respuesta r;
    r.callar = true;
    Responder(r);
}

void ServidorFalso::Cortar()
{
    Respuesta r;
    r.estado = 200;
    r.razon = "OK";
    r.encabezados = {{"Content-Type", "text/xml; charset=utf-8"}};
    r.cuerpo = "<respuesta>sin terminar</respuesta>";
    r.cortar = true;
    Responder(r);
}

void ServidorFalso::Colgar()
{
    Respuesta r;
    r.colgar = true;
    Responder(r);
}

void ServidorFalso::Soltar()
{
    m_retener = false;
    // m_retener is cleared and the list emptied before answering, so Contestar does not hold the
    // released sockets again into the list being iterated; the null check skips sockets already
    // deleted after disconnecting.
    const QList<QPointer<QTcpSocket>> retenidos = std::exchange(m_retenidos, {});
    for (const QPointer<QTcpSocket> &socket : retenidos) {
        if (socket)
            Contestar(socket);
    }
}

void ServidorFalso::Reiniciar()
{
    m_guion.clear();
    // Back to the same 500 "No Script" default the constructor sets.
    m_ultima = Respuesta();
    m_ultima.estado = 500;
    m_ultima.razon = "No Script";
    m_peticiones.clear();
    // Held sockets are only forgotten, neither answered nor closed.
    m_retenidos.clear();
    m_retener = false;
}

quint16 ServidorFalso::PuertoCerrado()
{
    // A port found free and let go could be taken at once by a server of
    // another test process; one held by a socket that never listens refuses
    // every connection and stays ours while the process runs.
    static QTcpSocket *const apartado = [] {
        // Static, so every call returns the same port; parented to the application so it lives
        // until the application is destroyed. If bind fails, localPort gives 0.
        auto *socket = new QTcpSocket(QCoreApplication::instance());
        if (!socket->bind(QHostAddress::LocalHost, 0))
            qWarning("No se pudo apartar un puerto: %s", qPrintable(socket->errorString()));
        return socket;
    }();
    return apartado->localPort();
}

QString ServidorFalso::DireccionCerrada(const QString &ruta)
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(PuertoCerrado()) + ruta;
}

void ServidorFalso::Leer(QTcpSocket *socket)
{
    // Appending to the leftover bytes handles a request split over several readyRead signals.
    QByteArray datos = socket->property(kPendiente).toByteArray() + socket->readAll();
    socket->setProperty(kPendiente, datos);
    const qsizetype finEncabezados = datos.indexOf("\r\n\r\n");
    if (finEncabezados < 0)
        return;

    Peticion peticion;
    const QList<QByteArray> lineas = datos.left(finEncabezados).split('\n');
    // The request line gives method and target; the HTTP version is ignored.
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    peticion.metodo = primera.value(0);
    peticion.ruta = primera.value(1);
    qsizetype largo = 0;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray linea = lineas.at(i).trimmed();
        const qsizetype dosPuntos = linea.indexOf(':');
        // Skips lines with no colon or starting with one.
        if (dosPuntos <= 0)
            continue;
        const QByteArray clave = linea.left(dosPuntos).trimmed();
        const QByteArray valor = linea.mid(dosPuntos + 1).trimmed();
        peticion.encabezados.append({clave, valor});
        if (clave.compare("Content-Length", Qt::CaseInsensitive) == 0)
            largo = valor.toLongLong();
    }
    // Waits for the whole body; with no Content-Length the body is taken as empty.
    if (datos.size() < finEncabezados + 4 + largo)
        return;
    peticion.cuerpo = datos.mid(finEncabezados + 4, largo);
    socket->setProperty(kPendiente, datos.mid(finEncabezados + 4 + largo));
    m_peticiones.append(peticion);
    Contestar(socket);
}

void ServidorFalso::Contestar(QTcpSocket *socket)
{
    // The server-wide hold comes first and consumes no script entry; the entry is taken only when
    // the socket is answered.
    if (m_retener) {
        m_retenidos.append(socket);
        return;
    }
    if (!m_guion.isEmpty())
        m_ultima = m_guion.dequeue();
    if (m_ultima.retener) {
        m_retenidos.append(socket);
        return;
    }
    if (m_ultima.callar)
        return;
    if (m_ultima.colgar) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(m_ultima.estado) + ' ' + m_ultima.razon + "\r\n";
    for (const auto &[clave, valor] : m_ultima.encabezados)
        texto += clave + ": " + valor + "\r\n";
    // Content-Length is always computed from the full body and Connection: close added, even when
    // the body is cut.
    texto +=
        "Content-Length: " + QByteArray::number(m_ultima.cuerpo.size()) + "\r\nConnection: close\r\n\r\n";
    texto += m_ultima.cuerpo;
    if (m_ultima.cortar)
        texto.chop(m_ultima.cuerpo.size() / 2 + 1);
    socket->write(texto);
    socket->disconnectFromHost();
}
