#pragma once

#include "core/base/ErrorBD.h"

#include <QtGlobal>

#include <optional>

namespace Mod_Helper_CFDI40 {

// Whether the article (by its ID) has default taxes in IMPUESTOS_ARTICULOS;
// nothing when the read failed.
std::optional<bool> ArticuloConImpuestos(qint32 idArticulo, ErrorBD *error = nullptr);

} // namespace Mod_Helper_CFDI40
