#include "Mod_ArchivoXML_33Escritura.h"

#include "ComprobanteCfdi33.h"
#include "ReciboCfdi33.h"

#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "core/db/Transaccion.h"

namespace Mod_ArchivoXML_33 {

namespace {

// The stamp's attribute that repeats the seal, in the TFD 1.1 of a 3.3 document.
const QString SelloCfd = QStringLiteral("SelloCFD");

// The stamp's raw lines as the file holds them, under the root's namespace
// declarations: all the file lends it. The rest of the file is the tree's,
// whose elements carry no stamp, so the stamp is judged without parsing the
// whole document again.
QString EnSuLugar(const ArbolCfdi::Elemento &raiz)
{
    QString texto = u'<' + raiz.nombre;
    for (const ArbolCfdi::Atributo &a : raiz.atributos)
        if (a.nombre.startsWith(QLatin1String("xmlns")))
            texto += u' ' + a.nombre + QStringLiteral("=\"") + ArbolCfdi::EscaparAtributo(a.valor) + u'"';
    texto += u'>';
    for (const ArbolCfdi::Elemento &h : raiz.hijos)
        if (h.nombre == QLatin1String("cfdi:Complemento"))
            texto += h.lineasCrudas.join(QStringLiteral("\r\n"));
    return texto + QStringLiteral("</") + raiz.nombre + u'>';
}

} // namespace

bool XmlDe(Lector leer, const QString &atributoSello, const QString &serie, int folio, QByteArray &bytes,
           QString &carpeta, ErrorBD &error)
{
    // The document's rows and catalogs, read as one state of the database.
    const LecturaFija fija;
    // A stamped document kept as issued is those bytes, whatever its rows
    // say now.
    bool hay = false;
    if (!Mod_ArchivoXML_40::CopiaEmitida(serie, folio, bytes, carpeta, hay, error))
        return false;
    if (hay)
        return true;
    ComprobanteCfdi40::Lectura lectura;
    if (!leer(serie, folio, lectura, error))
        return false;
    QString motivo;
    if (!lectura.uuid.isEmpty() && !ComprobanteCfdi40::TimbreValido(EnSuLugar(lectura.raiz), lectura.sello,
                                                                    atributoSello, motivo)) {
        error = ErrorBD::Rechazo(motivo);
        return false;
    }
    bytes = ArbolCfdi::BytesXml(ArbolCfdi::TextoXml(lectura.raiz));
    carpeta = lectura.tipo.carpeta;
    return true;
}

namespace {

bool Cadena(Lector leer, const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    const LecturaFija fija;
    ComprobanteCfdi40::Lectura lectura;
    if (!leer(serie, folio, lectura, error))
        return false;
    cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
    return true;
}

} // namespace

bool EscribirDe(Lector leer, const QString &atributoSello, const QString &serie, int folio,
                const QString &archivo, QString *ruta, ErrorBD *error)
{
    Anotar(error, {});
    QByteArray bytes;
    QString carpeta;
    ErrorBD fallo;
    if (!XmlDe(leer, atributoSello, serie, folio, bytes, carpeta, fallo) ||
        !Mod_ArchivoXML_40::EscribirXml(serie, folio, archivo, carpeta, bytes, ruta, fallo)) {
        Anotar(error, fallo);
        return false;
    }
    return true;
}

bool XMLCFDI33(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    return XmlDe(&ComprobanteCfdi33::Leer, SelloCfd, serie, folio, bytes, carpeta, error);
}

bool XMLPagoCFDI33(const QString &serie, int folio, QByteArray &bytes, QString &carpeta, ErrorBD &error)
{
    return XmlDe(&ReciboCfdi33::Leer, SelloCfd, serie, folio, bytes, carpeta, error);
}

bool CadenaOriginal33(const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    return Cadena(&ComprobanteCfdi33::Leer, serie, folio, cadena, error);
}

bool CadenaOriginalPago33(const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    return Cadena(&ReciboCfdi33::Leer, serie, folio, cadena, error);
}

bool EscribirXMLCFDI33(const QString &serie, int folio, const QString &archivo, QString *ruta, ErrorBD *error)
{
    return EscribirDe(&ComprobanteCfdi33::Leer, SelloCfd, serie, folio, archivo, ruta, error);
}

bool EscribirXMLPagoCFDI33(const QString &serie, int folio, const QString &archivo, QString *ruta,
                           ErrorBD *error)
{
    return EscribirDe(&ReciboCfdi33::Leer, SelloCfd, serie, folio, archivo, ruta, error);
}

} // namespace Mod_ArchivoXML_33
