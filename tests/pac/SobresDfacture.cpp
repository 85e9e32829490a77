/*
 * Builds the answers of the TimbrarCFDI33 service. Respuesta wraps a code and raw member markup,
 * and RespuestaTimbre, RespuestaCfdi and RespuestaRechazo fill it for a stamp, an already stamped
 * document and a refusal. CfdiTimbrado makes the stamped document that RespuestaCfdi carries. Xml
 * decodes an a:xml-style payload through SobresAteb::Elemento.
 */
#include "SobresDfacture.h"

#include "SobresAteb.h"

#include <QDomDocument>

using namespace Qt::StringLiterals;

namespace SobresDfacture {

QByteArray Respuesta(const QString &codigo, const QString &miembros)
{
    // codigo and miembros go in unescaped, so miembros must already be well-formed markup.
    return (u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<TimbrarCFDI33Response xmlns=\"http://tempuri.org/\">"
            "<TimbrarCFDI33Result xmlns:a=\"http://schemas.datacontract.org/2004/07/WSTimbrado\" "
            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a:codigo>"_s +
            codigo + u"</a:codigo>"_s + miembros +
            u"</TimbrarCFDI33Result></TimbrarCFDI33Response></s:Body></s:Envelope>"_s)
        .toUtf8();
}

QByteArray RespuestaTimbre(const QString &timbre)
{
    QDomDocument documento;
    // An unparseable stamp gives an empty array instead of an envelope, and a missing attribute
    // gives an empty member.
    if (!documento.setContent(timbre, true))
        return {};
    const QDomElement e = documento.documentElement();
    // The service writes its members in alphabetical order.
    QString miembros = u"<a:Timbre>"_s;
    for (const char *nombre :
         {"FechaTimbrado", "NoCertificadoSAT", "RfcProvCertif", "SelloCFD", "SelloSAT", "UUID"}) {
        const QString n = QString::fromLatin1(nombre);
        miembros += u"<a:"_s + n + u'>' + e.attribute(n).toHtmlEscaped() + u"</a:"_s + n + u'>';
    }
    return Respuesta(u"100"_s,
                     u"<a:mensaje>Timbrado exitoso</a:mensaje><a:mensajedetallado i:nil=\"true\"/>"_s +
                         miembros + u"</a:Timbre><a:xml i:nil=\"true\"/>"_s);
}

QByteArray RespuestaCfdi(const QByteArray &cfdiTimbrado)
{
    // The whole CFDI travels as Base64, while the Timbre is nil.
    return Respuesta(u"506"_s,
                     u"<a:mensaje>El CFDI ya fue timbrado</a:mensaje><a:Timbre i:nil=\"true\"/><a:xml>"_s +
                         QString::fromLatin1(cfdiTimbrado.toBase64()) + u"</a:xml>"_s);
}

QByteArray RespuestaRechazo(const QString &codigo, const QString &mensaje, const QString &detalle)
{
    return Respuesta(codigo, u"<a:mensaje>"_s + mensaje.toHtmlEscaped() +
                                 u"</a:mensaje><a:mensajedetallado>"_s + detalle.toHtmlEscaped() +
                                 u"</a:mensajedetallado><a:Timbre i:nil=\"true\"/>"_s);
}

QByteArray CfdiTimbrado(QByteArray cfdi, const QString &timbre)
{
    const QByteArray cierre = "</cfdi:Complemento>";
    // replace changes every occurrence. An existing Complemento gets the stamp before its closing
    // tag; otherwise a new Complemento is added before the closing Comprobante. With neither tag,
    // the CFDI comes back unchanged.
    if (cfdi.contains(cierre))
        return cfdi.replace(cierre, QByteArray(timbre.toUtf8() + cierre));
    return cfdi.replace("</cfdi:Comprobante>",
                        QByteArray("<cfdi:Complemento>" + timbre.toUtf8() + cierre + "</cfdi:Comprobante>"));
}

QByteArray Xml(const QByteArray &sobre)
{
    // Elemento parses without namespace processing, so "xml" is matched against the tag as
    // written, prefix included.
    return QByteArray::fromBase64(SobresAteb::Elemento(sobre, u"xml"_s).toLatin1());
}

} // namespace SobresDfacture
