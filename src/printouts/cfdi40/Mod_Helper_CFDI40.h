#pragma once

#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Mod_Helper_CFDI40 {

// Whether the article (by its ID) has default taxes in IMPUESTOS_ARTICULOS;
// nothing when the read failed.
std::optional<bool> ArticuloConImpuestos(qint32 idArticulo, ErrorBD *error = nullptr);

// The stored document's tables and print rows: kind 0 an invoice, 1 a
// credit note, 2 a payment receipt. A document issued as "4.0" (exactly)
// prints with the CFDI 4.0 columns and the provider's RFC in its stamp
// string; any other version without them. False with the failure, or for
// an unknown kind.
bool TraeConsultaImpresionCFDI40(const QString &serie, qint32 folio, int tipoDocumento,
                                 const QString &version, FilasDocumento &filas, ErrorBD &error);

} // namespace Mod_Helper_CFDI40
