/*
 * Builds the currency and totals controls of a sales window on a given page and keeps the amount
 * in words and the money pattern of the shown totals in step with them. The constructor lays out
 * every box and connects the currency combo last. RecalcularTotal reads the boxes into a
 * ModFacturacion::Totales, lets ModFacturacion::RecalcularTotal compute, and writes back only what
 * that returns. The money pattern lives in Mod_Consulta_Catalogos_33::FormatoMoneda, which the
 * whole program shares, so a currency change here reformats from that shared value.
 */
#include "TotalesVenta.h"

#include "ControlesVenta.h"
#include "ModFacturacion.h"
#include "ValidacionFactura.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Foco.h"
#include "core/base/Mensajes.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ControlesVenta;

TotalesVenta::TotalesVenta(QWidget *ventana, QWidget *pagina, Miembro miembro, QCheckBox *chkImpuestoPartida,
                           Reporte reportar)
    : QObject(ventana), m_miembro(std::move(miembro)), m_chkImpuestoPartida(chkImpuestoPartida),
      m_reportar(std::move(reportar))
{
    Etiqueta(pagina, u"Moneda:"_s, 120, 4000, 900);
    txtMoneda = Combo(pagina, "txtMoneda", RectTwips(1020, 4000, 3600, 315));
    // Its leave rule (txtMoneda_LostFocus, through the window's filter)
    // waits for the clerk's return from another window.
    Foco::ConReglaAlSalir(txtMoneda);
    // cmbTipoMoneda is placed at a negative left and then moved out of view, yet RecalcularTotal
    // reads its text as the currency for the amount in words.
    cmbTipoMoneda = Combo(pagina, "cmbTipoMoneda", RectTwips(-5000, 0, 1000, 315));
    Controles::FueraDeVista(cmbTipoMoneda);
    Etiqueta(pagina, u"Tipo Cambio:"_s, 120, 4420, 1100);
    tdbTipoCambio = Numero(pagina, "tdbTipoCambio", RectTwips(1260, 4420, 1400, 315), u"###,##0.000000"_s);
    chkPagare = Casilla(pagina, "chkPagare", u"Pagaré"_s, RectTwips(2880, 4420, 1000, 300));
    Etiqueta(pagina, u"Plazo:"_s, 3900, 4420, 600);
    tdbPlazo = Numero(pagina, "tdbPlazo", RectTwips(4500, 4420, 700, 315), u"##0"_s);
    ChkCalculosAutomaticos = Casilla(pagina, "ChkCalculosAutomaticos", u"Cálculos automáticos"_s,
                                     RectTwips(5400, 4420, 2200, 300));
    // Checked from the start, so RecalcularTotal overwrites tdbTotal with the computed sum until
    // the clerk clears this box.
    ChkCalculosAutomaticos->setChecked(true);
    txtImporteLetra = Texto(pagina, "txtImporteLetra", RectTwips(120, 4800, 9000, 315));
    // Read-only, so only RecalcularTotal writes the words.
    txtImporteLetra->setReadOnly(true);

    const int x = 12600;
    Etiqueta(pagina, u"Subtotal:"_s, x - 1800, 3480, 1700);
    tdbSubtotal = Importe(pagina, "tdbSubtotal", RectTwips(x, 3480, 3000, 315));
    Etiqueta(pagina, u"Descuento:"_s, x - 1800, 3840, 1700);
    tdbDescuento = Importe(pagina, "tdbDescuento", RectTwips(x, 3840, 3000, 315));
    Etiqueta(pagina, u"Imp. Trasladados:"_s, x - 1800, 4200, 1700);
    TDBTotalImpuestosTraslados = Importe(pagina, "TDBTotalImpuestosTraslados", RectTwips(x, 4200, 3000, 315));
    Etiqueta(pagina, u"Imp. Retenidos:"_s, x - 1800, 4560, 1700);
    TDBTotalImpuestosRetenidos = Importe(pagina, "TDBTotalImpuestosRetenidos", RectTwips(x, 4560, 3000, 315));
    Etiqueta(pagina, u"Total:"_s, x - 1800, 4920, 1700);
    tdbTotal = Importe(pagina, "tdbTotal", RectTwips(x, 4920, 3000, 315));
    // The five shown totals are read-only; txtMoneda_Change reformats exactly this set of five.
    for (CajaNumero *total :
         {tdbSubtotal, tdbDescuento, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal})
        total->setReadOnly(true);

    // The line routines' totals of the older layouts, which the windows
    // compute but do not show; the VAT percentage survives a new document.
    tdbImpuesto = Importe(pagina, "tdbImpuesto", RectTwips(-5000, 0, 1000, 315));
    tdbImpuesto->setProperty(ModEstandar::PropiedadTag, u"Impuesto"_s);
    tdbRetencionISR = Importe(pagina, "tdbRetencionISR", RectTwips(-5000, 0, 1000, 315));
    tdbRetencionIVA = Importe(pagina, "tdbRetencionIVA", RectTwips(-5000, 0, 1000, 315));
    tdbOtrasRetenciones = Importe(pagina, "tdbOtrasRetenciones", RectTwips(-5000, 0, 1000, 315));
    tdbIeps = Importe(pagina, "tdbIeps", RectTwips(-5000, 0, 1000, 315));
    tdbPorcentajeIva = Numero(pagina, "tdbPorcentajeIva", RectTwips(-5000, 0, 1000, 315), u"##0.00"_s);
    for (QWidget *fuera :
         {tdbImpuesto, tdbRetencionISR, tdbRetencionIVA, tdbOtrasRetenciones, tdbIeps, tdbPorcentajeIva})
        Controles::FueraDeVista(fuera);

    // Connected only after every box exists, because txtMoneda_Change sets the pattern of all five
    // shown totals and would meet null pointers if a text change fired earlier.
    connect(txtMoneda, &QComboBox::currentTextChanged, this, &TotalesVenta::txtMoneda_Change);
}

// Copies the control pointers into the grid routines' struct; chkImpuestoPartida is the window's
// own box, passed in at construction, not one built here.
ModMSFlexGrid::CajasTotales TotalesVenta::cajasTotales() const
{
    ModMSFlexGrid::CajasTotales cajas;
    cajas.tdbSubtotal = tdbSubtotal;
    cajas.tdbImpuesto = tdbImpuesto;
    cajas.tdbDescuento = tdbDescuento;
    cajas.tdbTotal = tdbTotal;
    cajas.tdbRetencionISR = tdbRetencionISR;
    cajas.tdbRetencionIVA = tdbRetencionIVA;
    cajas.tdbOtrasRetenciones = tdbOtrasRetenciones;
    cajas.tdbIeps = tdbIeps;
    cajas.tdbPorcentajeIva = tdbPorcentajeIva;
    cajas.TDBTotalImpuestosTraslados = TDBTotalImpuestosTraslados;
    cajas.TDBTotalImpuestosRetenidos = TDBTotalImpuestosRetenidos;
    cajas.txtImporteLetra = txtImporteLetra;
    cajas.cmbTipoMoneda = cmbTipoMoneda;
    cajas.txtMoneda = txtMoneda;
    cajas.chkImpuestoPartida = m_chkImpuestoPartida;
    return cajas;
}

void TotalesVenta::RecalcularTotal()
{
    ModFacturacion::Totales totales;
    totales.subtotal = tdbSubtotal->Valor();
    totales.descuento = tdbDescuento->Valor();
    totales.traslados = TDBTotalImpuestosTraslados->Valor();
    totales.retenidos = TDBTotalImpuestosRetenidos->Valor();
    totales.total = tdbTotal->Valor();
    totales.automaticos = ChkCalculosAutomaticos->isChecked();
    totales.tipoMoneda = cmbTipoMoneda->currentText();
    totales.importeLetra = txtImporteLetra->text();
    // The computation returns a new Totales; below, only the subtotal, the total and the words are
    // written back to the boxes.
    totales = ModFacturacion::RecalcularTotal(totales, m_miembro.palabraMoneda);
    // Over the limit, the computation has zeroed the subtotal, so the box is cleared to 0 while
    // the total and the words keep their previous values.
    if (totales.excedido) {
        Mensajes::Mostrar(ModFacturacion::MensajeMontoExcedido, Mensajes::Icono::Informacion);
        tdbSubtotal->setValor(totales.subtotal);
        return;
    }
    // With automatic totals off, the clerk's typed total stays, and the words below are still
    // rewritten from it.
    if (totales.automaticos)
        tdbTotal->setValor(totales.total);
    txtImporteLetra->setText(totales.importeLetra);
}

void TotalesVenta::txtMoneda_Change()
{
    ErrorBD error;
    const std::optional<QString> patron =
        ModFacturacion::PatronMonedaDeClave(Mod_Helper_Pagos20::ObtenerClaveCombo(txtMoneda, u"-"_s), &error);
    // A database error goes to the window's report and leaves every pattern untouched.
    if (error.hay())
        return m_reportar(u"txtMoneda_Change"_s, error);
    // When the key has no pattern, the previous shared pattern stays and is reapplied below.
    if (patron)
        Mod_Consulta_Catalogos_33::FormatoMoneda = *patron;
    for (CajaNumero *total :
         {tdbSubtotal, tdbDescuento, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal})
        total->setPatron(Mod_Consulta_Catalogos_33::FormatoMoneda);
}

void TotalesVenta::txtMoneda_LostFocus()
{
    const std::optional<Decimal> tipo =
        ModFacturacion::TipoCambioFijo(Mod_Helper_Pagos20::ObtenerClaveCombo(txtMoneda, u"-"_s));
    // A currency without a fixed rate keeps whatever rate was typed; the clerk only sees the
    // exchange-rate message.
    if (tipo)
        tdbTipoCambio->setValor(*tipo);
    else
        Mensajes::Mostrar(ModFacturacion::MensajeTipoCambio, Mensajes::Icono::Ninguno);
}
