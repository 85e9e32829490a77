#include "Mod_Helper_CFDI40.h"

#include "core/db/Consulta.h"

namespace Mod_Helper_CFDI40 {

std::optional<bool> ArticuloConImpuestos(qint32 idArticulo, ErrorBD *error)
{
    Consulta consulta(QStringLiteral("SELECT 1 FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? LIMIT 1"));
    consulta << idArticulo;
    if (!consulta.Ejecutar()) {
        if (error)
            *error = consulta.Error();
        return std::nullopt;
    }
    return consulta.Siguiente();
}

} // namespace Mod_Helper_CFDI40
