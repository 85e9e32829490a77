#pragma once

#include "ComprobanteCfdi40.h"

// The tree of one saved payment receipt: the fixed payment concept and, for
// the marker "CRPagos2.0", the Pagos 2.0 complement; the original string
// and the XML file are both written from it.
namespace ReciboCfdi40 {

// False with the reason in error (the database's, or a refusal such as an
// unknown series, a missing document or an unreadable certificate).
[[nodiscard]] bool Leer(const QString &serie, int folio, ComprobanteCfdi40::Para para,
                        ComprobanteCfdi40::Lectura &lectura, ErrorBD &error);

} // namespace ReciboCfdi40
