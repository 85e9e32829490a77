#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

namespace Mod_ArchivoXML_40 {

// Writes the CFDI 4.0 XML of a saved, sealed invoice or note: into the
// series' output folder as series + folio + ".xml" when archivo is blank,
// otherwise to archivo. UTF-8 with byte-order mark, CR LF after every line,
// written whole: a failure leaves any earlier file as it was. The path
// written goes to *ruta; false, with the reason in *error, when the series,
// its folder, the document, the certificate or the database failed.
[[nodiscard]] bool GenerarXMLCFDI40(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                    ErrorBD *error = nullptr);

// The file's text (without byte-order mark) as GenerarXMLCFDI40 writes it.
[[nodiscard]] bool TextoXMLCFDI40(const QString &serie, int folio, QString &texto, QString &carpeta, ErrorBD &error);

} // namespace Mod_ArchivoXML_40
