#include "RegistroPac.h"

#include "ModPAC.h"
#include "ModPacAteb.h"
#include "ModValidaAltaAteb.h"
#include "Mod_MultiPac.h"
#include "frmGridPacs.h"
#include "frmGridUsuariosPac.h"
#include "frmPacs.h"
#include "frmUsuariosPacs.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/PasosInicio.h"

namespace RegistroPac {

void RegistrarVentanas()
{
    PasosInicio::CrearTablaMultiPac = Mod_MultiPac::CrearTablaMultiPac;
    ModVentanas::Registrar(QStringLiteral("frmGridPacs"), [] { return new frmGridPacs; }, true);
    ModVentanas::Registrar(QStringLiteral("frmPacs"), [] { return new frmPacs; }, true);
    ModVentanas::Registrar(QStringLiteral("frmGridUsuariosPac"), [] { return new frmGridUsuariosPac; }, true);
    ModVentanas::Registrar(QStringLiteral("frmUsuariosPacs"), [] { return new frmUsuariosPacs; }, true);
    Mod_MultiPac::TimbrarMultiPac = Mod_MultiPac::TimbrarConProveedores;
    Mod_MultiPac::Clientes()[QStringLiteral("ATEB")] = ModPAC::TimbrarAteb;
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
