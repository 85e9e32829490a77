#pragma once

#include "core/base/ErrorBD.h"

class QComboBox;

// Fillers of the SAT catalog combos: one entry per catalog row, the key,
// " - " and the description, in key order. A filler adds to what the combo
// already lists and leaves its text and selection as they were.
namespace Mod_Consulta_Catalogos_33 {

// The forms of payment of CAT_FORMAPAGO. False when the read failed (the
// combo then gets nothing).
bool LlenarComboFormaPago(QComboBox *combo, ErrorBD *error = nullptr);

// The fiscal regimes of CAT_REGIMENFISCAL. False when the read failed.
bool LlenarComboRegimenFiscal(QComboBox *combo, ErrorBD *error = nullptr);

} // namespace Mod_Consulta_Catalogos_33
