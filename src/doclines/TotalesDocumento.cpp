/*
 * Fills a document window's total boxes and writes the total in words, working either from the
 * line grid or from the folio's temporary tax rows. CalcularTotalesDocumento sums amount and
 * discount over the grid's first rows and takes the tax either line by line or from one percentage
 * for the whole document. CalcularTotalesImpuestos then replaces the total with subtotal less
 * discount plus the folio's transferred taxes less its withheld ones. Both read the boxes back
 * after setting them, so each total adds amounts already rounded to the currency's decimals. A
 * missing box is skipped when written and reads as zero.
 */
#include "TotalesDocumento.h"

#include "GridDocumento.h"
#include "ImpuestosTemporales.h"

#include "core/base/CajaNumero.h"
#include "core/base/IniciaProyecto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModEstandar {

namespace {

// The largest total the words routine spells: nine integer digits.
const Decimal TopeEnLetra = Decimal::DesdeMantisa(99999999999, 2);

Decimal ValorDe(const CajaNumero *caja)
{
    // A window without this box adds zero to the totals instead of failing.
    return caja ? caja->Valor() : Decimal();
}

void Poner(CajaNumero *caja, const Decimal &valor)
{
    if (caja)
        caja->setValor(valor);
}

// The amount as the currency format shows it.
Decimal ComoMoneda(const Decimal &valor)
{
    // Rounds to as many decimals as the currency pattern shows.
    return valor.Redondear(CajaNumero::DecimalesDePatron(Mod_Consulta_Catalogos_33::FormatoMoneda));
}

QString PalabraMoneda(const QComboBox *moneda, bool aceptaNombre)
{
    if (!moneda)
        return {};
    // The key is upper-cased, so the comparisons below ignore letter case.
    const QString clave = Mod_Helper_Pagos20::ObtenerClaveCombo(moneda, u"-"_s, -1).toUpper();
    // The full name of the peso counts only when aceptaNombre is set: the document totals pass
    // true, the tax totals false.
    if (clave == u"MXN"_s || (aceptaNombre && clave == u"PESO MEXICANO"_s))
        return u"PESOS"_s;
    if (clave == u"USD"_s)
        return u"DOLARES"_s;
    if (clave == u"EUR"_s)
        return u"EUROS"_s;
    // Any other currency gives no word, which leaves the amount-in-words box empty.
    return {};
}

// A currency the words routine does not spell, or a total past what it
// spells, leaves the box empty rather than showing an earlier amount.
void PonerImporteLetra(QLineEdit *caja, const Decimal &total, const QComboBox *moneda, bool aceptaNombre)
{
    if (!caja)
        return;
    // TopeEnLetra is 999,999,999.99 (mantissa 99999999999 with 2 decimals), so a total of
    // 1,000,000,000.00 gets no word and empties the box.
    const QString palabra = total <= TopeEnLetra ? PalabraMoneda(moneda, aceptaNombre) : QString();
    caja->setText(palabra.isEmpty() ? QString() : IniciaProyecto::ConvertirImporteALetra(total, palabra));
}

} // namespace

void CalcularTotalesDocumento(QTableWidget *grid, qint32 partidas, const ModMSFlexGrid::CajasTotales &cajas,
                              QComboBox *moneda)
{
    using namespace ModMSFlexGrid;
    Poner(cajas.tdbImpuesto, Decimal());
    Poner(cajas.tdbTotal, Decimal());
    const bool porPartida = cajas.chkImpuestoPartida && cajas.chkImpuestoPartida->isChecked();
    const Decimal porcentajeIva = ValorDe(cajas.tdbPorcentajeIva);
    Decimal subtotal;
    Decimal descuento;
    Decimal impuesto;
    // Only rows that are both counted and present are summed, numbered from 1. A null grid gives 0
    // rows, and all sums stay zero.
    const int lineas = grid ? std::min<int>(partidas, Renglones(grid)) : 0;
    for (int r = 1; r <= lineas; ++r) {
        const Decimal importe = NumeroCelda(grid, r, ColLinea::Importe);
        const Decimal descuentoLinea = NumeroCelda(grid, r, ColLinea::Descuento);
        subtotal += importe;
        descuento += descuentoLinea;
        // Each line's tax is (amount − discount) × its tax percentage / 100, kept to 6 decimals:
        // amount 100, discount 10, percentage 16 gives 90 × 16 / 100 = 14.4.
        if (porPartida)
            impuesto += ((importe - descuentoLinea) * NumeroCelda(grid, r, ColLinea::Impuesto)).Dividir(100, 6);
    }
    // One percentage for the whole document: 0.01 × percentage × (subtotal − discount). Percentage
    // 16 over 90 gives 14.4.
    if (!porPartida)
        impuesto = Decimal::DesdeMantisa(1, 2) * porcentajeIva * (subtotal - descuento);
    Poner(cajas.tdbImpuesto, ComoMoneda(impuesto));
    Poner(cajas.tdbSubtotal, ComoMoneda(subtotal));
    Poner(cajas.tdbDescuento, ComoMoneda(descuento));
    // Withholdings and IEPS come from boxes this function does not set, so they count with
    // whatever values those boxes already hold.
    Poner(cajas.tdbTotal, ComoMoneda(ValorDe(cajas.tdbSubtotal) - ValorDe(cajas.tdbDescuento) +
                                     ValorDe(cajas.tdbImpuesto) - ValorDe(cajas.tdbRetencionISR) -
                                     ValorDe(cajas.tdbRetencionIVA) - ValorDe(cajas.tdbOtrasRetenciones) +
                                     ValorDe(cajas.tdbIeps)));
    PonerImporteLetra(cajas.txtImporteLetra, ValorDe(cajas.tdbTotal), moneda, true);
}

bool CalcularTotalesImpuestos(const ModMSFlexGrid::CajasTotales &cajas, QComboBox *moneda, qint32 folio,
                              ErrorBD *error)
{
    // When the sum fails, no box changes and the error goes back to the caller.
    const std::optional<ModMSFlexGrid::ImpuestosSumados> suma = ModMSFlexGrid::SumarImpuestosTemporales(folio, error);
    if (!suma)
        return false;
    Poner(cajas.TDBTotalImpuestosTraslados, ComoMoneda(suma->traslados));
    Poner(cajas.TDBTotalImpuestosRetenidos, ComoMoneda(suma->retenciones));
    // This total leaves out the withholding and IEPS boxes and uses the folio's transferred and
    // withheld sums instead. Called after CalcularTotalesDocumento, it replaces that function's
    // total.
    Poner(cajas.tdbTotal, ComoMoneda(ValorDe(cajas.tdbSubtotal) - ValorDe(cajas.tdbDescuento) +
                                     ValorDe(cajas.TDBTotalImpuestosTraslados) -
                                     ValorDe(cajas.TDBTotalImpuestosRetenidos)));
    PonerImporteLetra(cajas.txtImporteLetra, ValorDe(cajas.tdbTotal), moneda, false);
    return true;
}

} // namespace ModEstandar
