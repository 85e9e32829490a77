#pragma once

#include "core/base/ErrorBD.h"

class QComboBox;

// The combos of the related-document window of payment receipts. Each
// returns false, with the read's failure in *error, when the catalog could
// not be read, and then leaves the combo as it was.
namespace Mod_Consulta_Catalogos_40 {

// The tax names of CAT_IMPUESTO (the description alone), by key.
bool LlenarComboImpuesto(QComboBox *combo, ErrorBD *error = nullptr);
// The currencies of CAT_MONEDA by key; the peso ("MXN") is selected when the
// catalog lists it.
bool LlenarComboMoneda(QComboBox *combo, ErrorBD *error = nullptr);
// The payment methods of CAT_METODOPAGO, by key.
bool LlenarComboMetodoPago(QComboBox *combo, ErrorBD *error = nullptr);
// The tax-object codes of CAT_OBJETOIMP, by key.
bool LlenarComboObjetoImp(QComboBox *combo, ErrorBD *error = nullptr);

} // namespace Mod_Consulta_Catalogos_40
