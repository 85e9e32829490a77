#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

// The files a document's e-mail carries and the sent mark, without the
// browser's window.
namespace CorreoDocumento {

inline const QString MensajeSinCorreo =
    QStringLiteral("No cuenta con correo electronico no se puede enviar archivo");
inline const QString TituloCorreo = QStringLiteral("Envio Documento Electronico");

// A series that may become part of a file name: no folder separator and no
// way up.
bool SerieSegura(const QString &serie);

struct Adjuntos {
    QString pdf;
    QString xml;
    // Holds the copy of the XML as issued while the message is sent.
    std::shared_ptr<QTemporaryDir> temporal;
};

// Where the branches put the series' output files; empty when none does.
using BuscarCarpeta = std::function<bool(const QString &serie, QString &carpeta, ErrorBD &error)>;

// The output folder of an invoice's or a note's series, the one the
// printouts write the PDF to.
[[nodiscard]] bool CarpetaDocumentos(const QString &serie, QString &carpeta, ErrorBD &error);

// The document's files in the output folder 'carpeta' gives its series: the
// PDF as the printout wrote it (".PDF", or a ".pdf"), and the XML: for a
// stamped document the one issued (DATOSELECTRONICA.XMLEMITIDO), through a
// temporary copy of the same name when the folder's file is missing or
// differs; for an unstamped one the folder's file. An unsafe series or one
// without a usable folder gives 'mensaje' (for the user) and false; a failed
// read gives 'error'.
[[nodiscard]] bool Preparar(const BuscarCarpeta &carpeta, const QString &serie, qint32 folio,
                            Adjuntos &adjuntos, QString &mensaje, ErrorBD &error);

// MORDAVI = 2: the document went out by e-mail.
[[nodiscard]] bool MarcarEnviado(const QString &serie, qint32 folio, ErrorBD &error);

} // namespace CorreoDocumento
