/*
 * Builds the canned texts a fake stamping service exchanges in tests: a sample CFDI, that CFDI
 * with a stamp spliced in, the servicioTimbrado result document, and the SOAP envelope that
 * carries it. The pieces nest in order. Timbrar's output fits Servicio's cfdiTimbrado, and
 * Servicio's text becomes Respuesta's servicio. A reader of the envelope must unescape return and
 * then base64-decode xmlBase64 to get the stamped CFDI back.
 */
#include "SobresProdigia.h"

#include "SobresAteb.h"

using namespace Qt::StringLiterals;

namespace SobresProdigia {

QByteArray Cfdi()
{
    // The leading U+FEFF byte-order mark and the CRLF line ends are part of the sample. After
    // toUtf8 the mark becomes three bytes at the front, and the accented name becomes multi-byte
    // sequences.
    return (u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:schemaLocation=\"http://www.sat.gob.mx/cfd/4 "
            "http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd\" Version=\"4.0\" Serie=\"A\" "
            "Folio=\"17\" "
            "Total=\"1160.5\" Sello=\""_s +
            SobresAteb::SelloFijo +
            u"\">\r\n"
            "  <cfdi:Emisor Rfc=\"EKU9003173C9\" Nombre=\"ESCUELA KEMPER URGATE\" RegimenFiscal=\"601\"/>\r\n"
            "  <cfdi:Receptor Rfc=\"URE180429TM6\" Nombre=\"PEÑA ÓPTICA ÁLAMO\"/>\r\n"
            "  <cfdi:Complemento>\r\n"
            "    <implocal:ImpuestosLocales xmlns:implocal=\"http://www.sat.gob.mx/implocal\" "
            "xsi:schemaLocation=\"http://www.sat.gob.mx/implocal "
            "http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd\" version=\"1.0\" "
            "TotaldeRetenciones=\"0.00\" TotaldeTraslados=\"0.00\"/>\r\n"
            "  </cfdi:Complemento>\r\n"
            "</cfdi:Comprobante>\r\n"_s)
        .toUtf8();
}

QString Timbrar(const QString &cfdi, const QString &timbre)
{
    QString tfd = timbre;
    // The match is exact text including its leading space, so a declaration written with other
    // spacing or quotes is left in place.
    tfd.remove(u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_s);
    QString timbrado = cfdi;
    const QString cierre = u"</cfdi:Complemento>"_s;
    // lastIndexOf picks the final closing Complemento, so the stamp lands after any complement
    // already there, such as the local-taxes element of Cfdi().
    const qsizetype p = timbrado.lastIndexOf(cierre);
    if (p >= 0)
        return timbrado.insert(p, tfd);
    // With no Complemento at all, a new one wrapping the stamp is put just before the closing root
    // tag.
    return timbrado.insert(timbrado.lastIndexOf(u"</cfdi:Comprobante>"_s),
                           u"<cfdi:Complemento>"_s + tfd + cierre);
}

QString Servicio(const QString &timbradoOk, const QString &codigo, const QString &mensaje,
                 const QString &cfdiTimbrado, const QString &uuid)
{
    // Only mensaje is escaped; timbradoOk, codigo and uuid are inserted as given.
    QString texto = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><servicioTimbrado><timbradoOk>"_s +
                    timbradoOk + u"</timbradoOk><codigo>"_s + codigo + u"</codigo><mensaje>"_s +
                    mensaje.toHtmlEscaped() + u"</mensaje>"_s;
    texto += u"<UUID>"_s + uuid +
             u"</UUID><FechaTimbrado>2023-01-05T10:21:00</FechaTimbrado>"
             "<noCertificadoSAT>30001000000500003416</noCertificadoSAT>"
             "<selloSAT>c2VsbG8=</selloSAT>"_s;
    // An empty text omits xmlBase64. Otherwise the base64 covers the UTF-8 bytes, so "Ñ" counts as
    // two bytes before encoding.
    if (!cfdiTimbrado.isEmpty())
        texto += u"<xmlBase64>"_s + QString::fromLatin1(cfdiTimbrado.toUtf8().toBase64()) + u"</xmlBase64>"_s;
    return texto + u"</servicioTimbrado>"_s;
}

QByteArray Respuesta(const QString &servicio)
{
    // servicio is escaped as text, so the inner document travels as character data of return
    // rather than as child elements.
    return (u"<?xml version='1.0' encoding='UTF-8'?>"
            "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
            "<ns2:timbradoResponse xmlns:ns2=\"http://tempuri.org/\"><return>"_s +
            servicio.toHtmlEscaped() + u"</return></ns2:timbradoResponse></S:Body></S:Envelope>"_s)
        .toUtf8();
}

} // namespace SobresProdigia
