/*
 * Implements a second SOAP stamping client and the extraction of a stamp element from a stamped
 * CFDI. TimbrarDfacture reads the sealed file, builds the envelope from the configured settings,
 * and posts it through PostPac::Enviar. LeerRespuestaDfacture judges the answer, and
 * RechazoDfacture gives the refusal text. The answer's a:codigo decides the path: 100 rebuilds the
 * stamp from six values, 506 cuts the stamp out of the returned CFDI with TimbreDeCfdi, and any
 * other non-empty code is a refusal. Each stamp is parsed by ModTimbre::LeerTimbre before
 * ModPAC::GuardarTimbre stores it.
 */
#include "ModPacDfacture.h"

#include "ModPAC.h"
#include "ModTimbre.h"
#include "Mod_MultiPac.h"
#include "PostPac.h"

#include "core/net/RutaXml.h"

#include <QDomDocument>
#include <QMap>
#include <QUrl>
#include <QXmlStreamReader>

#include <array>

using namespace Qt::StringLiterals;

namespace ModDfacture {

namespace {

const QString TituloEspera = u" Enviando a Web Service SAT... "_s;
const QString RutaServicio = u"/WSTimbradoSOAP.svc"_s;
const QString Resultado = u"/s:Envelope/s:Body/TimbrarCFDI33Response/TimbrarCFDI33Result"_s;
const QString Operacion = u"/s:Envelope/s:Body/TimbrarCFDI33"_s;

QString Plantilla()
{
    return u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><TimbrarCFDI33>"
           "<user>string</user><password>string</password><xml>string</xml>"
           "</TimbrarCFDI33></s:Body></s:Envelope>"_s;
}

QString EspacioConBarra()
{
    QString ns = EspacioNombresDfacture().valor();
    if (!ns.endsWith(u'/'))
        ns += u'/';
    return ns;
}

// The file's lines joined without their ends, byte for byte otherwise: its
// accented letters reach the provider as they were sealed.
QString Sobre(QByteArray cfdi)
{
    // cfdi is taken by value, so stripping it here leaves the caller's bytes as they were read.
    cfdi.replace('\r', QByteArray()).replace('\n', QByteArray());
    QDomDocument documento;
    RutaXml::Cargar(documento, Plantilla());
    // Set as an attribute, so that the serialisation escapes the setting.
    RutaXml::Seleccionar(documento, Operacion)
        .toElement()
        .setAttribute(u"xmlns"_s, EspacioNombresDfacture().valor());
    // User and password come straight from the settings; both default to empty, and an empty value
    // is sent as it is.
    PostPac::PonerTexto(documento, Operacion + u"/user"_s, UsuarioDfacture().valor());
    PostPac::PonerTexto(documento, Operacion + u"/password"_s, PasswordDfacture().valor());
    PostPac::PonerTexto(documento, Operacion + u"/xml"_s, QString::fromLatin1(cfdi.toBase64()));
    return documento.toString(-1);
}

QString Atributo(const QString &nombre, const QString &valor)
{
    // Builds ' name="value"' with the value HTML-escaped, so a quote, & or < in it cannot break
    // the attribute: ("Version", "1.1") gives ' Version="1.1"'.
    return u' ' + nombre + u"=\""_s + valor.toHtmlEscaped() + u'"';
}

// The stamp element of a code 100 answer, made from its six values; empty
// when one is missing.
QString TimbreDeValores(const QDomNode &resultado)
{
    static const std::array<const char *, 6> nombres = {"UUID",     "FechaTimbrado",    "RfcProvCertif",
                                                        "SelloCFD", "NoCertificadoSAT", "SelloSAT"};
    QString texto =
        u"<tfd:TimbreFiscalDigital"_s + Atributo(u"xmlns:tfd"_s, ModTimbre::EspacioTimbre) +
        Atributo(u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s) +
        Atributo(u"xsi:schemaLocation"_s,
                 ModTimbre::EspacioTimbre + u" http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/"
                                            "TimbreFiscalDigitalv11.xsd"_s) +
        Atributo(u"Version"_s, u"1.1"_s);
    for (const char *nombre : nombres) {
        const QString atributo = QString::fromLatin1(nombre);
        const QDomNode nodo = RutaXml::Seleccionar(resultado, u"a:Timbre/a:"_s + atributo);
        // One missing value abandons the whole element, and LeerRespuestaDfacture then reports a
        // data error.
        if (nodo.isNull())
            return {};
        texto += Atributo(atributo, nodo.toElement().text());
    }
    return texto + u"  />"_s;
}

// The stamp element of the stamped CFDI of a code 506 answer.
QString TimbreDeRespuesta(const QDomNode &resultado)
{
    // A missing a:xml gives empty text, which decodes without error to no bytes; TimbreDeCfdi then
    // finds no stamp and returns empty.
    QByteArray base64 = RutaXml::Seleccionar(resultado, u"a:xml"_s).toElement().text().toLatin1();
    base64.replace(' ', QByteArray()).replace('\r', QByteArray()).replace('\n', QByteArray());
    const auto cfdi = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!cfdi)
        return {};
    return TimbreDeCfdi(QString::fromUtf8(*cfdi));
}

QString TextoRechazo(const QDomNode &resultado, const QString &codigo, const QString &serie, int folio)
{
    const auto texto = [&resultado](const QString &ruta) {
        return RutaXml::Seleccionar(resultado, ruta).toElement().text();
    };
    // Serie and folio are joined with no separator: series A with folio 7 gives the line
    // "Documento: A7".
    return u"Problema: \r\nDocumento: "_s + serie + QString::number(folio) + u"\r\n Código: "_s + codigo +
           u"\r\n Mensaje: "_s + texto(u"a:mensaje"_s) + u"\r\n Detalle: "_s + texto(u"a:mensajedetallado"_s);
}

QString Codigo(const QDomNode &resultado)
{
    // Trimmed, so a padded code still equals "100" or "506"; an absent node gives an empty code.
    return RutaXml::Seleccionar(resultado, u"a:codigo"_s).toElement().text().trimmed();
}

// 100 is a stamp and 506 the stamp of an earlier request; any other code
// is the provider's refusal.
bool EsRechazo(const QString &codigo)
{
    return !codigo.isEmpty() && codigo != u"100"_s && codigo != u"506"_s;
}

// The refusal text LeerRespuestaDfacture gives for the code an answer
// states ("Problema: …"); empty when it states none, or a stamp's.
QString RechazoDfacture(const QString &respuesta, const QString &serie, int folio)
{
    QDomDocument documento;
    if (!RutaXml::Cargar(documento, respuesta))
        return {};
    const QDomNode resultado = RutaXml::Seleccionar(documento, Resultado);
    const QString codigo = Codigo(resultado);
    return EsRechazo(codigo) ? TextoRechazo(resultado, codigo, serie, folio) : QString();
}

} // namespace

const Ajuste<QString> &DireccionDfacture()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"DireccionDfacture"_s, QString());
    return ajuste;
}

const Ajuste<QString> &EspacioNombresDfacture()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"EspacioNombresDfacture"_s,
                                        u"http://tempuri.org/"_s);
    return ajuste;
}

const Ajuste<QString> &UsuarioDfacture()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"UsuarioDfacture"_s, QString());
    return ajuste;
}

const Ajuste<QString> &PasswordDfacture()
{
    static const Ajuste<QString> ajuste(u"Servicios"_s, u"PasswordDfacture"_s, QString());
    return ajuste;
}

QString DireccionServicio()
{
    QString base = DireccionDfacture().valor().trimmed();
    if (base.isEmpty())
        return {};
    if (!base.contains(u"://"_s))
        base.prepend(u"https://"_s);
    return QUrl(base).resolved(QUrl(RutaServicio)).toString();
}

bool TimbrarDfacture(const QString &rutaXML, const QString &serie, int folio, const QString &urlSoap,
                     const QString &)
{
    const QByteArray cfdi = PostPac::LeerArchivo(rutaXML);
    if (cfdi.isEmpty())
        return false;
    // The address comes from the settings through DireccionServicio, not from the dispatcher's
    // arguments.
    const QString direccion = DireccionServicio();
    if (!PostPac::DireccionPermitida(direccion))
        return false;
    const QString accion =
        urlSoap.trimmed().isEmpty() ? EspacioConBarra() + u"IWSTimbradoSOAP/TimbrarCFDI33"_s : urlSoap;
    // Cleared only after the file and address checks, so their reasons are kept.
    ModPAC::MensajePAC.clear();
    return PostPac::Enviar(
        Sobre(cfdi), accion, direccion, TituloEspera, serie, folio,
        [&](const QString &respuesta) { return LeerRespuestaDfacture(respuesta, serie, folio); },
        [&](const QString &respuesta) { return RechazoDfacture(respuesta, serie, folio); });
}

bool LeerRespuestaDfacture(const QString &respuesta, const QString &serie, int folio)
{
    // Reset on entry, so every early return below leaves it false.
    ModPAC::TimbradoExitoso = false;
    QDomDocument documento;
    if (!PostPac::CargarRespuesta(documento, respuesta))
        return false;
    const QDomNode resultado = RutaXml::Seleccionar(documento, Resultado);
    const QString codigo = Codigo(resultado);
    // An answer without a code is a reading error, not a refusal, so RechazoLeido stays unset.
    if (codigo.isEmpty()) {
        ModPAC::MensajePAC =
            PostPac::ErrorDeLectura(u"No se encontró el código de la respuesta (a:codigo)"_s);
        return false;
    }
    if (EsRechazo(codigo)) {
        ModPAC::MensajePAC = TextoRechazo(resultado, codigo, serie, folio);
        Mod_MultiPac::RechazoLeido = true;
        return false;
    }
    // 506 is the provider's stamp of an earlier request: the element is
    // taken as it stands in the CFDI, since the values alone would lose its
    // Leyenda and with it the SelloSAT.
    const QString timbre = codigo == u"100"_s ? TimbreDeValores(resultado) : TimbreDeRespuesta(resultado);
    ModTimbre::Timbre leido;
    QString motivo;
    // Read here so that a value holding "Error" is not taken for a report.
    if (timbre.isEmpty() || !ModTimbre::LeerTimbre(timbre, leido, motivo)) {
        ModPAC::MensajePAC = ModTimbre::ErrorDatos;
        return false;
    }
    // A DFacture stamp is not checked for a test mode.
    return ModPAC::GuardarTimbre(timbre, serie, folio, {}, false);
}

QString TimbreDeCfdi(const QString &texto)
{
    // The reader skips a byte order mark, and its offsets with it.
    const QString cfdi = texto.startsWith(QChar(0xFEFF)) ? texto.mid(1) : texto;
    QXmlStreamReader lector(cfdi);
    // inicio holds the stamp's '<' once it is found (-1 before that). insercion is the point just
    // after its qualified name, where the missing namespace declarations go. anidados counts the
    // elements open inside the stamp.
    qsizetype inicio = -1;
    qsizetype insercion = 0;
    QString declaraciones;
    int anidados = 0;
    while (!lector.atEnd()) {
        const QXmlStreamReader::TokenType tipo = lector.readNext();
        if (tipo == QXmlStreamReader::StartElement) {
            if (inicio >= 0) {
                ++anidados;
                continue;
            }
            // Matched by namespace URI and local name, so any prefix the CFDI uses for the stamp
            // is accepted.
            if (lector.namespaceUri() != ModTimbre::EspacioTimbre ||
                lector.name() != u"TimbreFiscalDigital"_s)
                continue;
            // characterOffset lies just past the start tag, so the last '<' before it opens that
            // tag. For "<a><tfd:T x="1">", the offset is 16, inicio is 3, and insercion is 3 + 1 +
            // 5 = 9, right after "<tfd:T".
            inicio = cfdi.lastIndexOf(u'<', lector.characterOffset() - 1);
            insercion = inicio + 1 + lector.qualifiedName().size();
            // The prefixes the element uses that an ancestor declared.
            QMap<QString, QString> usados{{lector.prefix().toString(), lector.namespaceUri().toString()}};
            for (const QXmlStreamAttribute &a : lector.attributes())
                if (!a.prefix().isEmpty())
                    usados.insert(a.prefix().toString(), a.namespaceUri().toString());
            // Prefixes the element declares itself are dropped, because the cut text already
            // carries those declarations. What remains was declared by an ancestor and would be
            // lost once the element is cut out.
            for (const QXmlStreamNamespaceDeclaration &d : lector.namespaceDeclarations())
                usados.remove(d.prefix().toString());
            // The empty key, the default namespace, becomes xmlns; every other prefix becomes
            // xmlns:prefix.
            for (auto it = usados.cbegin(); it != usados.cend(); ++it)
                declaraciones +=
                    Atributo(it.key().isEmpty() ? u"xmlns"_s : u"xmlns:"_s + it.key(), it.value());
        } else if (tipo == QXmlStreamReader::EndElement && inicio >= 0) {
            // An end tag inside the stamp closes a nested element; only the end with no nested
            // element open belongs to the stamp.
            if (anidados-- > 0)
                continue;
            // characterOffset lies past the end tag, so the slice runs from the stamp's '<' to its
            // final '>'. The declarations go in at insercion, shifted by inicio into the slice.
            return cfdi.mid(inicio, lector.characterOffset() - inicio)
                .insert(insercion - inicio, declaraciones);
        }
    }
    // Reached when no stamp is found or the text ends before its end tag; a parse error also stops
    // the reader here.
    return {};
}

} // namespace ModDfacture
