/*
 * Fills the combos of the payment receipts' related-document window through LlenadoCombos; the tax
 * names come from the CFDI 3.3 filler unchanged. Unlike their 3.3 counterparts, the currencies
 * come in key order and the payment methods are appended without emptying the combo.
 */
#include "Mod_Consulta_Catalogos_40.h"

#include "LlenadoCombos.h"
#include "Mod_Consulta_Catalogos_33.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace Mod_Consulta_Catalogos_40 {

bool LlenarComboImpuesto(QComboBox *combo, ErrorBD *error)
{
    return Mod_Consulta_Catalogos_33::LlenarComboImpuesto(combo, error);
}

bool LlenarComboMoneda(QComboBox *combo, ErrorBD *error)
{
    LlenadoCombos::Relleno relleno{u"SELECT C_MONEDA, DESCRIPCION FROM CAT_MONEDA ORDER BY C_MONEDA ASC"_s};
    relleno.clavePorOmision = u"MXN"_s;
    return LlenadoCombos::Llenar(combo, relleno, error);
}

bool LlenarComboMetodoPago(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_METODOPAGO, DESCRIPCION FROM CAT_METODOPAGO ORDER BY C_METODOPAGO ASC"_s}, error);
}

bool LlenarComboObjetoImp(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_OBJETOIMP, DESCRIPCION FROM CAT_OBJETOIMP ORDER BY C_OBJETOIMP ASC"_s}, error);
}

} // namespace Mod_Consulta_Catalogos_40
