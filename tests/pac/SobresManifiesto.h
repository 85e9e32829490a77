#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The agreement service as the tests play it: its answers to
// FirmaManifiesto, a small PDF, and the reading of what the client sent.
namespace SobresManifiesto {

// A FirmaManifiesto answer whose a:manifiesto holds the text.
QByteArray Respuesta(const QString &manifiesto);

// An answer carrying the bytes as Base64, as the service sends a PDF.
QByteArray RespuestaBytes(const QByteArray &bytes);

// A PDF of a few bytes.
QByteArray Pdf();

// The names of the request's FirmaManifiesto children, in order, and the
// text of one of them; empty when the request is not XML.
QStringList Hijos(const QByteArray &sobre);
QString Campo(const QByteArray &sobre, const QString &nombre);

// The namespace of the FirmaManifiesto element.
QString Espacio(const QByteArray &sobre);

} // namespace SobresManifiesto
