/*
 * Fixed cancellation acknowledgements in three layouts, and the SOAP answers that carry them. The
 * three Acuse texts hold the same elements and differ only in whitespace: Acuse uses "\n" and ends
 * with one, AcuseCompacto has "\r\n" only after the declaration, and AcuseIndentado uses "\r\n"
 * throughout with no final line break. ServicioAceptado and ServicioRechazado build the inner
 * servicioCancel document. RespuestaCancelar escapes that document into return as text, while
 * RespuestaAcuse puts Base64 bytes straight into a:acuse.
 */
#include "SobresCancelacion.h"

using namespace Qt::StringLiterals;

namespace SobresCancelacion {

QString Acuse()
{
    // The Firma text holds a non-ASCII character, so its bytes differ between UTF-8 and Latin-1.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Acuse Fecha=\"2024-03-01T10:00:00\" RfcEmisor=\"EKU9003173C9\">\n"
           "  <Folios>\n    <UUID>6F1C2A6E-0000-4000-8000-000000000017</UUID>\n"
           "    <EstatusUUID>201</EstatusUUID>\n  </Folios>\n"
           "  <Firma>AÑO</Firma>\n</Acuse>\n"_s;
}

QString AcuseCompacto()
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<Acuse Fecha=\"2024-03-01T10:00:00\" RfcEmisor=\"EKU9003173C9\"><Folios>"
           "<UUID>6F1C2A6E-0000-4000-8000-000000000017</UUID><EstatusUUID>201</EstatusUUID></Folios>"
           "<Firma>AÑO</Firma></Acuse>"_s;
}

QString AcuseIndentado()
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<Acuse Fecha=\"2024-03-01T10:00:00\" RfcEmisor=\"EKU9003173C9\">\r\n"
           "  <Folios>\r\n    <UUID>6F1C2A6E-0000-4000-8000-000000000017</UUID>\r\n"
           "    <EstatusUUID>201</EstatusUUID>\r\n  </Folios>\r\n"
           "  <Firma>AÑO</Firma>\r\n</Acuse>"_s;
}

QString ServicioAceptado(const QString &codigo, const QByteArray &acuseBase64)
{
    // Base64 is ASCII, so reading it as Latin-1 keeps it unchanged. Only the inner cancellation
    // code varies; the uuid matches the acknowledgements, and the outer code is always 0.
    return u"<servicioCancel><acuseCancelBase64>"_s + QString::fromLatin1(acuseBase64) +
           u"</acuseCancelBase64><cancelaciones><cancelacion><codigo>"_s + codigo +
           u"</codigo><uuid>6F1C2A6E-0000-4000-8000-000000000017</uuid></cancelacion></cancelaciones>"
           "<codigo>0</codigo><mensaje>ok</mensaje><statusOk>true</statusOk></servicioCancel>"_s;
}

QString ServicioRechazado(const QString &codigo, const QString &mensaje)
{
    // mensaje is escaped; codigo goes in as given.
    return u"<servicioCancel><codigo>"_s + codigo + u"</codigo><mensaje>"_s + mensaje.toHtmlEscaped() +
           u"</mensaje><statusOk>false</statusOk></servicioCancel>"_s;
}

QByteArray RespuestaCancelar(const QString &servicio)
{
    // The whole servicio is escaped, so the client gets it as the text of return and must parse it
    // a second time.
    return (u"<?xml version='1.0' encoding='UTF-8'?>"
            "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
            "<ns2:cancelarResponse xmlns:ns2=\"http://timbrado.ws.pade.mx\"><return>"_s +
            servicio.toHtmlEscaped() + u"</return></ns2:cancelarResponse></S:Body></S:Envelope>"_s)
        .toUtf8();
}

QByteArray RespuestaAcuse(const QByteArray &acuseBase64)
{
    // Joined as bytes with no escaping, which the Base64 alphabet never needs.
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<AcuseCancelacionResponse xmlns=\"http://tempuri.org/\"><AcuseCancelacionResult "
           "xmlns:a=\"http://schemas.datacontract.org/2004/07/WSTimbrado\"><a:acuse>" +
           acuseBase64 +
           "</a:acuse></AcuseCancelacionResult></AcuseCancelacionResponse></s:Body></s:Envelope>";
}

} // namespace SobresCancelacion
