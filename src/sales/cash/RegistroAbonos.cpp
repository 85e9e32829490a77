#include "RegistroAbonos.h"

#include "FrmGridPagosClientes.h"
#include "arRepPagosAFacturas.h"
#include "frmPagarTicket.h"
#include "frmPagosFactura.h"

#include "core/base/CajaNumero.h"

#include "core/shell/ModVentanas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The capture's charge: the payment dialog gets the listed customer and a
// copy of the rows and total as they are now; its save records exactly
// those, with the form, bank, account, currency and exchange rate typed in
// it, and empties the capture only once the payment committed.
void AbrirCobro(frmPagosFactura &captura, const ModAbonos::PagoCapturado &pago)
{
    auto *cobro = qobject_cast<frmPagarTicket *>(ModVentanas::Mostrar(u"frmPagarTicket"_s));
    if (!cobro)
        return;
    cobro->sucursal = pago.sucursal;
    cobro->almacen = pago.almacen;
    cobro->CLIENTE = pago.cliente;
    cobro->tipocambio = pago.tipoCambioLineas;
    cobro->TdbImporte->setValor(ModAbonos::TotalAbonos(pago.facturas));
    cobro->Guardar = [pago](const frmPagarTicket &dialogo, ErrorBD &error) {
        ModAbonos::PagoCapturado cobrado = pago;
        cobrado.formaPago = dialogo.Combo1->currentText();
        cobrado.banco = dialogo.TxtPago2->text();
        cobrado.cuenta = dialogo.TxtNumCtaPago->text();
        cobrado.moneda = dialogo.CmbMoneda->currentText();
        cobrado.tipoCambio = dialogo.TdbTipoDeCambio->Valor();
        return ModAbonos::GuardarPago(cobrado, error);
    };
    // The capture may be closed while its dialog stays open.
    cobro->InicializarDatosVenta = [captura = QPointer<frmPagosFactura>(&captura)] {
        if (captura)
            captura->InicializarDatosVenta();
    };
}

} // namespace

void RegistrarAbonos()
{
    ModVentanas::Registrar(
        u"FrmGridPagosClientes"_s, [] { return new FrmGridPagosClientes; }, true);
    ModVentanas::Registrar(
        u"frmPagosFactura"_s, [] { return new frmPagosFactura; }, true);
    FrmGridPagosClientes::VerAbono = &arRepPagosAFacturas::Visualizar;
    frmPagosFactura::MostrarCobro = &AbrirCobro;
}
