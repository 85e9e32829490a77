#include "RegistroCfdi32.h"

#include "Mod_ArchivoXML_32.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"

namespace RegistroCfdi32 {

void RegistrarVentanas()
{
    // One writer serves every kind: the document's series says which.
    Mod_ArchivoXML_33::GenerarXMLFactura32 = &Mod_ArchivoXML_32::EscribirXMLCFDI32;
    Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = &Mod_ArchivoXML_32::EscribirXMLCFDI32;
}

} // namespace RegistroCfdi32
