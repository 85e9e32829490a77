// The quote's CFDI header boxes: the voucher kinds of the document, the
// voucher reaction, the key filters and leave checks, and the RFC's shape.
#include "frmCotizaciones.h"

#include "sales/invoice/ClienteVenta.h"
#include "sales/invoice/TotalesVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ReglaRFC.h"
#include "output/Reporte.h"
#include "satcatalogs/LlenadoCombos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void frmCotizaciones::ConectarEncabezado()
{
    connect(cmbDocumento, &QComboBox::currentIndexChanged, this, &frmCotizaciones::cmbDocumento_Click);
    // The voucher reaction runs on a change of the text and on a pick.
    connect(txtTipoDeComprobante, &QComboBox::editTextChanged, this,
            &frmCotizaciones::txtTipoDeComprobante_Click);
    connect(txtTipoDeComprobante, &QComboBox::activated, this, &frmCotizaciones::txtTipoDeComprobante_Click);
    connect(chckDetallado, &QCheckBox::toggled, this, &frmCotizaciones::chckDetallado_Click);
    // Typing in the name box forgets the customer; a look-up's own writing
    // keeps the one it found.
    connect(txtNombreCliente->lineEdit(), &QLineEdit::textEdited, this, [this] { IdCliente.clear(); });

    m_cliente->InstalarFiltros();
    FiltroTeclas::Instalar(txtRegimen, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    FiltroTeclas::InstalarMayusculas(txtIngresoPor);
    FiltroTeclas::Instalar(
        txtMetodoPago, [this](qint16 codigo) { return SoloLetras(codigo); }, FiltroTeclas::Mayusculas::Si);

    m_cliente->InstalarLongitudCuenta();
    for (CajaNumero *importe : {tdbSubtotal, tdbDescuento, tdbPorcentajeIva, tdbImpuesto, tdbRetencionISR,
                                tdbRetencionIVA, tdbOtrasRetenciones, tdbIeps, tdbTotal})
        ValidarAlSalir::Instalar(importe, [this] {
            ActualizarTotalDocumento();
            return false;
        });
}

// The voucher types a quote may be: "I - Ingreso" and "T - Traslado".
void frmCotizaciones::cmbDocumento_Click()
{
    ErrorBD error;
    if (!Mod_Consulta_Catalogos_33::LlenarComboTipoDeComprobante(this, &error))
        Reportar(u"cmbDocumento_Click"_s, error);
}

bool frmCotizaciones::MetodoUnicoYMonedas()
{
    LlenadoCombos::Vaciar(txtMetodoPago);
    txtMetodoPago->addItem(u"Pago en una sola exhibición"_s);
    txtMetodoPago->setCurrentIndex(0);
    LlenadoCombos::Vaciar(txtMoneda);
    ErrorBD error;
    if (!Mod_Consulta_Catalogos_33::LlenarComboMoneda(txtMoneda, &error)) {
        Reportar(u"txtTipoDeComprobante_Click"_s, error);
        return false;
    }
    return true;
}

// The reaction answers the voucher's bare description as typed ("Traslado",
// "Ingreso"); an item of the list ("T - Traslado") is no such text and
// changes nothing.
void frmCotizaciones::txtTipoDeComprobante_Click()
{
    const QString tipo = txtTipoDeComprobante->currentText();
    if (tipo == u"Traslado"_s || tipo == u"Nómina"_s) {
        if (MetodoUnicoYMonedas())
            txtFormaPago->setEditText(u"Por definir"_s);
    } else if (tipo == u"Egreso"_s || tipo == u"Ingreso"_s) {
        if (MetodoUnicoYMonedas()) {
            txtFormaPago->setCurrentIndex(-1);
            txtFormaPago->setEditText({});
        }
    }
}

void frmCotizaciones::chckDetallado_Click()
{
    Reporte::Detallado = chckDetallado->isChecked() ? 1 : 0;
}

bool frmCotizaciones::ConfiguraRFC(const QString &cadena)
{
    if (ReglaRFC::ConForma(cadena)) {
        ModEstandar::MarcarCampo(txtRFC, false);
        return false;
    }
    return AplicarRechazo(ModFacturacion::Detener(txtRFC->objectName(), ModFacturacion::MensajeRFC,
                                                  ModFacturacion::TituloRFC, true, true));
}

QString frmCotizaciones::CONVERTIRMAY(const QString &cadena)
{
    return ModFacturacion::CONVERTIRMAY(cadena);
}

qint16 frmCotizaciones::SoloLetras(qint16 codigo) const
{
    return ModFacturacion::SoloLetras(codigo, txtMetodoPago->currentText());
}
