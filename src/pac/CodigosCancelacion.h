#pragma once

#include <QString>

// The cancellation outcome of a document as DATOSELECTRONICA keeps it
// (CODIGOCANCELACION and ACUSECANCELACION), one vocabulary for the PAC
// clients that write it, the tax authority's status query that moves it and
// everything that reads it. Codes are compared trimmed: older rows carry
// them padded.
namespace CodigosCancelacion {

inline const QString Cancelado = QStringLiteral("201");
inline const QString PreviamenteCancelado = QStringLiteral("202");
inline const QString NoAplicable = QStringLiteral("203");
inline const QString NoExiste = QStringLiteral("205");
inline const QString EnProceso = QStringLiteral("211");
inline const QString EnProcesoReceptor = QStringLiteral("214");
inline const QString FormatoIncorrecto = QStringLiteral("402");
inline const QString NoEncontrado = QStringLiteral("602");
// What the Prodigia client stores when its answer was missing or unreadable.
inline const QString NoSePudoCancelar = QStringLiteral("No se pudo cancelar");

// The messages the clients show with a code.
inline const QString TextoCancelado = QStringLiteral("El Documento Electronico ha sido Cancelalado");
inline const QString TextoPreviamenteCancelado = QStringLiteral("El UUID ha sido Previamente Cancelado");
inline const QString TextoNoAplicable = QStringLiteral("UUID No aplicable para cancelación");
inline const QString TextoNoExiste = QStringLiteral("UUID No existe");
inline const QString TextoFormatoIncorrecto = QStringLiteral("El UUID enviado no tiene un formato correcto");
inline const QString TextoNoEncontrado = QStringLiteral("Comprobante no encontrado.");
inline const QString TextoEnProceso = QStringLiteral("Comprobante enviado a Cancelar, Pendiente de respuesta.");
inline const QString TextoEnProcesoReceptor = QStringLiteral("Comprobante en Proceso de cancelación.");
inline const QString TextoFalloAcuse = QStringLiteral("Fallo la Creacion del Archivo de Acuse de Cancelacion");

// "201" or "202": the authority holds the document cancelled.
inline bool EsCancelado(const QString &codigo)
{
    const QString c = codigo.trimmed();
    return c == Cancelado || c == PreviamenteCancelado;
}

// "211" or "214": the cancellation waits for the authority or the receiver.
inline bool EsEnProceso(const QString &codigo)
{
    const QString c = codigo.trimmed();
    return c == EnProceso || c == EnProcesoReceptor;
}

// The acknowledgement file of a document in 'carpeta' (the folder itself,
// with or without its closing separator; empty for none).
QString ArchivoAcuse(const QString &carpeta, const QString &serie, qint64 folio);

} // namespace CodigosCancelacion
