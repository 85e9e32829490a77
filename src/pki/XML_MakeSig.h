#pragma once

#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>

// The tax authority's signed cancellation request: a Cancelacion document
// with an enveloped XML-DSig signature (Canonical XML 1.0, rsa-sha1).
namespace XML_MakeSig {

// The folder of the last request, where the cancellation clients write the
// acknowledgement.
inline QString CarpetaAcuseCancelacion;

// What the request says; the texts are written XML-escaped.
struct SolicitudCancelacion {
    QString fecha; // yyyy-mm-ddThh:mm:ss
    QString rfcEmisor;
    QString uuid;
};

// Writes "CancelXML" + series + folio + ".xml" into the output folder of the
// document's kind (the table: FACTURAS, NOTASCRED, NOTASCARGO, NOTASDESC,
// PAGOS_FAC). False, after its messages, when it could not; a failed
// statement shows nothing and leaves the driver's error in *error.
[[nodiscard]] bool GenerarXMLCancelacion(const QString &serie, int folio, const QString &tabla,
                                         ErrorBD *error = nullptr);

// The request without its signature, already in canonical form: the text
// the reference digest covers.
QString TextoCancelacion(const SolicitudCancelacion &solicitud);

// Signs the request with the key held in the PKCS#12 file and writes the
// signed document to the path (UTF-8 with byte-order mark). The password is
// wiped before it returns.
bool FirmarXMLCancelacion(const QString &rutaSalida, const SolicitudCancelacion &solicitud,
                          const QString &rutaCertificado, const QString &rutaPFX, QByteArray &password);

// The certificate and key in a PKCS#12 that only this user can read, in the
// temporary folder, removed when the returned object goes; nullptr on failure.
// The key is the one kept in memory for the seals (LlaveEnMemoria).
std::unique_ptr<QTemporaryFile> CrearArchivoPFX(const QString &rutaLlave, const QString &rutaCertificado,
                                                const QByteArray &password);

// Writes the text whole (UTF-8) or leaves the previous file untouched.
bool EscribirArchivo(const QString &ruta, const QString &texto);

void BorrarTextoSeguro(QString &texto);
void BorrarTextoSeguro(QByteArray &texto);

} // namespace XML_MakeSig
