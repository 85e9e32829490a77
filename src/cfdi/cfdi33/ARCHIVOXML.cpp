/*
 * Delegates the raw-line text escape to Mod_Cadena_33::EscaparXMLEnie.
 */
#include "ARCHIVOXML.h"

#include "cfdi/cfdi40/Mod_Cadena_33.h"

namespace ARCHIVOXML {

QString EscaparTextoXML(const QString &texto)
{
    return Mod_Cadena_33::EscaparXMLEnie(texto, 0);
}

} // namespace ARCHIVOXML
