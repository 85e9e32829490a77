#pragma once

#include "sales/browsers/CorreoDocumento.h"

// The files a payment receipt's e-mail carries and the sent mark.
namespace CorreoRecibo {

inline const QString &MensajeSinCorreo = CorreoDocumento::MensajeSinCorreo;
inline const QString &TituloCorreo = CorreoDocumento::TituloCorreo;
using CorreoDocumento::Adjuntos;
using CorreoDocumento::MarcarEnviado;
using CorreoDocumento::SerieSegura;

// The output folder the branches give the series for receipts (RUTAPAG).
[[nodiscard]] bool Carpeta(const QString &serie, QString &carpeta, ErrorBD &error);

// The receipt's files in that folder; see CorreoDocumento::Preparar.
[[nodiscard]] bool Preparar(const QString &serie, qint32 folio, Adjuntos &adjuntos, QString &mensaje,
                            ErrorBD &error);

} // namespace CorreoRecibo
