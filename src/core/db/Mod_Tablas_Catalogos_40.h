#pragma once

#include <QString>

// What the tables of the CFDI 4.0 steps ask of the SQL written against them.
namespace Mod_Tablas_Catalogos_40 {

// The year column of INFORMACIONGLOBAL, as SQL text must spell it. Both
// engines fold only the ASCII letters of a name, so the ñ must stay in lower
// case: written so, unquoted, it is found on both engines whatever the case
// of its other letters, while "AÑO" is found by neither. Results may still
// be read by the name "AÑO", since Qt matches field names by Unicode case.
inline const QString ColumnaAnio = QStringLiteral("Año");

} // namespace Mod_Tablas_Catalogos_40
