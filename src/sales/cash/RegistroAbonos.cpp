#include "RegistroAbonos.h"

#include "FrmGridPagosClientes.h"
#include "arRepPagosAFacturas.h"
#include "frmPagosFactura.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

void RegistrarAbonos()
{
    ModVentanas::Registrar(
        u"FrmGridPagosClientes"_s, [] { return new FrmGridPagosClientes; }, true);
    ModVentanas::Registrar(
        u"frmPagosFactura"_s, [] { return new frmPagosFactura; }, true);
    FrmGridPagosClientes::VerAbono = &arRepPagosAFacturas::Visualizar;
}
