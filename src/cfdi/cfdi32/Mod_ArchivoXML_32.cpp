/*
 * Writes CFDI 3.2 and 3.0 documents by lending the shared writers a reader of these versions.
 * Comprobante32::LeerArchivo builds the tree from the stored rows. The 3.3 helpers XmlDe and
 * EscribirDe turn that tree into bytes or a file, using the selloCFD attribute name.
 * EscribirDeArbol skips the read and finishes a tree the caller already built. SerieDeClase guards
 * the per-kind writers, so a series declared for one header table never produces another kind's
 * file.
 */
#include "Mod_ArchivoXML_32.h"

#include "Comprobante32.h"

#include "cfdi/cfdi33/Mod_ArchivoXML_33Escritura.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"

namespace Mod_ArchivoXML_32 {

namespace {

// The TFD 1.0 of these versions repeats the seal in this attribute.
const QString SelloCfd = QStringLiteral("selloCFD");

} // namespace

bool XMLCFDI32(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    return Mod_ArchivoXML_33::XmlDe(&Comprobante32::LeerArchivo, SelloCfd, serie, folio, bytes, carpeta, error);
}

bool CadenaOriginal32(const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    // Only lectura.raiz feeds the string. A failed read returns false and leaves cadena untouched.
    ComprobanteCfdi40::Lectura lectura;
    if (!Comprobante32::LeerArchivo(serie, folio, lectura, error))
        return false;
    cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
    return true;
}

bool EscribirXMLCFDI32(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error)
{
    return Mod_ArchivoXML_33::EscribirDe(&Comprobante32::LeerArchivo, SelloCfd, serie, folio, archivo, ruta, error);
}

bool EscribirDeArbol(const QString &serie, int folio, const QString &archivo, ComprobanteCfdi40::Lectura &arbol,
                     const QString &sello, QString *ruta, ErrorBD *error)
{
    // error is a pointer that callers may leave null, so reasons gather in a local ErrorBD and are
    // handed on through Anotar only on failure.
    ErrorBD fallo;
    // Completar runs first so the tree carries the given seal before it is serialized. Because ||
    // stops at the first failure, no file is written when completion fails. The file goes to the
    // folder of the tree's series type.
    if (!Comprobante32::Completar(serie, folio, arbol, sello, fallo) ||
        !Mod_ArchivoXML_40::EscribirXml(serie, folio, archivo, arbol.tipo.carpeta,
                                        ArbolCfdi::BytesXml(ArbolCfdi::TextoXml(arbol.raiz)), ruta, fallo)) {
        Anotar(error, fallo);
        return false;
    }
    return true;
}

bool SerieDeClase(const QString &tabla, const QString &serie, ErrorBD &error)
{
    ComprobanteCfdi40::TipoSerie tipo;
    if (!ComprobanteCfdi40::SerieDeclarada(serie, tipo, error))
        return false;
    // The comparison ignores letter case, so a series declared for "facturas" passes for tabla
    // "FACTURAS".
    if (tipo.tablaDocumento.compare(tabla, Qt::CaseInsensitive) == 0)
        return true;
    // Example: tabla NOTASCARGO with a series declared for FACTURAS is refused as "la serie X es
    // de FACTURAS, no de NOTASCARGO".
    error = ErrorBD::Rechazo(QStringLiteral("la serie ") + serie + QStringLiteral(" es de ") +
                             tipo.tablaDocumento + QStringLiteral(", no de ") + tabla);
    return false;
}

bool EscribirXMLDeClase(const QString &tabla, const QString &serie, int folio, const QString &archivo,
                        QString *ruta, ErrorBD *error)
{
    ErrorBD fallo;
    // The series is checked before anything is read or written. On a match the general writer gets
    // the caller's error pointer directly.
    if (!SerieDeClase(tabla, serie, fallo)) {
        Anotar(error, fallo);
        return false;
    }
    return EscribirXMLCFDI32(serie, folio, archivo, ruta, error);
}

} // namespace Mod_ArchivoXML_32

namespace Mod_ArchivoXML_33 {

// Each note writer is EscribirXMLDeClase fixed to its header table, so a series of another kind is
// refused instead of written.
bool GenerarXMLNotaDescuento32(const QString &serie, int folio, const QString &archivo, QString *ruta,
                               ErrorBD *error)
{
    return Mod_ArchivoXML_32::EscribirXMLDeClase(QStringLiteral("NOTASDESC"), serie, folio, archivo, ruta, error);
}

bool GenerarXMLNotaCargo32(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error)
{
    return Mod_ArchivoXML_32::EscribirXMLDeClase(QStringLiteral("NOTASCARGO"), serie, folio, archivo, ruta, error);
}

} // namespace Mod_ArchivoXML_33
