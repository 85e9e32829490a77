#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

namespace Mod_CadenaV40_PagosV20 {

// The Pagos 2.0 part of a receipt's original string: "|2.0" and the values
// of its totals, payments, related documents and taxes, with no closing
// bars. Any marker but "CRPagos2.0" gives an empty text and reads nothing.
// False with the reason in error when the rows cannot be read.
[[nodiscard]] bool GenerarCadenaPagos20(const QString &serie, int folio, const QString &complemento, QString &cadena,
                                        ErrorBD &error);

} // namespace Mod_CadenaV40_PagosV20
