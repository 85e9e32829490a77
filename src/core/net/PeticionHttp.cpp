#include "PeticionHttp.h"

#include "core/base/Ajustes.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QtMath>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

const Ajuste<double> TiempoEsperaWeb(u"Servicios"_s, u"TiempoEsperaWeb"_s, 30.0);

} // namespace

int PeticionHttp::CodigoDeFallo(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return PeticionHttp::ErrorNoConecta;
    case QNetworkReply::HostNotFoundError:
        return PeticionHttp::ErrorNombreNoResuelto;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::OperationCanceledError:
        return PeticionHttp::ErrorTiempoAgotado;
    // The request may have left before these: a cut connection, not a refused one.
    case QNetworkReply::RemoteHostClosedError:
    // The envelope refused to go a second time (see CuerpoUnaVez).
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return PeticionHttp::ErrorConexionAbortada;
    case QNetworkReply::SslHandshakeFailedError:
        return PeticionHttp::ErrorCanalSeguro;
    default:
        return PeticionHttp::ErrorRespuestaInvalida;
    }
}

namespace {

QString Decodificar(const QByteArray &cuerpo, const QString &tipoContenido)
{
    static const QRegularExpression charset(u"charset\\s*=\\s*\"?([^\";\\s]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charset.match(tipoContenido);
    if (m.hasMatch()) {
        QStringDecoder decodificador(m.captured(1).toLatin1().constData());
        if (decodificador.isValid())
            return decodificador.decode(cuerpo);
    }
    return QString::fromUtf8(cuerpo);
}

} // namespace

namespace PeticionHttp {

double TiempoEspera()
{
    const double segundos = TiempoEsperaWeb.valor();
    return segundos > 0 ? segundos : TiempoEsperaWeb.porDefecto();
}

qint64 SegundosReclamo(int minutos)
{
    return qMax(60LL * qMax(1, minutos), qint64(qCeil(2 * TiempoEspera())));
}

bool DireccionSegura(const QUrl &direccion)
{
    if (direccion.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QString host = direccion.host();
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

namespace {

// A request's body that can be read once. When the server closes the
// connection before its answer starts, the HTTP stack sends the request
// again on its own, rewinding the body first: this body refuses to go
// back, and the reply ends with ContentReSendError instead of a second
// request.
class CuerpoUnaVez : public QIODevice {
public:
    CuerpoUnaVez(QByteArray datos, QObject *padre) : QIODevice(padre), m_datos(std::move(datos))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_datos.size(); }
    bool seek(qint64 posicion) override { return posicion >= m_leido && QIODevice::seek(posicion); }

protected:
    qint64 readData(char *destino, qint64 maximo) override
    {
        const qint64 n = qBound(0LL, qint64(m_datos.size()) - pos(), maximo);
        std::memcpy(destino, m_datos.constData() + pos(), size_t(n));
        m_leido = qMax(m_leido, pos() + n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_datos;
    qint64 m_leido = 0; // the farthest byte handed out
};

// Waits for the reply, aborting it when the time runs out, and reads what
// came back.
Respuesta Esperar(QNetworkReply *reply, double segundos)
{
    Respuesta respuesta;
    QEventLoop espera;
    QTimer reloj;
    reloj.setSingleShot(true);
    bool agotado = false;
    QObject::connect(reply, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    QObject::connect(&reloj, &QTimer::timeout, &espera, [&] {
        agotado = true;
        reply->abort();
    });
    reloj.start(qMax(1, qRound(segundos * 1000)));
    if (!reply->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    reloj.stop();

    const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the transport's: an answer whose status came but
    // whose body broke off is a cut connection, not an answer.
    const bool cortada = reply->error() != QNetworkReply::NoError && reply->error() < 200;
    if (!agotado && estado.isValid() && !cortada) {
        respuesta.contesto = true;
        respuesta.estado = estado.toInt();
        respuesta.textoEstado =
            QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        respuesta.cuerpo = reply->readAll();
        respuesta.texto =
            Decodificar(respuesta.cuerpo, reply->header(QNetworkRequest::ContentTypeHeader).toString());
    } else if (agotado) {
        respuesta.estado = ErrorTiempoAgotado;
        respuesta.textoEstado = u"Tiempo de espera agotado"_s;
    } else {
        respuesta.estado = CodigoDeFallo(reply->error());
        respuesta.textoEstado = reply->errorString();
    }
    delete reply;
    return respuesta;
}

bool DireccionUtil(const QUrl &direccion, Respuesta &respuesta)
{
    if (direccion.isValid() && !direccion.scheme().isEmpty())
        return true;
    respuesta.estado = ErrorNombreNoResuelto;
    respuesta.textoEstado = u"Dirección no válida"_s;
    return false;
}

// A request that sends nothing but its line and headers.
Respuesta SinCuerpo(const QUrl &direccion, double segundos, bool soloEncabezados)
{
    Respuesta respuesta;
    if (!DireccionUtil(direccion, respuesta))
        return respuesta;
    QNetworkAccessManager red;
    const QNetworkRequest peticion(direccion);
    return Esperar(soloEncabezados ? red.head(peticion) : red.get(peticion), segundos);
}

} // namespace

Respuesta EnviarSOAP(const QUrl &direccion, const QByteArray &sobre, const QString &accionSoap)
{
    Respuesta respuesta;
    if (!DireccionUtil(direccion, respuesta))
        return respuesta;
    QNetworkAccessManager red;
    QNetworkRequest peticion(direccion);
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml; charset=utf-8"_s);
    peticion.setRawHeader("SOAPAction", accionSoap.toUtf8());
    peticion.setHeader(QNetworkRequest::ContentLengthHeader, sobre.size());
    auto *cuerpo = new CuerpoUnaVez(sobre, &red);
    return Esperar(red.post(peticion, cuerpo), TiempoEspera());
}

Respuesta Encabezados(const QUrl &direccion, double segundos)
{
    return SinCuerpo(direccion, segundos, true);
}

Respuesta Obtener(const QUrl &direccion, double segundos)
{
    return SinCuerpo(direccion, segundos, false);
}

} // namespace PeticionHttp
