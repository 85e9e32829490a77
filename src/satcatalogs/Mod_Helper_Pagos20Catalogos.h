#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

// Catalog lookups of the SAT catalogs: whether a value is, or which key it
// stands for, in one catalog chosen by number.
namespace Mod_Helper_Pagos20 {

// The catalogs by number: 0 CAT_FORMAPAGO, 1 CAT_METODOPAGO, 2 CAT_MONEDA,
// 3 CAT_CLAVEPRODSERV, 4 CAT_CLAVEUNIDAD (described by NOMBRE),
// 5 CAT_TIPODECOMPROBANTE, 6 CAT_USOCFDI, 7 CAT_TIPORELACION, 8 CAT_PAIS,
// 9 CAT_CODIGOPOSTAL (key only), 10 CAT_REGIMENFISCAL, 11 CAT_OBJETOIMP,
// 12 CAT_PERIODICIDAD, 13 CAT_MESES, 14 CAT_EXPORTACION.

// The key of the catalog row whose key or description equals the value, or
// the empty text when no row does or the number is not a catalog's (then
// without a query). Text compares without regard to letter case; blanks
// after the value do not count, blanks before it do. When several rows
// match, the lowest key wins, rows without a key last. A failed query gives
// the empty text and leaves its failure in *error.
QString TraerClaveCatalogo(const QString &valor, int catalogo, ErrorBD *error = nullptr);

// The catalog holds a row with a key for the value.
bool ExisteEnCatalogo(const QString &valor, int catalogo, ErrorBD *error = nullptr);

} // namespace Mod_Helper_Pagos20
