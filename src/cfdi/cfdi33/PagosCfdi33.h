#pragma once

#include "Cfdi33.h"

#include "cfdi/cfdi40/ArbolCfdi.h"

#include "core/base/ErrorBD.h"

#include <QString>

// The Pagos 1.0 complement of one stored CFDI 3.3 payment receipt, as a
// branch of the receipt's tree: one pago10:Pago per payment row, each with
// the documents it settles.
namespace PagosCfdi33 {

// The marker of a receipt that carries the complement (exact comparison).
inline const QString Marcador = QStringLiteral("CRPagos");

// Appends pago10:Pagos under the receipt's cfdi:Complemento. Payments in
// PARTIDA and CONTROL_RP order, documents in PARTIDA and IDDOCUMENTO order;
// a document belongs to the payment of its CONTROL_RP, or to the only one
// when the receipt has one. False with the reason: a failed statement, no
// payment row, documents that name no payment of several, a required code
// that does not resolve.
[[nodiscard]] bool Agregar(const QString &serie, int folio, Cfdi33::Catalogos &catalogos,
                           ArbolCfdi::Elemento &complemento, Cfdi33::TextosLimpios &textos, ErrorBD &error);

} // namespace PagosCfdi33
