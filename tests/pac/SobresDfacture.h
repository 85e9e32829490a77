#pragma once

#include <QByteArray>
#include <QString>

// The DFacture service as the tests play it: its answers to TimbrarCFDI33,
// and the reading of what the client sent.
namespace SobresDfacture {

// An answer with that code and, inside TimbrarCFDI33Result, the members
// given as markup.
QByteArray Respuesta(const QString &codigo, const QString &miembros);

// Code 100 with the values of the stamp text as a:Timbre members.
QByteArray RespuestaTimbre(const QString &timbre);

// Code 506 with the stamped CFDI as Base64 in a:xml.
QByteArray RespuestaCfdi(const QByteArray &cfdiTimbrado);

// A refusal: its code, message and detail.
QByteArray RespuestaRechazo(const QString &codigo, const QString &mensaje, const QString &detalle);

// The CFDI as the service returns it stamped: the stamp text inside its
// cfdi:Complemento (one is added when it has none).
QByteArray CfdiTimbrado(QByteArray cfdi, const QString &timbre);

// The decoded xml of a received envelope.
QByteArray Xml(const QByteArray &sobre);

} // namespace SobresDfacture
