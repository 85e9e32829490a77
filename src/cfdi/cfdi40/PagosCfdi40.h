#pragma once

#include "ArbolCfdi.h"

#include "core/base/ErrorBD.h"

#include <QString>

// The Pagos 2.0 complement of one payment receipt, read from its payment
// rows as a branch of the receipt's tree: the original string and the XML
// take its values from the same elements.
namespace PagosCfdi40 {

// The marker of a receipt that carries the complement (exact comparison).
inline const QString Marcador = QStringLiteral("CRPagos2.0");

// Appends the pago20:Pagos element of the receipt under padre. Payments,
// their related documents and every tax group come in a total order (their
// numbers, then every written value), so both engines write the same text.
// False with the reason in error when a statement fails or a matched
// currency has no decimals.
[[nodiscard]] bool Agregar(const QString &serie, int folio, ArbolCfdi::Elemento &padre, ErrorBD &error);

} // namespace PagosCfdi40
