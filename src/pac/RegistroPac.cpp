/*
 * Hands this module's functions to the hooks and registries that lower layers call: the startup
 * steps (multi-PAC table, provider list, endpoints, users), the window factories by name, the
 * stamping client of each provider, the Prodigia cancellation, the ATEB answer handler, the 3.2
 * stamping path and the client sign-up. A hook holds these functions only once RegistrarVentanas
 * has run, so it must run before any of those callers use them. Each assignment replaces whatever
 * the hook held before.
 */
#include "RegistroPac.h"

#include "ModPAC.h"
#include "ModPacAteb.h"
#include "ModPacDfacture.h"
#include "ModPacProdigia.h"
#include "ModPacProdigiaCancelacion.h"
#include "ModProvisionPacs.h"
#include "ModValidaAltaAteb.h"
#include "Mod_MultiPac.h"
#include "Mod_MultiPacCancelacion.h"
#include "frmGridPacs.h"
#include "frmGridUsuariosPac.h"
#include "frmManifiestoDfacture.h"
#include "frmPacs.h"
#include "frmUsuariosPacs.h"
#include "cfdi/cfdi32/Timbrado32.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/PasosInicio.h"

#include <stdexcept>

namespace RegistroPac {

void RegistrarVentanas()
{
    PasosInicio::CrearTablaMultiPac = Mod_MultiPac::CrearTablaMultiPac;
    // The endpoints belong to the list: a list that came and could not be
    // stored ends the step before them.
    PasosInicio::ActualizarListaPacs = [] {
        // The step's signature returns nothing, so a failed provision can only reach the step
        // runner as an exception; any other outcome lets the step end normally.
        if (Mod_MultiPac::ActualizarListaPacs() == Mod_MultiPac::Provision::Fallida)
            throw std::runtime_error("la lista de PACs no se pudo guardar");
    };
    PasosInicio::ActualizarURLPacs = [] { Mod_MultiPac::ActualizarUrlsPacs(); };
    PasosInicio::ActualizarUsuariosPacs = [] { Mod_MultiPac::ActualizarUsuariosPacs(); };
    // The grids and editors are registered with true and the manifest window with false; the
    // manifest window's factory is frmManifiestoDfacture::DelMenu rather than a plain constructor.
    ModVentanas::Registrar(QStringLiteral("frmGridPacs"), [] { return new frmGridPacs; }, true);
    ModVentanas::Registrar(QStringLiteral("frmPacs"), [] { return new frmPacs; }, true);
    ModVentanas::Registrar(QStringLiteral("frmGridUsuariosPac"), [] { return new frmGridUsuariosPac; }, true);
    ModVentanas::Registrar(QStringLiteral("frmUsuariosPacs"), [] { return new frmUsuariosPacs; }, true);
    ModVentanas::Registrar(QStringLiteral("frmManifiestoDfacture"), frmManifiestoDfacture::DelMenu, false);
    Mod_MultiPac::TimbrarMultiPac = Mod_MultiPac::TimbrarConProveedores;
    // The three clients share one table keyed by the upper-case provider name.
    Mod_MultiPac::Clientes()[QStringLiteral("ATEB")] = ModPAC::TimbrarAteb;
    Mod_MultiPac::Clientes()[QStringLiteral("DFACTURE")] = ModDfacture::TimbrarDfacture;
    Mod_MultiPac::Clientes()[QStringLiteral("PRODIGIA")] = ModPacProdigia::TimbrarProdigia;
    Mod_MultiPac::CancelarProdigia = ModPacProdigia::CancelarProdigia;
    ModPAC::ProcesarRespuestaTimbre = ModPAC::ProcesarRespuestaAteb;
    // The 3.0 and 3.2 documents were sent to ATEB with neither action nor
    // address, so that none leaves.
    ARCHIVOXML::Timbrar32 = [](const QString &ruta, const QString &serie, int folio, QString &motivo) {
        // TimbrarAteb reports only through MensajePAC, so it is emptied first and copied into
        // motivo afterwards; the text returned then belongs to this call alone.
        ModPAC::MensajePAC.clear();
        const bool timbrado = ModPAC::TimbrarAteb(ruta, serie, folio, QString(), QString());
        motivo = ModPAC::MensajePAC;
        return timbrado;
    };
    ModValidaAltaAteb::AltaClienteTimbrado = [](QString *motivo) {
        if (ModValidaAltaAteb::AltaClienteAteb(ModValidaAltaAteb::UsuarioRevendedor(),
                                               ModValidaAltaAteb::PasswordRevendedor()))
            return true;
        // motivo may be null; it is written only on failure.
        if (motivo)
            *motivo = ModValidaAltaAteb::MensajeErrorAlta;
        return false;
    };
}

} // namespace RegistroPac
