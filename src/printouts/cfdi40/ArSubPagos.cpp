/*
 * Prints the payments complement. The group heading formats once and hands the receipt's
 * TOTALES_PAGOS rows to the totals sub-layout. Each Detail band then looks up its payment in
 * RECEPCION_PAGOS by PARTIDA and hands only that row to the single payment sub-layout. Pagos
 * supplies the rows this layout walks, ordered by payment number.
 */
#include "ArSubPagos.h"

#include "ImpresoPagos40.h"

#include "output/InformeDocumento.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

// m_pago is built over the same document, so it can look up each payment's taxes and related
// documents on its own.
ArSubPagos::ArSubPagos(const InformeDocumento &documento) : m_documento(documento), m_pago(documento)
{
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    g.Encabezado.Height = 435;
    Rotulo(g.Encabezado, u"lblComplementoPagos"_s, QRect(0, 0, 11400, 205),
           u"C O M P L E M E N T O     D E      P A G O S"_s, true);
    g.Encabezado.Agregar<SubInforme>(u"SubTotalesPagos"_s, QRect(0, 195, 11400, 210));
    g.Encabezado.Format = [this] { GroupHeader1_Format(); };

    Detail.Height = 555;
    Rotulo(Detail, u"lblUbicaciones"_s, QRect(0, 0, 11400, 255),
           u"D A T O S     D E     R E C E P C I O N     D E     P A G O"_s, true);
    Detail.Agregar<SubInforme>(u"SubRecepcionPagosP"_s, QRect(0, 285, 11400, 210));
    Detail.Format = [this] { Detail_Format(); };
}

// Copies the RECEPCION_PAGOS table, or returns an empty one when there is none, and sorts its rows
// stably by PARTIDA read as a number. Partidas 3, 1, 2 print as 1, 2, 3; values that are not
// numbers all compare as Decimal(), and equal keys keep their stored order.
FilasInforme ArSubPagos::Pagos(const InformeDocumento &documento)
{
    FilasInforme pagos;
    if (const FilasInforme *t = documento.Filas().Buscar(u"RECEPCION_PAGOS"_s))
        pagos = *t;
    // Without a PARTIDA column the rows keep their stored order.
    const int i = pagos.Indice(u"PARTIDA"_s);
    if (i >= 0)
        std::stable_sort(pagos.filas.begin(), pagos.filas.end(), [i](const QVariantList &a, const QVariantList &b) {
            return NumeroDeValor(a.value(i)).value_or(Decimal()) < NumeroDeValor(b.value(i)).value_or(Decimal());
        });
    return pagos;
}

void ArSubPagos::GroupHeader1_Format()
{
    auto *lugar = Control<SubInforme>(u"SubTotalesPagos"_s);
    lugar->Report = nullptr;
    // With no payment rows the totals box stays empty.
    if (Registros() == 0)
        return;
    const FilasInforme *totales = m_documento.Filas().Buscar(u"TOTALES_PAGOS"_s);
    if (!totales || totales->filas.isEmpty())
        return;
    // The whole totals table is handed over; the totals layout formats its current row.
    m_totales.DataSource = std::make_shared<OrigenFilas>(*totales);
    lugar->Report = &m_totales;
}

void ArSubPagos::Detail_Format()
{
    auto *lugar = Control<SubInforme>(u"SubRecepcionPagosP"_s);
    lugar->Report = nullptr;
    if (FinDeDatos())
        return;
    // A payment without its number is no payment of this receipt.
    const FilasInforme pago = m_documento.Filtrar(u"RECEPCION_PAGOS"_s, u"PARTIDA"_s, Campo(u"PARTIDA"_s));
    if (pago.filas.isEmpty())
        return;
    // The payment layout receives only this payment's rows, so its Detail prints once for this
    // band.
    m_pago.DataSource = std::make_shared<OrigenFilas>(pago);
    lugar->Report = &m_pago;
}
