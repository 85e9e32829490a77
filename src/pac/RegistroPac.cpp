#include "RegistroPac.h"

#include "ModPAC.h"
#include "ModPacAteb.h"
#include "ModPacDfacture.h"
#include "ModPacProdigia.h"
#include "ModValidaAltaAteb.h"
#include "Mod_MultiPac.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/PasosInicio.h"

namespace RegistroPac {

void RegistrarVentanas()
{
    PasosInicio::CrearTablaMultiPac = Mod_MultiPac::CrearTablaMultiPac;
    Mod_MultiPac::TimbrarMultiPac = Mod_MultiPac::TimbrarConProveedores;
    Mod_MultiPac::Clientes()[QStringLiteral("ATEB")] = ModPAC::TimbrarAteb;
    Mod_MultiPac::Clientes()[QStringLiteral("DFACTURE")] = ModDfacture::TimbrarDfacture;
    Mod_MultiPac::Clientes()[QStringLiteral("PRODIGIA")] = ModPacProdigia::TimbrarProdigia;
    ModPAC::ProcesarRespuestaTimbre = ModPAC::ProcesarRespuestaAteb;
    ModValidaAltaAteb::AltaClienteTimbrado = [](QString *motivo) {
        if (ModValidaAltaAteb::AltaClienteAteb(ModValidaAltaAteb::UsuarioRevendedor(),
                                               ModValidaAltaAteb::PasswordRevendedor()))
            return true;
        if (motivo)
            *motivo = ModValidaAltaAteb::MensajeErrorAlta;
        return false;
    };
}

} // namespace RegistroPac
