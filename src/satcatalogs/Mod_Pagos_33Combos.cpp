/*
 * Fills the payment complement combos. Two delegate to the CFDI 3.3 fillers and two go through
 * LlenadoCombos::Llenar. The related-document currency combo reads and appends by itself, so it
 * can choose the peso only when nothing is showing.
 */
#include "Mod_Pagos_33Combos.h"

#include "LlenadoCombos.h"
#include "Mod_Consulta_Catalogos_33.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace Mod_Pagos_33 {

bool LlenarComboFormaDePagoP(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_FORMAPAGO, DESCRIPCION FROM CAT_FORMAPAGO ORDER BY C_FORMAPAGO ASC"_s}, error);
}

bool LlenarComboMonedaP(QComboBox *combo, ErrorBD *error)
{
    return Mod_Consulta_Catalogos_33::LlenarComboMoneda(combo, error);
}

bool LlenarComboMonedaDR(QComboBox *combo, ErrorBD *error)
{
    LlenadoCombos::Lectura lectura;
    // The bound "XXX" excludes that one key; every other currency is listed by description.
    if (!LlenadoCombos::Leer(u"SELECT C_MONEDA, DESCRIPCION FROM CAT_MONEDA WHERE C_MONEDA <> ? "
                             u"ORDER BY DESCRIPCION ASC, C_MONEDA ASC"_s,
                             {u"XXX"_s}, LlenadoCombos::ClaveDescripcion, &lectura, error))
        return false;
    const int desde = combo->count();
    LlenadoCombos::Agregar(combo, lectura.elementos);
    // Agregar has restored the earlier text, so a combo that already showed a currency keeps it.
    if (combo->currentText().isEmpty())
        LlenadoCombos::SeleccionarClave(combo, desde, lectura, u"MXN"_s);
    return true;
}

bool LlenarComboMetodoPagoDR(QComboBox *combo, ErrorBD *error)
{
    return Mod_Consulta_Catalogos_33::LlenarComboMetodoPago(combo, error);
}

bool LlenarComboTipoCadPago(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo,
        {u"SELECT C_TIPOCADENA, DESCRIPCION FROM CAT_TIPOCADENAPAGO ORDER BY DESCRIPCION ASC, C_TIPOCADENA ASC"_s},
        error);
}

} // namespace Mod_Pagos_33
