/*
 * Maps a window's origin number to pointers at that window's global counters, so shared line and
 * tax routines raise the counters of the window that called them.
 */
#include "ContadoresDocumento.h"

ContadoresOrigen ContadoresDe(int origen)
{
    using namespace ModEstandar;
    switch (origen) {
    case Origen::Factura:
        return {&PartidasFactura, &ControlFactura, &FolioTempFactura, &RenglonesImpuestosFactura};
    case Origen::NotaCredito:
        return {&PartidasNotaCredito, &ControlNotaCredito, &FolioTempNotaCredito, &RenglonesImpuestosNotaCredito};
    case Origen::Cotizacion:
        return {&PartidasCotizacion, &ControlCotizacion, &FolioTempCotizacion, &RenglonesImpuestosCotizacion};
    case Origen::Mostrador:
        return {nullptr, nullptr, &FolioTempMostrador, &RenglonesImpuestosMostrador};
    default:
        // An unknown origin gets all-null pointers, so valido(), which tests only folioTemp, is
        // false.
        return {};
    }
}
