// The quote's generate and preview commands on the window: the capture to
// the quote's save or preview, and the answer back on the window.
#include "frmCotizaciones.h"

#include "GeneracionCotizacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "sales/invoice/AplicarRechazo.h"

using namespace Qt::StringLiterals;

void frmCotizaciones::Generar()
{
    Atender(ModCotizaciones::GenerarDocumento(Capturar()));
}

void frmCotizaciones::VistaPrevia()
{
    Atender(ModCotizaciones::VistaPreviaDocumento(Capturar()));
}

void frmCotizaciones::Atender(const ModCotizaciones::ResultadoCotizacion &resultado)
{
    ModFacturacion::ReflejarCampos(this, resultado.documento);
    ReflejarImportes(resultado.documento);
    // Applied even when nothing stopped: the boxes that passed turn white.
    if (AplicarRechazo(resultado.rechazo))
        return;
    if (!resultado.mensaje.isEmpty()) {
        Mensajes::Mostrar(resultado.mensaje, Mensajes::Icono::Exclamacion);
        return;
    }
    // A failed save rolled back: the capture stays for another attempt.
    if (resultado.error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarTabla"_s, ErrorManejado::De(resultado.error));
        return;
    }
    // The quote is saved even when its printout failed.
    if (resultado.errorImpresion.hay())
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarTabla"_s,
                                           ErrorManejado::De(resultado.errorImpresion));
    if (resultado.reiniciar)
        ReiniciarTrasGuardar();
}

// The amounts as the save took them: a voucher that carries none ("Pago",
// "Traslado") shows the zeros its header stores, and the preview leaves
// them on the window for the next attempt.
void frmCotizaciones::ReflejarImportes(const ModFacturacion::DocumentoCapturado &doc)
{
    const std::pair<CajaNumero *, const Decimal &> importes[] = {
        {tdbSubtotal, doc.tdbSubtotal},
        {tdbDescuento, doc.tdbDescuento},
        {TDBTotalImpuestosTraslados, doc.TDBTotalImpuestosTraslados},
        {TDBTotalImpuestosRetenidos, doc.TDBTotalImpuestosRetenidos},
        {tdbTotal, doc.tdbTotal},
    };
    for (const auto &[caja, valor] : importes)
        if (caja->Valor() != valor)
            caja->setValor(valor);
}
