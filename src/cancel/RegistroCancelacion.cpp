/*
 * Connects the cancellation module to the hooks that lower layers call, so those layers reach it
 * without including it. Until RegistrarVentanas runs, each of these hooks is empty.
 */
#include "RegistroCancelacion.h"

#include "ModCancelacion_Ateb.h"
#include "ModCancelacion_Dfacture.h"
#include "ModConsultaCancelacionSAT.h"
#include "Mod_Cancelacion_PostActions.h"
#include "TablasServiciosCancelacion.h"
#include "frmCancelacionMotivoV20.h"
#include "frmConsultaCancelacion.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/PasosInicio.h"
#include "pac/Mod_MultiPacCancelacion.h"

namespace RegistroCancelacion {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        QStringLiteral("frmConsultaCancelacion"), [] { return new frmConsultaCancelacion; }, false);
    // Table creation runs the Ateb tables first, then the service queue tables.
    PasosInicio::CrearTablasCancelacion = [] {
        ModCancelacion_Ateb::CrearTablasCancelacion();
        TablasServiciosCancelacion::CrearTablas();
    };
    PasosInicio::ActualizarTablasCancelacion = ModCancelacion_Ateb::ActualizarTablasCancelacion;
    ModCancelacion_Ateb::CancelarCFDIAteb = [](const QString &rutaXML, const QString &serie, int folio,
                                               const QString &urlSoap, const QString &url) {
        return ModCancelacion_Ateb::EnviarCancelacion(rutaXML, serie, folio, urlSoap, url);
    };
    ModCancelacion_Dfacture::CancelarCFDIDfacture = ModCancelacion_Dfacture::EnviarCancelacion;
    // Adapts the hook's int folio to ConsultarEstatusSAT's qint32 and passes its result back.
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = [](const QString &serie, int folio, const QString &modo) {
        return ModConsultaCancelacionSAT::ConsultarEstatusSAT(serie, folio, modo);
    };
    Mod_Tablas_CancelacionV20::AbrirMotivo = [](const Mod_Tablas_CancelacionV20::SolicitudMotivo &datos) {
        frmCancelacionMotivoV20::Mostrar(datos);
    };
    // Returns cancelado rather than ahora, so a document already cancelled by another road still
    // counts as cancelled. The error is copied out in every case.
    Mod_MultiPac::MarcarCancelado = [](const QString &serie, int folio, const QString &tabla,
                                       const QString &codigo, ErrorBD &error) {
        const Mod_Cancelacion_PostActions::ResultadoMarca r =
            Mod_Cancelacion_PostActions::MarcarCancelado(serie, folio, tabla, codigo);
        error = r.error;
        return r.cancelado;
    };
}

} // namespace RegistroCancelacion
