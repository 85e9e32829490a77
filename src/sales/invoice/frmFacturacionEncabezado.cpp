// The header fields that carry the receptor's and the voucher's CFDI data,
// and the payment's options.
#include "frmFacturacion.h"

#include "ModFacturacion.h"

#include "core/base/CajaNumero.h"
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
    connect(txtRegimenFiscalReceptor, &QComboBox::activated, this, &frmFacturacion::txtRegimenFiscalReceptor_Click);
    // A pick and a change of the text run one handler once: the text a pick
    // puts into an editable combo is one change of its current text.
    connect(txtTipoDeComprobante, &QComboBox::currentTextChanged, this, &frmFacturacion::txtTipoDeComprobante_Click);
    connect(txtMetodoPago, &QComboBox::activated, this, &frmFacturacion::txtMetodoPago_Click);
    connect(txtMetodoPago, &QComboBox::editTextChanged, this, &frmFacturacion::txtMetodoPago_Change);
    connect(txtMoneda, &QComboBox::currentTextChanged, this, &frmFacturacion::txtMoneda_Change);
    connect(txtFormaDePagoP, &QComboBox::currentTextChanged, this, &frmFacturacion::txtFormaDePagoP_Change);
    connect(chckComplementoPago, &QCheckBox::toggled, this, &frmFacturacion::chckComplementoPago_Click);
    connect(chckDetallado, &QCheckBox::toggled, this, &frmFacturacion::chckDetallado_Click);
}

// Lost-focus handling of the header's boxes, called by the window's filter.
bool frmFacturacion::SalirDeEncabezado(QObject *objeto)
{
    if (objeto == txtRegimenFiscalReceptor)
        txtRegimenFiscalReceptor_LostFocus();
    else if (objeto == txtMetodoPago)
        txtMetodoPago_Change();
    else if (objeto == txtCodigoPostal)
        txtCodigoPostal_LostFocus();
    else if (objeto == txtMoneda)
        txtMoneda_LostFocus();
    else
        return false;
    return true;
}

void frmFacturacion::txtRegimenFiscalReceptor_Click()
{
    if (cmbDocumento->currentText() == u"Factura Global"_s)
        return;
    const QString clave = txtRegimenFiscalReceptor->currentText().left(3);
    Mod_Tablas_Catalogos_40::RegimenReceptorActual = clave;
    ErrorBD error;
    if (!Mod_Tablas_Catalogos_40::LlenarComboUsoCFDIPorRegimen(clave, this, &error)) {
        Reportar(u"txtRegimenFiscalReceptor_Click"_s, error);
        return;
    }
    // The customer keeps the regime when the document is saved, by its ID;
    // a pick here writes nothing.
    if (cmbDocumento->currentText() == u"Recibo de Pago"_s)
        Mod_Helper_Pagos20::SeleccionarClaveCombo(txtUsoCFDI, u"CP01"_s, u"-"_s);
}

void frmFacturacion::txtRegimenFiscalReceptor_LostFocus()
{
    if (cmbDocumento->currentText() == u"Factura Global"_s)
        return;
    const QString clave = Mod_Helper_Pagos20::ObtenerClaveCombo(txtRegimenFiscalReceptor, u"-"_s);
    Mod_Tablas_Catalogos_40::RegimenReceptorActual = clave;
    ErrorBD error;
    if (!Mod_Tablas_Catalogos_40::LlenarComboUsoCFDIPorRegimen(clave, this, &error))
        Reportar(u"txtRegimenFiscalReceptor_LostFocus"_s, error);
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
        if (!chckComplementoPago->isChecked())
            chckComplementoPago->setChecked(true);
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

void frmFacturacion::txtCodigoPostal_LostFocus()
{
    ErrorBD error;
    const ModFacturacion::DireccionCodigoPostal direccion =
        ModFacturacion::LeerCodigoPostal(txtCodigoPostal->text(), &error);
    if (error.hay())
        return Reportar(u"txtCodigoPostal_LostFocus"_s, error);
    if (!direccion.encontrado)
        return;
    LlenadoCombos::Vaciar(txtCiudad);
    if (direccion.estado)
        txtEstado->setText(*direccion.estado);
    if (direccion.municipio)
        txtDelegacion->setText(*direccion.municipio);
    {
        const QSignalBlocker quieto(txtCiudad);
        txtCiudad->addItems(direccion.localidades);
        txtCiudad->setCurrentIndex(-1);
    }
    if (!direccion.colonias.isEmpty())
        txtColonia->setText(direccion.colonias.constFirst());
}

void frmFacturacion::txtMoneda_Change()
{
    ErrorBD error;
    const std::optional<QString> patron =
        ModFacturacion::PatronMonedaDeClave(Mod_Helper_Pagos20::ObtenerClaveCombo(txtMoneda, u"-"_s), &error);
    if (error.hay())
        return Reportar(u"txtMoneda_Change"_s, error);
    if (patron)
        Mod_Consulta_Catalogos_33::FormatoMoneda = *patron;
    for (CajaNumero *total :
         {tdbSubtotal, tdbDescuento, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal})
        total->setPatron(Mod_Consulta_Catalogos_33::FormatoMoneda);
}

void frmFacturacion::txtMoneda_LostFocus()
{
    const std::optional<Decimal> tipo =
        ModFacturacion::TipoCambioFijo(Mod_Helper_Pagos20::ObtenerClaveCombo(txtMoneda, u"-"_s));
    if (tipo)
        tdbTipoCambio->setValor(*tipo);
    else
        Mensajes::Mostrar(ModFacturacion::MensajeTipoCambio, Mensajes::Icono::Ninguno);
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
