#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"

// The tree of one stored CFDI 3.3 invoice, credit, debit or discount note,
// read from its rows as it was issued: the codes its rows name by
// description, its stored seal, certificate number and stamp, and the
// certificate that sealed it. The original string and the XML file are
// both written from it.
namespace ComprobanteCfdi33 {

// False with the reason in error: a statement that failed, or a refusal
// (unknown series, missing document, a code that does not resolve, no
// certificate of the stored number, a seal that verifies over neither the
// tree's string nor the one such documents were sealed over, a bad addenda
// name).
[[nodiscard]] bool Leer(const QString &serie, int folio, ComprobanteCfdi40::Lectura &lectura, ErrorBD &error);

} // namespace ComprobanteCfdi33
