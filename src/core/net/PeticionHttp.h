#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

// The one synchronous POST of the web clients. The request runs in a local
// event loop that keeps windows painted but holds back the user's input, as
// the blocking request the clients were written for did; a time-out (a
// setting) ends a request that never answers.
namespace PeticionHttp {

// Codes of the transport failures, as the clients' error texts know them.
inline constexpr int ErrorTiempoAgotado = 12002;
inline constexpr int ErrorNombreNoResuelto = 12007;
inline constexpr int ErrorNoConecta = 12029;
inline constexpr int ErrorConexionAbortada = 12030;
inline constexpr int ErrorCanalSeguro = 12157;
inline constexpr int ErrorRespuestaInvalida = 12152;

// The code of a transport failure: only a failure before the request left
// (no name, refused, no secure channel) is told as one.
int CodigoDeFallo(QNetworkReply::NetworkError error);

struct Respuesta {
    bool contesto = false; // an HTTP status arrived, whatever it was
    int estado = 0;        // the HTTP status, or one of the codes above
    QString textoEstado;   // the reason phrase, or the failure's description
    QByteArray cuerpo;
    QString texto; // the body decoded by its charset (UTF-8 when none)
};

// Seconds a request may take, from the settings.
double TiempoEspera();

// Seconds a workstation's claim on a request's outcome holds before another
// may take it over: the claim's minutes (at least one), and never less than
// twice the web time-out, since its holder may still be waiting for the
// answer.
qint64 SegundosReclamo(int minutos);

// POSTs a SOAP 1.1 envelope with "Content-Type: text/xml; charset=utf-8"
// and the SOAPAction header. The envelope reaches the server at most once:
// a connection closed after it left is a cut connection, never a second
// send (it may stamp, cancel or top up).
Respuesta EnviarSOAP(const QUrl &direccion, const QByteArray &sobre, const QString &accionSoap);

// A HEAD request that may take at most this many seconds: whether a site
// answers at all.
Respuesta Encabezados(const QUrl &direccion, double segundos);

// A GET that may take at most this many seconds: a file to download.
Respuesta Obtener(const QUrl &direccion, double segundos);

// A loopback address, or https: where a credential may travel.
bool DireccionSegura(const QUrl &direccion);

} // namespace PeticionHttp
