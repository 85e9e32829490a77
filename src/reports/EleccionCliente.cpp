#include "ModReportes.h"

namespace ModReportes {

ClienteElegido ElegirCliente(const QString &nombre, const QString &rfc, std::optional<qint32> entrada, bool ambas)
{
    const bool hayNombre = !nombre.trimmed().isEmpty();
    const bool hayRfc = !rfc.trimmed().isEmpty();
    if (!hayNombre && (!ambas || !hayRfc))
        return {};
    // A name typed after a choice selects no entry: there is no customer
    // to name, and no customer is not what the user asked for.
    if ((ambas && hayNombre != hayRfc) || !entrada)
        return {false, std::nullopt};
    return {true, entrada};
}

} // namespace ModReportes
