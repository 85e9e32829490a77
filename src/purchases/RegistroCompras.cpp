/*
 * Registers the purchase, return and payment windows and their three browser grids with
 * ModVentanas, each under its class name with a factory that builds a new instance. It also points
 * each document window's static Imprimir hook at the printout that previews that kind of document.
 */
#include "RegistroCompras.h"

#include "arRegistroCOM.h"
#include "arRepDevolucionesProv.h"
#include "arRepPagosAlProv.h"
#include "frmDevoluciones.h"
#include "frmGridDevolucionesProveedor.h"
#include "frmGridPagarProveedor.h"
#include "frmGridRegistroCompra.h"
#include "frmPagarProveedor.h"
#include "frmRegistroCompra.h"

#include "core/shell/ModVentanas.h"

namespace RegistroCompras {

void RegistrarVentanas()
{
    ModVentanas::Registrar(QStringLiteral("frmRegistroCompra"), [] { return new frmRegistroCompra; }, true);
    // The hook is a plain function pointer set at start-up. frmDevoluciones tests Imprimir before
    // calling it, so a window whose hook is empty only skips the preview.
    frmRegistroCompra::Imprimir = &arRegistroCOM::Visualizar;
    ModVentanas::Registrar(QStringLiteral("frmGridRegistroCompra"), [] { return new frmGridRegistroCompra; }, true);
    ModVentanas::Registrar(
        QStringLiteral("frmGridDevolucionesProveedor"), [] { return new frmGridDevolucionesProveedor; }, true);
    ModVentanas::Registrar(QStringLiteral("frmGridPagarProveedor"), [] { return new frmGridPagarProveedor; }, true);
    ModVentanas::Registrar(QStringLiteral("frmDevoluciones"), [] { return new frmDevoluciones; }, true);
    frmDevoluciones::Imprimir = &arRepDevolucionesProv::Visualizar;
    ModVentanas::Registrar(QStringLiteral("frmPagarProveedor"), [] { return new frmPagarProveedor; }, true);
    frmPagarProveedor::Imprimir = &arRepPagosAlProv::Visualizar;
}

} // namespace RegistroCompras
