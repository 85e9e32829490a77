#include "BusquedaRecibos.h"

using namespace Qt::StringLiterals;

namespace BusquedaRecibos {

Busqueda BuscarDocumentos(const Criterios &criterios)
{
    return BusquedaDocumentos::BuscarDocumentos(TablaDocumento, criterios);
}

bool SeriesPago(QStringList &series, ErrorBD &error)
{
    return BusquedaDocumentos::Series(u"SERIEPAGO"_s, series, error);
}

} // namespace BusquedaRecibos
