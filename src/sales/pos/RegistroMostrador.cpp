#include "RegistroMostrador.h"

#include "ImpresionTicket.h"
#include "frmCobrarTicket.h"
#include "frmGridTickets.h"
#include "frmVentaMostrador.h"

#include "core/base/CajaNumero.h"
#include "core/shell/ModVentanas.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace RegistroMostrador {

namespace {

// F12 of the sale: the checkout opens with the sale's total, branch,
// warehouse and customer, and empties the sale once a charge committed.
void AbrirCobro(frmVentaMostrador &venta, const ModVentaMostrador::Cobro &cobro)
{
    auto *cobrar = qobject_cast<frmCobrarTicket *>(ModVentanas::Mostrar(u"frmCobrarTicket"_s));
    if (!cobrar)
        return;
    cobrar->sucursal = cobro.sucursal;
    cobrar->almacen = cobro.almacen;
    cobrar->IdCte = cobro.idCliente;
    cobrar->TdbImporte->setValor(cobro.importe);
    // The sale may be closed while its checkout stays open.
    cobrar->InicializarDatosVenta = [venta = QPointer<frmVentaMostrador>(&venta)] {
        if (venta)
            venta->InicializarDatosVenta();
    };
}

} // namespace

void RegistrarVentanas()
{
    ModVentanas::Registrar(
        u"frmVentaMostrador"_s, [] { return new frmVentaMostrador; }, true);
    ModVentanas::Registrar(
        u"frmCobrarTicket"_s, [] { return new frmCobrarTicket; }, false);
    frmVentaMostrador::MostrarCobro = &AbrirCobro;
    ModMSFlexGrid::RegistrarImpresionTicket();
    RegistrarTickets();
}

} // namespace RegistroMostrador
