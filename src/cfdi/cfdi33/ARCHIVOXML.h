#pragma once

#include <QString>

// The text escape of the CFDI 3.x writers' raw lines (the addenda block).
namespace ARCHIVOXML {

// & > < " ' as their entities, then "Ñ" as "ñ".
QString EscaparTextoXML(const QString &texto);

} // namespace ARCHIVOXML
