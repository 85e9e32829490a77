/*
 * Configures the invoice browser and, as each window is built, brings the cancellations still
 * pending up to date through the shared status-query hook.
 */
#include "FrmGridFacturas.h"

#include "PendientesCancelacion.h"

#include "core/common/ErroresBD.h"

using namespace Qt::StringLiterals;

namespace {

// The invoice member uses the FACTURAS table, which a typed series can switch. It has the detail
// switch, the cancellation-services button, the status button and the bounded folio box; "Nuevo"
// sets "Factura" in frmFacturacion.
FrmGridDocumentos::Miembro Facturas()
{
    FrmGridDocumentos::Miembro m;
    m.nombre = "FrmGridFacturas";
    m.titulo = u"Módulo de Facturas"_s;
    m.columnaSeries = u"SERIEFACTURA"_s;
    m.columnaPermiso = u"PFACTURA"_s;
    m.tabla = u"FACTURAS"_s;
    m.tablaPorSerie = true;
    m.carpeta = &CorreoDocumento::CarpetaDocumentos;
    m.ventanaNueva = u"frmFacturacion"_s;
    m.documentoNuevo = u"Factura"_s;
    m.detallado = true;
    m.peticiones = true;
    m.estatusSAT = true;
    m.folioAcotado = true;
    return m;
}

} // namespace

FrmGridFacturas::FrmGridFacturas(QWidget *parent) : FrmGridDocumentos(Facturas(), parent)
{
    // Before the window shows: what the authority confirmed meanwhile is
    // marked, and its stock and tickets come back.
    int consultados = 0;
    ErrorBD error;
    // A failure is reported, but the window is still built; 'consultados' is not used here.
    if (!PendientesCancelacion::Actualizar(ConsultaEstatusSAT, consultados, error))
        ModEstandar::MostrarErrorBaseDatos(this, u"FrmGridFacturas"_s, ErrorManejado::De(error));
}
