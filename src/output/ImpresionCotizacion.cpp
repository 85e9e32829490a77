/*
 * Builds the quote's report from its layout, fills it from the given rows and the frame data
 * gathered by ReunirMarco, and shows it. ImprimirCotizacion and PrevisualizarCotizacion differ
 * only in the layout name and the preview flag. InstalarImpresionCotizacion points the shared
 * hooks at these two functions.
 */
#include "ImpresionCotizacion.h"

#include "InformeDocumento.h"
#include "MarcoDocumento.h"

using namespace Qt::StringLiterals;

namespace Reporte {

namespace {

bool MostrarCotizacion(const QString &formato, bool vistaPrevia, const FilasDocumento &filas,
                       const Impresion &impresion, ErrorBD &error)
{
    const std::shared_ptr<InformeDocumento> informe = CrearInforme(formato);
    if (!informe) {
        error = ErrorBD::Rechazo(MensajeSinFormato(formato));
        return false;
    }
    static const ClaseMarco cotizacion = {u"COTIZACIONES"_s, u"DETCOT"_s,
                                          SeriesDocumentos::ListaCarpetas::Documentos};
    Marco marco;
    if (!ReunirMarco(filas, cotizacion, impresion, marco, error))
        return false;
    // The printout keeps its layout's title; the preview's names the quote.
    const QString titulo = informe->Caption;
    informe->Asignar(filas);
    AplicarMarco(marco, *informe, PartesMarco::Cotizacion);
    if (!vistaPrevia)
        informe->Caption = titulo;
    // The tax field and its label show only when impuestoPartida is exactly 1.
    const bool conImpuesto = impresion.impuestoPartida == 1;
    for (const QString &control : {u"FLDIMPUESTO"_s, u"Label65"_s})
        if (ControlInforme *c = informe->Control(control))
            c->Visible = conImpuesto;
    informe->DESGLOCE = impresion.desglose;
    informe->opcion = impresion.opcion;
    // The quote window hands its preview opcion 1 too: only a printout in
    // mode 1 writes its file.
    informe->IsPreview = vistaPrevia;
    // MustStateOpen is false only for a printout with opcion 1.
    informe->MustStateOpen = vistaPrevia || impresion.opcion != 1;
    return MostrarDocumento(informe, error);
}

} // namespace

bool ImprimirCotizacion(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)
{
    return MostrarCotizacion(u"ARCOTIZACIONES"_s, false, filas, impresion, error);
}

bool PrevisualizarCotizacion(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)
{
    return MostrarCotizacion(u"ARCOTIZACIONESPREVIEW"_s, true, filas, impresion, error);
}

void InstalarImpresionCotizacion()
{
    ImprimeCotizacion = ImprimirCotizacion;
    ReportePreview::VistaPreviaCotizacion = PrevisualizarCotizacion;
}

} // namespace Reporte
