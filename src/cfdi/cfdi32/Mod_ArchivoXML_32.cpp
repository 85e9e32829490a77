#include "Mod_ArchivoXML_32.h"

#include "Comprobante32.h"

#include "cfdi/cfdi33/Mod_ArchivoXML_33Escritura.h"

namespace Mod_ArchivoXML_32 {

namespace {

// The TFD 1.0 of these versions repeats the seal in this attribute.
const QString SelloCfd = QStringLiteral("selloCFD");

} // namespace

bool XMLCFDI32(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    return Mod_ArchivoXML_33::XmlDe(&Comprobante32::Leer, SelloCfd, serie, folio, bytes, carpeta, error);
}

bool CadenaOriginal32(const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    ComprobanteCfdi40::Lectura lectura;
    if (!Comprobante32::Leer(serie, folio, lectura, error))
        return false;
    cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
    return true;
}

bool EscribirXMLCFDI32(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error)
{
    return Mod_ArchivoXML_33::EscribirDe(&Comprobante32::Leer, SelloCfd, serie, folio, archivo, ruta, error);
}

} // namespace Mod_ArchivoXML_32
