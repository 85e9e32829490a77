/*
 * Registers each of the six report windows with ModVentanas under its class name, paired with a
 * factory that builds the window when it is asked for.
 */
#include "RegistroReportes.h"

#include "FrmRepRCompras.h"
#include "FrmReporteCobranza.h"
#include "FrmReporteVentas.h"
#include "frmRepCorteCaja.h"
#include "frmRepInventario.h"
#include "frmRepKardex.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroReportes {

void RegistrarVentanas()
{
    // Each factory creates a new window with no parent on every call.
    ModVentanas::Registrar(
        u"FrmReporteVentas"_s, [] { return new FrmReporteVentas; }, true);
    ModVentanas::Registrar(
        u"FrmReporteCobranza"_s, [] { return new FrmReporteCobranza; }, true);
    ModVentanas::Registrar(
        u"frmRepCorteCaja"_s, [] { return new frmRepCorteCaja; }, true);
    ModVentanas::Registrar(
        u"FrmRepRCompras"_s, [] { return new FrmRepRCompras; }, true);
    ModVentanas::Registrar(
        u"frmRepInventario"_s, [] { return new frmRepInventario; }, true);
    ModVentanas::Registrar(
        u"frmRepKardex"_s, [] { return new frmRepKardex; }, true);
}

} // namespace RegistroReportes
