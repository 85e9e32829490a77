/*
 * Ends a quote's run by writing its PDF and reporting a failed write, without unloading, so the
 * viewer opens after it.
 */
#include "InformeCotizacion.h"

#include "core/base/Mensajes.h"

void InformeCotizacion::ReportEnd()
{
    if (MustStateOpen)
        return;
    if (!esporto())
        Mensajes::Mostrar(ErrorSalida().descripcion(), Mensajes::Icono::Critico);
}
