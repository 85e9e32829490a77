#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

// What the tables of the CFDI 4.0 steps ask of the SQL written against them.
namespace Mod_Tablas_Catalogos_40 {

// The year column of INFORMACIONGLOBAL, as SQL text must spell it. Both
// engines fold only the ASCII letters of a name, so the ñ must stay in lower
// case: written so, unquoted, it is found on both engines whatever the case
// of its other letters, while "AÑO" is found by neither. Results may still
// be read by the name "AÑO", since Qt matches field names by Unicode case.
inline const QString ColumnaAnio = QStringLiteral("Año");

// The key of the SAT catalog row whose key or description is the value
// (the catalogs by number, as the SAT catalogs' module numbers them); empty
// when none is. The SAT catalogs fill it when they register; until then the
// steps that need it leave the rows as they are.
inline std::function<QString(const QString &valor, int catalogo, ErrorBD *error)> TraerClaveCatalogo;

} // namespace Mod_Tablas_Catalogos_40
