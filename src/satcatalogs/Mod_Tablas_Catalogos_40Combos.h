#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

class QComboBox;
class QWidget;

// The CFDI 4.0 combos of the invoice and credit-note windows, the CFDI uses
// a receiver's fiscal regime allows, and that regime kept on the customer.
// Each returns false, with the failure in *error, when the database could
// not be read or written; a combo is then left as it was.
namespace Mod_Tablas_Catalogos_40 {

// The receiver's regime key last taken from a window's
// txtRegimenFiscalReceptor: the window writes it just before each call of
// LlenarComboUsoCFDIPorRegimen, with the key it passes.
inline QString RegimenReceptorActual;

// The export keys of CAT_EXPORTACION, by key.
bool LlenarComboExportacion(QComboBox *combo, ErrorBD *error = nullptr);
// The global invoice periodicities of CAT_PERIODICIDAD, by key.
bool LlenarComboPeriodicidad(QComboBox *combo, ErrorBD *error = nullptr);
// The months and bimesters of CAT_MESES, by key.
bool LlenarComboMeses(QComboBox *combo, ErrorBD *error = nullptr);

// When the window's txtRegimenFiscalReceptor shows no text, or a regime is
// remembered, rebuilds its txtUsoCFDI with the uses whose list of regimes
// holds clave (a plain substring: "60" is in "601"), none selected; then,
// with a regime remembered, selects its item in txtRegimenFiscalReceptor
// (a pick the window hears of, unless it is already the selected one).
// False also when the window lacks either combo.
bool LlenarComboUsoCFDIPorRegimen(const QString &clave, QWidget *ventana, ErrorBD *error = nullptr);

// Keeps the regime key as the receiver's regime of the customer with that
// ID, and of no other, even one sharing its RFC.
bool GuardarRegimenFiscalCliente(qint32 idCliente, const QString &regimen, ErrorBD *error = nullptr);

} // namespace Mod_Tablas_Catalogos_40
