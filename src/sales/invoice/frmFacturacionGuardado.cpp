// Issuing the captured document: the save with its stamp and printout, and
// the preview that writes nothing.
#include "frmFacturacion.h"

#include "GuardadoDocumento.h"
#include "ValidacionFactura.h"

#include "core/base/CajaNumero.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "doclines/ContadoresDocumento.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

std::function<void(frmFacturacion &)> frmFacturacion::GenerarDocumento = [](frmFacturacion &f) {
    f.Generar();
};
std::function<void(frmFacturacion &)> frmFacturacion::VistaPreviaDocumento = [](frmFacturacion &f) {
    f.VistaPrevia();
};

namespace {

// A failure that is no database error, as the save's report names it.
QString Contexto(const ErrorBD &error)
{
    return QString::number(error.numero()) + u": "_s + error.descripcion();
}

} // namespace

void frmFacturacion::Generar()
{
    // Totals left stale by a removed paid document would be stored.
    if (cmbDocumento->currentText() == u"Recibo de Pago"_s)
        CalculaTotalesPagos();
    if (ValidarGeneracion())
        GuardarDocumento();
}

void frmFacturacion::GuardarDocumento()
{
    const QString comprobante = txtTipoDeComprobante->currentText().trimmed();
    if (comprobante == u"P - Pago"_s || comprobante == u"Traslado"_s)
        for (CajaNumero *importe :
             {tdbSubtotal, tdbDescuento, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal})
            importe->setValor(Decimal());
    const ModFacturacion::ResultadoGuardado r = ModFacturacion::GuardarDocumento(
        Capturar(), SerieActual,
        ExistenciasAntesDeGuardar == ModFacturacion::PasoExistencias::CrearFaltantes);
    FolioActual = r.folio;
    TablaDocumento = r.tabla;
    TablaDetalle = r.tablaDetalle;
    ConsultaImpresion = r.consultaImpresion;
    if (!r.mensaje.isEmpty())
        Mensajes::Mostrar(r.mensaje, r.icono);
    else if (r.error.hay() && r.general)
        ModEstandar::MostrarErrorGeneral(this, Contexto(r.error), ErrorManejado::De(r.error));
    else if (r.error.hay())
        ModEstandar::MostrarErrorBaseDatos(this, u"GuardarDocumento"_s, ErrorManejado::De(r.error));
    // A save given up keeps the capture, for the user to correct or retry.
    if (!r.guardado)
        return;
    if (r.errorDespues.hay())
        ModEstandar::MostrarErrorGeneral(this, Contexto(r.errorDespues), ErrorManejado::De(r.errorDespues));
    CmdNuevaFacturacion_Click();
}

void frmFacturacion::VistaPrevia()
{
    ModEstandar::Opcion = 2;
    if (cmbDocumento->currentText() == u"Recibo de Pago"_s)
        CalculaTotalesPagos();
    if (cmbDocumento->currentText() == u"Factura Global"_s)
        FijarValoresGlobales();
    ModFacturacion::DocumentoCapturado doc = Capturar();
    const ModFacturacion::Rechazo rechazo = ModFacturacion::ValidarVistaPrevia(doc, &SerieActual);
    Reflejar(doc);
    if (Aplicar(rechazo))
        return;
    FilasDocumento filas;
    ErrorBD error;
    if (!ModFacturacion::VistaPreviaDocumento(doc, SerieActual, filas, error))
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarTabla"_s, ErrorManejado::De(error));
}
