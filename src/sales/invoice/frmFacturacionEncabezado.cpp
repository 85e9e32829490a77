// The header fields that carry the receptor's and the voucher's CFDI data,
// and the payment's options.
#include "frmFacturacion.h"

#include "ClienteVenta.h"
#include "ControlesVenta.h"
#include "TotalesVenta.h"

#include "ModFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/Foco.h"
#include "core/base/Mensajes.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "output/Reporte.h"
#include "satcatalogs/LlenadoCombos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"
#include "satcatalogs/Mod_Tablas_Catalogos_40Combos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;


void frmFacturacion::ConectarEncabezado()
{
    // A pick and a change of the text run one handler once: the text a pick
    // puts into an editable combo is one change of its current text; a pick
    // of the type shown applies it again.
    ControlesVenta::AlElegir(txtTipoDeComprobante, true, [this] { txtTipoDeComprobante_Click(); });
    connect(txtMetodoPago, &QComboBox::activated, this, &frmFacturacion::txtMetodoPago_Click);
    connect(txtMetodoPago, &QComboBox::editTextChanged, this, &frmFacturacion::txtMetodoPago_Change);
    // Left, it runs txtMetodoPago_Change again (SalirDeEncabezado), after a
    // visit to another window too.
    Foco::ConReglaAlSalir(txtMetodoPago);
    connect(txtFormaDePagoP, &QComboBox::currentTextChanged, this, &frmFacturacion::txtFormaDePagoP_Change);
    connect(txtMonedaP, &QComboBox::currentTextChanged, this, &frmFacturacion::txtMonedaP_Change);
    connect(chckComplementoPago, &QCheckBox::toggled, this, &frmFacturacion::chckComplementoPago_Click);
    connect(chckDetallado, &QCheckBox::toggled, this, &frmFacturacion::chckDetallado_Click);
}

// Lost-focus handling of the header's boxes, called by the window's filter.
bool frmFacturacion::SalirDeEncabezado(QObject *objeto)
{
    if (m_cliente->SalirDeCaja(objeto))
        return true;
    if (objeto == txtMetodoPago)
        txtMetodoPago_Change();
    else if (objeto == txtMoneda)
        m_totales->txtMoneda_LostFocus();
    else
        return false;
    return true;
}

// Tabs 0 and 1 of the lines for an invoice, tab 2 alone for a payment.
void frmFacturacion::MostrarPestanasPago(bool pago)
{
    SSTab2->setTabVisible(2, pago);
    SSTab2->setTabVisible(0, !pago);
    SSTab2->setTabVisible(1, !pago);
}

void frmFacturacion::txtTipoDeComprobante_Click()
{
    const QString tipo = txtTipoDeComprobante->currentText();
    ErrorBD error;
    if (tipo == u"Traslado"_s || tipo == u"Nómina"_s) {
        LlenadoCombos::Vaciar(txtMetodoPago);
        txtMetodoPago->addItem(u"Pago en una sola exhibición"_s);
        txtMetodoPago->setCurrentIndex(0);
        MostrarPestanasPago(false);
        if (chckComplementoPago->isChecked())
            chckComplementoPago->setChecked(false);
        LlenadoCombos::Vaciar(txtMoneda);
        if (!Mod_Consulta_Catalogos_33::LlenarComboMoneda(txtMoneda, &error))
            return Reportar(u"txtTipoDeComprobante_Click"_s, error);
        txtFormaPago->setEditText(u"Por definir"_s);
    } else if (tipo == u"I - Ingreso"_s || tipo == u"E - Egreso"_s) {
        LlenadoCombos::Vaciar(txtMetodoPago);
        if (!Mod_Consulta_Catalogos_33::LlenarComboMetodoPago(txtMetodoPago, &error))
            return Reportar(u"txtTipoDeComprobante_Click"_s, error);
        {
            const QSignalBlocker quieto(txtMetodoPago);
            txtMetodoPago->setCurrentIndex(-1);
        }
        if (chckComplementoPago->isChecked())
            chckComplementoPago->setChecked(false);
        LlenadoCombos::Vaciar(txtMoneda);
        if (!Mod_Consulta_Catalogos_33::LlenarComboMoneda(txtMoneda, &error))
            return Reportar(u"txtTipoDeComprobante_Click"_s, error);
        MostrarPestanasPago(false);
        txtFormaPago->setCurrentIndex(-1);
        txtFormaPago->setEditText({});
    } else if (tipo == u"P - Pago"_s) {
        LlenadoCombos::Vaciar(txtMetodoPago);
        txtMetodoPago->addItem(u"PPD - Pago en parcialidades o diferido"_s);
        txtMetodoPago->setCurrentIndex(0);
        MostrarPestanasPago(true);
        // A box still checked from the last receipt is applied again: the
        // new document's catalogs emptied the CFDI use it had set.
        if (!chckComplementoPago->isChecked())
            chckComplementoPago->setChecked(true);
        else
            chckComplementoPago_Click();
        LlenadoCombos::Vaciar(txtMoneda);
        txtMoneda->setEditText(u"XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda"_s);
    }
}

void frmFacturacion::txtMetodoPago_Click()
{
    if (txtTipoDeComprobante->currentText().isEmpty()) {
        SSTab2->setTabVisible(2, false);
        Mensajes::Mostrar(u"Seleccione primero un Tipo de Comprobante"_s, Mensajes::Icono::Ninguno);
        return;
    }
    txtMetodoPago_Change();
}

void frmFacturacion::txtMetodoPago_Change()
{
    if (Mod_Helper_Pagos20::ObtenerClaveCombo(txtMetodoPago, u"-"_s) == u"PPD"_s) {
        Mod_Helper_Pagos20::SeleccionarClaveCombo(txtFormaPago, u"99"_s, u"-"_s);
        return;
    }
    txtFormaPago->setCurrentIndex(-1);
    txtFormaPago->setEditText({});
}

// A payment in pesos is at 1, and its totals follow (the rate's change
// recomputes them); another currency's rate is the user's to type, never
// the one the last currency left.
void frmFacturacion::txtMonedaP_Change()
{
    const std::optional<Decimal> fijo =
        ModFacturacion::TipoCambioPago(Mod_Helper_Pagos20::ObtenerClaveCombo(txtMonedaP, u"-"_s));
    if (fijo && TDBTipoCambioP->ValorOpcional() != fijo)
        TDBTipoCambioP->setValor(*fijo);
    else if (!fijo && !TDBTipoCambioP->Vacia())
        TDBTipoCambioP->Limpiar();
}

void frmFacturacion::txtFormaDePagoP_Change()
{
    const bool efectivo = Mod_Helper_Pagos20::ObtenerClaveCombo(txtFormaDePagoP, u"-"_s) == u"01"_s;
    const QList<QWidget *> cuentas = {txtRFCEmisorCtaOrd, txtNomBancoOrdExt, txtCtaOrdenante, txtRFCEmisorCtaBen,
                                      txtCtaBeneficiario, txtTipoCadPago, lblRFCEmisor, lblNomBancoOrdExt,
                                      lblCtaOrdenante, lblRFCEmisorBen, lblCtaBeneficiario, lblTipoCadPago};
    for (QWidget *control : cuentas)
        control->setEnabled(!efectivo);
    if (!efectivo)
        return;
    for (QWidget *control : {static_cast<QWidget *>(txtCertPago), static_cast<QWidget *>(txtCadPago),
                             static_cast<QWidget *>(txtSelloPago), static_cast<QWidget *>(lblCertPago),
                             static_cast<QWidget *>(lblCadPago), static_cast<QWidget *>(lblSelloPago)})
        control->setEnabled(false);
    for (QLineEdit *caja : {txtRFCEmisorCtaOrd, txtNomBancoOrdExt, txtCtaOrdenante, txtRFCEmisorCtaBen,
                            txtCtaBeneficiario, txtCertPago, txtCadPago, txtSelloPago})
        caja->clear();
    txtTipoCadPago->setCurrentIndex(-1);
    txtTipoCadPago->setEditText({});
}

void frmFacturacion::chckComplementoPago_Click()
{
    if (chckComplementoPago->isChecked()) {
        if (txtTipoDeComprobante->currentText() != u"P - Pago"_s)
            txtTipoDeComprobante->setEditText(u"P - Pago"_s);
        txtUsoCFDI->setEditText(u"CP01 - Pagos"_s);
        return;
    }
    if (txtTipoDeComprobante->currentText() == u"P - Pago"_s)
        txtTipoDeComprobante->setEditText(u"I - Ingreso"_s);
    txtUsoCFDI->setCurrentIndex(-1);
    txtUsoCFDI->setEditText({});
}

void frmFacturacion::chckDetallado_Click()
{
    Reporte::Detallado = chckDetallado->isChecked() ? 1 : 0;
}
