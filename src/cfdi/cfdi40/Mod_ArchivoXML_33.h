#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

// Text and file helpers every CFDI writer shares.
namespace Mod_ArchivoXML_33 {

// & > < " ' as their entities, "&" first (an entity already in the text is
// escaped again).
QString EscaparXML(const QString &texto);

// Mode 2 only removes the byte-order mark read as single bytes ("ï»¿");
// any other mode escapes & > < ' (not the double quote), then removes that
// mark and every tab.
QString LimpiarTextoXML(const QString &texto, int modo);

// The temporary file a writer printed (Windows-1252, lines ended by CR LF or
// a lone CR) becomes the final file: UTF-8 with byte-order mark, CR LF after
// every line. The final file is replaced whole or left as it was; the
// temporary one is removed once the final one is in place. False, with the
// reason in *error, when either step failed.
bool GuardarXMLUTF8(const QString &rutaTemporal, const QString &rutaFinal, QString *error = nullptr);

// The writers of the older versions, which their own subsystems install:
// the duplicate of a "3.3" invoice or receipt and of a "3.3" credit note
// (written as CFDI 3.2). Same arguments as the 4.0 writers; unset, a
// duplicate of such a document cannot be written.
using EscritorXml = std::function<bool(const QString &serie, int folio, const QString &archivo, QString *ruta,
                                       ErrorBD *error)>;
inline EscritorXml GenerarXMLCFDI33;
inline EscritorXml GenerarXMLPagoCFDI33;
inline EscritorXml GenerarXMLNotaCredito32;
// A CFDI 3.2 or 3.0 invoice, which its stored original string names as such.
inline EscritorXml GenerarXMLFactura32;

} // namespace Mod_ArchivoXML_33
