/*
 * Gathers a payment receipt's e-mail files. Carpeta finds the series folder through the document
 * class of the receipts' table, and Preparar passes that lookup to the shared mail preparation.
 */
#include "CorreoRecibo.h"

#include "BusquedaRecibos.h"

#include "core/db/SeriesDocumentos.h"

namespace CorreoRecibo {

bool Carpeta(const QString &serie, QString &carpeta, ErrorBD &error)
{
    return SeriesDocumentos::CarpetaDeSerie(*SeriesDocumentos::ClaseDeTabla(BusquedaRecibos::TablaDocumento),
                                            serie, carpeta, error);
}

bool Preparar(const QString &serie, qint32 folio, Adjuntos &adjuntos, QString &mensaje, ErrorBD &error)
{
    return CorreoDocumento::Preparar(&Carpeta, serie, folio, adjuntos, mensaje, error);
}

} // namespace CorreoRecibo
