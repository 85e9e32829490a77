#pragma once

#include "core/base/ErrorBD.h"

class QComboBox;

// The combos of the payment complement on the invoice and credit-note
// windows. Each returns false, with the read's failure in *error, when the
// catalog could not be read, and then leaves the combo as it was.
namespace Mod_Pagos_33 {

// The forms of payment of CAT_FORMAPAGO, by key.
bool LlenarComboFormaDePagoP(QComboBox *combo, ErrorBD *error = nullptr);
// The currencies of CAT_MONEDA by description; the peso ("MXN") is selected
// when the catalog lists it.
bool LlenarComboMonedaP(QComboBox *combo, ErrorBD *error = nullptr);
// The currencies but "XXX" (no currency), by description; the peso is
// selected only when the combo shows no text after the fill.
bool LlenarComboMonedaDR(QComboBox *combo, ErrorBD *error = nullptr);
// The payment methods of CAT_METODOPAGO, by key, after emptying the combo.
bool LlenarComboMetodoPagoDR(QComboBox *combo, ErrorBD *error = nullptr);
// The payment chain types of CAT_TIPOCADENAPAGO, by description.
bool LlenarComboTipoCadPago(QComboBox *combo, ErrorBD *error = nullptr);

} // namespace Mod_Pagos_33
