#pragma once

#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QXmlStreamWriter;

// What the cancellation's web clients share: the outcome's one statement
// and the SOAP 1.1 envelope around their request.
namespace ResultadoCancelacion {

// Stores the document's cancellation code and, when given, its
// acknowledgement (NULL stored as the empty text). False with the failure in
// 'error'.
[[nodiscard]] bool GuardarCodigo(const QString &serie, qint32 folio, const QString &codigo, const QString *acuse,
                                 ErrorBD &error);

// An envelope with the prefix 'prefijo' for the SOAP namespace: the header
// (written only when 'cabecera' is given; 'cabeceraVacia' writes an empty
// one) and the body, each filled by its writer.
using Escritor = std::function<void(QXmlStreamWriter &)>;
QByteArray SobreSoap(const QString &prefijo, const Escritor &cuerpo, const Escritor &cabecera = {},
                     bool cabeceraVacia = false);

} // namespace ResultadoCancelacion
