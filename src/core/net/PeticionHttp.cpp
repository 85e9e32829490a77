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

bool DireccionSegura(const QUrl &direccion)
{
    if (direccion.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QString host = direccion.host();
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

namespace {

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
    return Esperar(red.post(peticion, sobre), TiempoEspera());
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
