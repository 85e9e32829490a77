/*
 * Builds FirmaManifiesto answers and reads the request a client sent. Operacion parses the
 * envelope with namespace processing and takes the FirmaManifiesto child of the root's first child
 * element; Hijos, Campo and Espacio all read through it. A parse failure or a missing element
 * gives a null element, so they return an empty list or text.
 */
#include "SobresManifiesto.h"

#include <QDomDocument>

using namespace Qt::StringLiterals;

namespace SobresManifiesto {

namespace {

QDomElement Operacion(QDomDocument &documento, const QByteArray &sobre)
{
    if (!documento.setContent(sobre, true))
        return {};
    return documento.documentElement().firstChildElement().firstChildElement(u"FirmaManifiesto"_s);
}

} // namespace

QByteArray Respuesta(const QString &manifiesto)
{
    return (u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<FirmaManifiestoResponse xmlns=\"http://tempuri.org/\">"
            "<FirmaManifiestoResult xmlns:a=\"http://schemas.datacontract.org/2004/07/WSTimbrado\" "
            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a:manifiesto>"_s +
            manifiesto.toHtmlEscaped() +
            u"</a:manifiesto></FirmaManifiestoResult></FirmaManifiestoResponse></s:Body></s:Envelope>"_s)
        .toUtf8();
}

QByteArray RespuestaBytes(const QByteArray &bytes)
{
    // The Base64 text is ASCII, so Latin-1 keeps it intact.
    return Respuesta(QString::fromLatin1(bytes.toBase64()));
}

QByteArray Pdf()
{
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
}

QStringList Hijos(const QByteArray &sobre)
{
    QDomDocument documento;
    QStringList nombres;
    for (QDomElement e = Operacion(documento, sobre).firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        nombres << e.localName();
    return nombres;
}

QString Campo(const QByteArray &sobre, const QString &nombre)
{
    QDomDocument documento;
    return Operacion(documento, sobre).firstChildElement(nombre).text();
}

QString Espacio(const QByteArray &sobre)
{
    QDomDocument documento;
    // A null element gives an empty namespace.
    return Operacion(documento, sobre).namespaceURI();
}

} // namespace SobresManifiesto
