/*
 * Fills the CFDI 4.0 catalog combos through LlenadoCombos::Llenar, with one ordered two-column
 * SELECT per catalog, and stores a customer's receiver regime with a bound UPDATE. The fill of
 * uses by regime reads the shared RegimenReceptorActual, so the window must set it before each
 * call.
 */
#include "Mod_Tablas_Catalogos_40Combos.h"

#include "LlenadoCombos.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Consulta.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace Mod_Tablas_Catalogos_40 {

bool LlenarComboExportacion(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_EXPORTACION, DESCRIPCION FROM CAT_EXPORTACION ORDER BY C_EXPORTACION ASC"_s},
        error);
}

bool LlenarComboPeriodicidad(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_PERIODICIDAD, DESCRIPCION FROM CAT_PERIODICIDAD ORDER BY C_PERIODICIDAD ASC"_s},
        error);
}

bool LlenarComboMeses(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_MESES, DESCRIPCION FROM CAT_MESES ORDER BY C_MESES ASC"_s}, error);
}

bool LlenarComboUsoCFDIPorRegimen(const QString &clave, QWidget *ventana, ErrorBD *error)
{
    QComboBox *regimen = LlenadoCombos::ComboDe(ventana, u"txtRegimenFiscalReceptor"_s, error);
    // The use combo is looked up only after the regime combo is found, so the one null check on
    // uso covers both.
    QComboBox *uso = regimen ? LlenadoCombos::ComboDe(ventana, u"txtUsoCFDI"_s, error) : nullptr;
    if (!uso)
        return false;
    // With a blank regime combo and no regime remembered, this is skipped and the uses list is
    // left as it is.
    if (regimen->currentText().isEmpty() || !RegimenReceptorActual.isEmpty()) {
        LlenadoCombos::Relleno relleno{u"SELECT C_USOCFDI, DESCRIPCION FROM CAT_USOCFDI "
                                       u"WHERE C_REGIMENFISCALRECEPTOR LIKE ? ORDER BY C_USOCFDI ASC"_s,
                                       {QString(u"%"_s + clave + u"%"_s)}};
        // Makes the fill a rebuild, so the list holds only the uses matching this regime.
        relleno.vaciar = true;
        if (!LlenadoCombos::Llenar(uso, relleno, error))
            return false;
    }
    if (!RegimenReceptorActual.isEmpty())
        Mod_Helper_Pagos20::SeleccionarClaveCombo(regimen, RegimenReceptorActual, u"-"_s, -1);
    return true;
}

bool GuardarRegimenFiscalCliente(qint32 idCliente, const QString &regimen, ErrorBD *error)
{
    // Clears any earlier failure in *error, so a success never leaves an old error behind.
    Anotar(error, {});
    Consulta q(u"UPDATE CLIENTES SET REGIMENFISCALRECEPTOR = ? WHERE ID = ?"_s);
    // Values bind in placeholder order: the regime first, then the ID.
    q << regimen << idCliente;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    return true;
}

} // namespace Mod_Tablas_Catalogos_40
