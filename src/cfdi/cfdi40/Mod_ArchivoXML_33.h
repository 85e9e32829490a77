#pragma once

#include <QString>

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

} // namespace Mod_ArchivoXML_33
