/*
 * Holds the cancellation's shared write of the outcome to the database and its SOAP envelope
 * builder.
 */
#include "ResultadoCancelacion.h"

#include "core/db/Consulta.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace ResultadoCancelacion {

bool GuardarCodigo(const QString &serie, qint32 folio, const QString &codigo, const QString *acuse, ErrorBD &error)
{
    // Placeholders bind in order: the code, then the acknowledgement when given, then series and
    // folio. A null acuse pointer leaves the stored acknowledgement untouched.
    Consulta q(acuse ? u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ?, ACUSECANCELACION = COALESCE(?, '') "
                       u"WHERE SERIE = ? AND FOLIO = ?"_s
                     : u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = ?"_s);
    q << codigo;
    if (acuse)
        q << *acuse;
    q << serie << folio;
    return q.Ejecutar() || q.Fallo(&error);
}

QByteArray SobreSoap(const QString &prefijo, const Escritor &cuerpo, const Escritor &cabecera, bool cabeceraVacia)
{
    QByteArray sobre;
    QXmlStreamWriter w(&sobre);
    w.writeStartDocument();
    const QString soap = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
    // The xsi and xsd namespaces are declared on the Envelope only when a header writer is given.
    if (cabecera) {
        w.writeNamespace(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"xsi"_s);
        w.writeNamespace(u"http://www.w3.org/2001/XMLSchema"_s, u"xsd"_s);
    }
    w.writeNamespace(soap, prefijo);
    // Example: prefijo 'soapenv' yields soapenv:Envelope, an optional soapenv:Header, then
    // soapenv:Body holding what cuerpo writes.
    w.writeStartElement(soap, u"Envelope"_s);
    if (cabecera) {
        w.writeStartElement(soap, u"Header"_s);
        cabecera(w);
        w.writeEndElement();
    } else if (cabeceraVacia) {
        w.writeEmptyElement(soap, u"Header"_s);
    }
    w.writeStartElement(soap, u"Body"_s);
    cuerpo(w);
    // Closes Body, then Envelope.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return sobre;
}

} // namespace ResultadoCancelacion
