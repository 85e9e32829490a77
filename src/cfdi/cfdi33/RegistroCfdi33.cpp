/*
 * Connects the CFDI 3.3 invoice and payment-receipt writers to the duplicate-XML hooks of
 * Mod_ArchivoXML_33.
 */
#include "RegistroCfdi33.h"

#include "Mod_ArchivoXML_33Escritura.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"

namespace RegistroCfdi33 {

void RegistrarVentanas()
{
    Mod_ArchivoXML_33::GenerarXMLCFDI33 = &Mod_ArchivoXML_33::EscribirXMLCFDI33;
    Mod_ArchivoXML_33::GenerarXMLPagoCFDI33 = &Mod_ArchivoXML_33::EscribirXMLPagoCFDI33;
}

} // namespace RegistroCfdi33
