#pragma once

#include <QByteArray>
#include <QString>

// The Prodigia service as the tests play it: its answers, the CFDI it
// stamps, and the reading of what the client sent.
namespace SobresProdigia {

// A CFDI 4.0 whose local-taxes complement declares its own namespace, with
// "Ñ", "Ó" and "Á" in a name, sealed with SobresAteb::SelloFijo, total
// 1160.5.
QByteArray Cfdi();

// The stamped CFDI the service returns: the stamp put last into the
// Complemento, its xmlns:xsi left to the root that declares it (as the
// service writes it).
QString Timbrar(const QString &cfdi, const QString &timbre);

// The servicioTimbrado document with the stamp's values, xmlBase64 the
// stamped CFDI's UTF-8 bytes (no xmlBase64 when it is empty).
QString Servicio(const QString &timbradoOk, const QString &codigo, const QString &mensaje,
                 const QString &cfdiTimbrado, const QString &uuid);

// The SOAP answer of timbrado carrying servicio as the text of return.
QByteArray Respuesta(const QString &servicio);

} // namespace SobresProdigia
