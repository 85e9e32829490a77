#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

namespace Mod_ArchivoXML40_PagosV20 {

// The pago20:Pagos element of a receipt as the lines of its XML file, each
// ended by CR LF and every value escaped; the prefix is bound by the
// receipt's root. Any marker but "CRPagos2.0" gives an empty text and reads
// nothing. False with the reason in error when the rows cannot be read.
[[nodiscard]] bool GenerarNodoPagos20(const QString &serie, int folio, const QString &complemento, QString &nodo,
                                      ErrorBD &error);

} // namespace Mod_ArchivoXML40_PagosV20
