#pragma once

#include <QByteArray>
#include <QString>

// The cancellation answers of Prodigia and DFacture as the tests play them,
// and the acknowledgement they carry.
namespace SobresCancelacion {

// An acknowledgement as the authority writes it: declaration, root with
// attributes, nested elements, one of them holding "Ñ".
QString Acuse();
// The same document as the client keeps it: without whitespace between
// elements, the declaration on a line of its own.
QString AcuseCompacto();
// The same indented as the acknowledgement file holds it.
QString AcuseIndentado();

// A servicioCancel document: accepted ("true") with the code of the
// document's cancellation and the acknowledgement's Base64, or refused with
// the provider's code and message.
QString ServicioAceptado(const QString &codigo, const QByteArray &acuseBase64);
QString ServicioRechazado(const QString &codigo, const QString &mensaje);

// The SOAP answer of cancelar carrying servicio as the text of return.
QByteArray RespuestaCancelar(const QString &servicio);

// The SOAP answer of DFacture's AcuseCancelacion carrying that a:acuse text.
QByteArray RespuestaAcuse(const QByteArray &acuseBase64);

} // namespace SobresCancelacion
