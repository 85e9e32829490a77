/*
 * Builds a receipt's Pagos 2.0 tree with PagosCfdi40::Agregar and flattens its values with
 * ArbolCfdi::Valores; cadena is cleared first, so another marker or a failed read leaves it empty.
 */
#include "Mod_CadenaV40_PagosV20.h"

#include "PagosCfdi40.h"

namespace Mod_CadenaV40_PagosV20 {

bool GenerarCadenaPagos20(const QString &serie, int folio, const QString &complemento, QString &cadena,
                          ErrorBD &error)
{
    cadena.clear();
    if (complemento != PagosCfdi40::Marcador)
        return true;
    ArbolCfdi::Elemento complementoCfdi;
    if (!PagosCfdi40::Agregar(serie, folio, complementoCfdi, error))
        return false;
    cadena = ArbolCfdi::Valores(complementoCfdi);
    return true;
}

} // namespace Mod_CadenaV40_PagosV20
