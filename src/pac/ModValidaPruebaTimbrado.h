#pragma once

#include <QString>

class QDomDocument;

// The warning that a provider stamped in its test mode, whose stamps may
// not be valid. Neither check changes the stamp or the stamping's result.
namespace ModValidaPruebaTimbrado {

inline const QString TituloAlerta = QStringLiteral("Alerta De Timbrado");
inline const QString TextoAlerta =
    QStringLiteral("El Comprobante se ha timbrado correctamente pero se ha detectado que ha sido en modo pruebas por "
                   "lo que el comprobante posiblemente no sea válido, si es usted cliente final contacte a soporte "
                   "técnico Zorvat");

// ATEB: the stamp text's root carries Leyenda "Timbre de prueba".
void ValidaPruebaTimbrado(const QString &timbre);

// Prodigia: the answer's servicioTimbrado/mensaje, trimmed, is
// "*** generado en modo de pruebas ***".
void ValidaPruebaTimbradoProdigia(const QDomDocument &respuesta);

} // namespace ModValidaPruebaTimbrado
