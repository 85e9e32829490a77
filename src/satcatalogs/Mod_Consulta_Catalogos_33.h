#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

class CajaNumero;
class QComboBox;
class QLabel;
class QWidget;

// Fillers of the SAT catalog combos: one entry per catalog row, the key,
// " - " and the description, in key order. A filler adds to what the combo
// already lists and leaves its text and selection as they were.
namespace Mod_Consulta_Catalogos_33 {

// The forms of payment of CAT_FORMAPAGO. False when the read failed (the
// combo then gets nothing).
bool LlenarComboFormaPago(QComboBox *combo, ErrorBD *error = nullptr);

// The fiscal regimes of CAT_REGIMENFISCAL. False when the read failed.
bool LlenarComboRegimenFiscal(QComboBox *combo, ErrorBD *error = nullptr);

// The display pattern of amounts: the document windows set it to the pesos'
// pattern when they load and the invoice window follows the decimals of its
// currency; the totals format and round with it.
inline const QString FormatoMonedaPesos = QStringLiteral("$##,###,###,##0.00");
inline QString FormatoMoneda = FormatoMonedaPesos;

// The fillers below return false, with the read's failure in *error, when
// the catalog could not be read; the combo is then left as it was.

// The tax names of CAT_IMPUESTO (the description alone), by key.
bool LlenarComboImpuesto(QComboBox *combo, ErrorBD *error = nullptr);
// The payment methods of CAT_METODOPAGO, by key, after emptying the combo.
bool LlenarComboMetodoPago(QComboBox *combo, ErrorBD *error = nullptr);
// The currencies of CAT_MONEDA by description; the peso ("MXN") is selected
// when the catalog lists it.
bool LlenarComboMoneda(QComboBox *combo, ErrorBD *error = nullptr);
// The countries of CAT_PAIS by description, into both combos; Mexico ("MEX")
// is selected in the country combo and then in the fiscal residence one
// when the catalog lists it.
bool LlenarComboPais(QComboBox *comboPais, QComboBox *comboResidenciaFiscal, ErrorBD *error = nullptr);
// The upper values of CAT_TASAOCUOTA as "###0.000000", one per row (equal
// values repeat), by tax.
bool LlenarComboTasaOCuota(QComboBox *combo, ErrorBD *error = nullptr);
// The pattern of the rates these lists show, and the entry a tax window's
// rate list shows for a catalog range.
inline const QString PatronTasa = QStringLiteral("###0.000000");
inline const QString TasaRango = QStringLiteral("Rango");
// While the rate list shows the range entry, the range box, its arrows and
// its label are enabled, the label reading "0.000000 - " and the box's
// maximum; otherwise all three are disabled.
void MostrarRangoTasa(const QComboBox *tasa, CajaNumero *rango, QWidget *flechas, QLabel *etiqueta);
// The factor types of CAT_TIPOFACTOR, the key alone.
bool LlenarComboTipoFactor(QComboBox *combo, ErrorBD *error = nullptr);
// The relation types of CAT_TIPORELACION, by key.
bool LlenarComboTipoRelacion(QComboBox *combo, ErrorBD *error = nullptr);
// Every CFDI use of CAT_USOCFDI, by key.
bool LlenarComboUsoCFDI(QComboBox *combo, ErrorBD *error = nullptr);

// Rebuilds the window's txtTipoDeComprobante with the voucher types its
// cmbDocumento's document kind allows ("Factura": "I - Ingreso" and
// "T - Traslado", showing the first; a kind of none, such as "Factura
// Global", leaves it empty). False also when the window lacks either combo.
bool LlenarComboTipoDeComprobante(QWidget *ventana, ErrorBD *error = nullptr);
// Rebuilds the window's txtMetodoPago with the single-payment method "PUE"
// alone, none selected.
bool LlenarComboMetodoPagoPUE(QWidget *ventana, ErrorBD *error = nullptr);

} // namespace Mod_Consulta_Catalogos_33
