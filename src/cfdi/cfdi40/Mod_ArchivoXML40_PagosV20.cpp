/*
 * Builds a receipt's Pagos 2.0 complement as a tree and returns the text of the element inside it.
 */
#include "Mod_ArchivoXML40_PagosV20.h"

#include "PagosCfdi40.h"

namespace Mod_ArchivoXML40_PagosV20 {

bool GenerarNodoPagos20(const QString &serie, int folio, const QString &complemento, QString &nodo, ErrorBD &error)
{
    // Cleared first, so any other marker returns true with an empty text.
    nodo.clear();
    if (complemento != PagosCfdi40::Marcador)
        return true;
    ArbolCfdi::Elemento complementoCfdi;
    if (!PagosCfdi40::Agregar(serie, folio, complementoCfdi, error))
        return false;
    nodo = ArbolCfdi::TextoElemento(complementoCfdi.hijos.first());
    return true;
}

} // namespace Mod_ArchivoXML40_PagosV20
