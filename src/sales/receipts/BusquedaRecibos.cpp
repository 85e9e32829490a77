/*
 * Binds the shared document search to payment receipts. Each function forwards to
 * BusquedaDocumentos with the receipts' table, the series set that includes receipts, or the
 * SERIEPAGO column.
 */
#include "BusquedaRecibos.h"

using namespace Qt::StringLiterals;

namespace BusquedaRecibos {

Busqueda BuscarDocumentos(const Criterios &criterios)
{
    return BusquedaDocumentos::BuscarDocumentos(TablaDocumento, criterios);
}

bool TablaDeSerie(const QString &serie, QString &actual, ErrorBD &error)
{
    return BusquedaDocumentos::TablaDeSerie(serie, actual, error,
                                            BusquedaDocumentos::SeriesQueNombran::ConRecibos);
}

bool SeriesPago(QStringList &series, ErrorBD &error)
{
    return BusquedaDocumentos::Series(u"SERIEPAGO"_s, series, error);
}

} // namespace BusquedaRecibos
