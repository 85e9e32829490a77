#pragma once

#include "core/base/Ajustes.h"
#include "core/base/Decimal.h"

#include <QByteArray>
#include <QString>

// The DFacture cancellation client (CancelarCFDI): the issuer's certificate
// and key of the series, with the key's password, the document's UUID, RFCs
// and total, sent to DFacture. The cancellation registers it as the
// dispatcher's CancelarCFDIDfacture.
namespace ModCancelacion_Dfacture {

// Milliseconds between two tries of a request that got no answer.
const Ajuste<int> &PausaCancelacionDfacture();
inline constexpr int IntentosCancelacionDfacture = 3;

inline const QString TituloErrores = QStringLiteral("ZORVATFAC");

// A certificate or key file name of APROBACION that stays inside the data
// folder: not empty, no folder separator, no "..".
bool NombreSeguro(const QString &nombre);

// The total as DFacture takes it: the stored value without formatting or
// trailing zeros ("1160.5").
QString TotalLlano(const Decimal &total);

struct Solicitud {
    QString rfcEmisor, rfcReceptor, uuid, total;
    QByteArray certificado, llave; // the files' bytes
    QString passwordLlave;
};
// The CancelarCFDI envelope.
QByteArray Sobre(const Solicitud &s);

// The error text of an answer with any other code (the empty one included).
QString MensajeError(const QString &codigo, const QString &mensaje);

// Stores the outcome of the code and shows its message; for 201 and 202
// the acknowledgement (when one was read) is stored and written into the
// series' folder (CLAFIEL, else the branch folder of the document's table).
void GuardarResultadoCancelacion(const QString *acuse, const QString &serie, qint32 folio, const QString &tabla,
                                 const QString &codigo, const QString &mensaje);

// The client. True once an answer with a code was handled; false when
// nothing could be sent (no active approval of the series, no electronic
// data, an unsafe file name, an address that is not https or loopback, an
// unreadable file), the tries ran out, or the answer carried no code (its
// error shown, the stored code and acknowledgement kept). MensajePAC says
// why.
bool EnviarCancelacion(const QString &xmlPath, const QString &serie, qint32 folio, const QString &tabla,
                       const QString &soapAction, const QString &url);

} // namespace ModCancelacion_Dfacture
