#pragma once

#include <QString>

namespace Mod_Cadena_33 {

// EscaparXML, then "Ñ" becomes "ñ" unless mantener is 1.
QString EscaparXMLEnie(const QString &texto, int mantener);

// The cleaning of a value for the XML and the original string: blanks
// trimmed, line breaks, tabs, backspaces, ø and "`" removed, capital accented
// vowels and ordinal signs made plain, apostrophes removed, then "´" and "’"
// each one apostrophe and curly double quotes plain ones, and runs of blanks
// collapsed (a run that reaches the end keeps two). An empty result is one
// blank.
QString NormalizarValorCadena(const QString &texto);

} // namespace Mod_Cadena_33
