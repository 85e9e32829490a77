/*
 * Registers both browser windows by name and fills the static hooks that every FrmGridDocumentos
 * shares, so the windows' commands reach viewing, the XML duplicate, e-mail and cancellation.
 */
#include "RegistroConsultaDocumentos.h"

#include "FrmGridFacturas.h"
#include "FrmGridNotasDeCredito.h"

#include "cancel/Mod_Tablas_CancelacionV20.h"
#include "core/shell/ModVentanas.h"
#include "output/ModEstandarCorreo.h"
#include "pac/Mod_MultiPacCancelacion.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

using namespace Qt::StringLiterals;

namespace RegistroConsultaDocumentos {

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"FrmGridFacturas"_s, [] { return new FrmGridFacturas; }, true);
    ModVentanas::Registrar(
        u"FrmGridNotasDeCredito"_s, [] { return new FrmGridNotasDeCredito; }, true);
    // These are static members, so one assignment serves every browser opened afterwards.
    FrmGridDocumentos::VisualizarCFDI = &Mod_Helper_CFDI40::VisualizarCFDI;
    FrmGridDocumentos::GeneraDuplicadoXML = &Mod_Helper_CFDI40::GeneraDuplicadoXML;
    FrmGridDocumentos::CargaConfiguracionCorreo = &ModEstandar::CargaConfiguracionCorreo;
    FrmGridDocumentos::CancelarDocumento = &Mod_Tablas_CancelacionV20::CancelarDocumento;
    // Through the hook: the status query is filled by the cancellation's
    // own registration, whenever it runs.
    FrmGridDocumentos::ConsultaEstatusSAT = [](const QString &serie, int folio, const QString &modo) {
        // The hook is checked on each call: while the cancellation module has not filled it, the
        // query returns false instead of calling an empty function.
        return ModConsultaCancelacionSAT::ConsultaEstatusSAT &&
               ModConsultaCancelacionSAT::ConsultaEstatusSAT(serie, folio, modo);
    };
}

} // namespace RegistroConsultaDocumentos
