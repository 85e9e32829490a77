#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"

// The tree of one stored CFDI 3.3 payment receipt: the fixed payment
// concept and, for "CRPagos", the Pagos 1.0 complement with the stamp after
// it. The original string and the XML file are both written from it.
namespace ReciboCfdi33 {

// False with the reason in error (as ComprobanteCfdi33::Leer, and a
// "CRPagos" receipt without payments or with documents that name none).
[[nodiscard]] bool Leer(const QString &serie, int folio, ComprobanteCfdi40::Lectura &lectura, ErrorBD &error);

} // namespace ReciboCfdi33
