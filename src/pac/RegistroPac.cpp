#include "RegistroPac.h"

#include "ModValidaAltaAteb.h"
#include "Mod_MultiPac.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/PasosInicio.h"

namespace RegistroPac {

void RegistrarVentanas()
{
    PasosInicio::CrearTablaMultiPac = Mod_MultiPac::CrearTablaMultiPac;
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
