/*
 * Opens the shared document browser configured for payment receipts. The Miembro built by Recibos
 * names the receipts' table, the series and permission columns, and the folder lookup. It also
 * names frmFacturacion as the window where a new receipt starts.
 */
#include "FrmGridRPagos.h"

#include "CorreoRecibo.h"

using namespace Qt::StringLiterals;

namespace {

FrmGridDocumentos::Miembro Recibos()
{
    FrmGridDocumentos::Miembro m;
    m.nombre = "FrmGridRPagos";
    m.titulo = u"Módulo de Recepción de Pagos"_s;
    m.columnaSeries = u"SERIEPAGO"_s;
    m.columnaPermiso = u"PFACTURA"_s;
    m.tabla = BusquedaRecibos::TablaDocumento;
    m.tablaPorSerie = true;
    m.seriesQueNombran = BusquedaDocumentos::SeriesQueNombran::ConRecibos;
    m.carpeta = &CorreoRecibo::Carpeta;
    m.ventanaNueva = u"frmFacturacion"_s;
    m.documentoNuevo = u"Recibo de Pago"_s;
    return m;
}

} // namespace

FrmGridRPagos::FrmGridRPagos(QWidget *parent) : FrmGridDocumentos(Recibos(), parent) {}
