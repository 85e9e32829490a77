#pragma once

#include "core/base/Ajustes.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Cancellation through the ATEB services: the start-up steps of the
// cancellation-request tables, and the client of CancelaCFDIs, which the
// cancellation registers as the dispatcher's CancelarCFDIAteb.
namespace ModCancelacion_Ateb {

// Start-up steps of the cancellation-request tables.
void CrearTablasCancelacion();
void ActualizarTablasCancelacion();

// Milliseconds between two tries of an exchange that failed.
const Ajuste<int> &PausaCancelacionAteb();
inline constexpr int IntentosCancelacionAteb = 3;

inline const QString TextoSinCuenta = QStringLiteral("Debe especificar usuario y contraseña para timbrado");
inline const QString TextoSinDatosTimbre = QStringLiteral("Error al obtener los datos del timbre");
inline const QString TituloErrores = QStringLiteral("ZORVATFAC");

// What xmlBytes carries of the signed request file: its bytes without the
// byte-order mark the signer writes and without line ends, so that the
// signed text reaches the authority byte for byte (accents included).
QByteArray BytesSolicitud(QByteArray archivo);
// The service's namespace: "https://" + the endpoint's host + "/cancelaservices".
QString EspacioNombres(const QString &url);
// The CancelaCFDIs envelope.
QByteArray Sobre(const QString &usuario, const QString &password, const QByteArray &xmlBytes,
                 const QString &espacio);
// The predefined XML entities decoded, "&amp;" first.
QString DesescaparXML(QString texto);

// How one exchange ended.
enum class Intercambio {
    Completo, // an answer was read and handled
    Fallido   // no answer, or one without the result: sent again
};

// One exchange: the POST and its answer's handling.
Intercambio EnviarCancelacionAteb(const QByteArray &sobre, const QString &soapAction, const QString &serie,
                                  qint32 folio, const QString &url);
Intercambio LeerRespuestaCancelacion(const QString &respuesta, const QString &serie, qint32 folio);
Intercambio GuardarResultadoCancelacion(const QDomDocument &respuesta, const QString &texto, const QString &serie,
                                        qint32 folio);

// Writes the acknowledgement as received (UTF-8); on failure tells the user
// and returns false.
bool EscribirAcuseCancelacion(const QString &ruta, const QString &texto);

// The client: the signed request at xmlPath for the document, to url with
// soapAction. True once an answer was handled (the request file is then
// removed); false when nothing could be sent or the tries ran out, the
// reason in MensajePAC and the request file kept.
bool EnviarCancelacion(const QString &xmlPath, const QString &serie, qint32 folio, const QString &soapAction,
                       const QString &url);

} // namespace ModCancelacion_Ateb
