/*
 * Registers the cash box's three windows with ModVentanas under the names other code opens them
 * by, each one created by its factory.
 */
#include "RegistroCaja.h"

#include "frmGridCaja.h"
#include "frmIngresos.h"
#include "frmPagarTicket.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

void RegistrarCaja()
{
    ModVentanas::Registrar(
        u"frmGridCaja"_s, [] { return new frmGridCaja; }, true);
    ModVentanas::Registrar(
        u"frmIngresos"_s, [] { return new frmIngresos; }, true);
    ModVentanas::Registrar(
        u"frmPagarTicket"_s, [] { return new frmPagarTicket; }, true);
}
