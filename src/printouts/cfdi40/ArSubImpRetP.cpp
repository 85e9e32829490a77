/*
 * Lays out one payment's withheld taxes as a two-column table of tax and amount. A group heading
 * carries the title and captions, and Detail_Format fills one Detail row per tax from the current
 * data row.
 */
#include "ArSubImpRetP.h"

#include "ImpresoPagos40.h"

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

ArSubImpRetP::ArSubImpRetP()
{
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    g.Encabezado.Height = 300;
    Rotulo(g.Encabezado, u"lblImpTrasP"_s, QRect(0, 0, 3400, 150), u"IMPUESTOS DE RETENCION PAGO"_s, true)->Font.setPointSize(7);
    Rotulo(g.Encabezado, u"lblImpuesto"_s, QRect(0, 150, 1700, 150), u"Impuesto"_s, true)->Font.setPointSize(7);
    Rotulo(g.Encabezado, u"lblImporte"_s, QRect(1710, 150, 1700, 150), u"Importe"_s, true)->Font.setPointSize(7);
    Detail.Height = 195;
    Valor(Detail, u"txtImpuestoP"_s, QRect(0, 0, 1700, 195), Qt::AlignHCenter)->Font.setPointSize(7);
    Valor(Detail, u"txtImporteP"_s, QRect(1710, 0, 1700, 195), Qt::AlignRight)->Font.setPointSize(7);
    // Detail_Format runs for each data row and fills the two value fields placed above, found
    // again by name.
    Detail.Format = [this] { Detail_Format(); };
}

void ArSubImpRetP::Detail_Format()
{
    if (FinDeDatos())
        return;
    Control<CampoInforme>(u"txtImpuestoP"_s)->Text = Texto(Campo(u"ImpuestoP"_s));
    // The amount prints with six decimals; a null ImporteP, or one NumeroDeValor reads as no
    // number, prints "0".
    Control<CampoInforme>(u"txtImporteP"_s)->Text = Importe(Campo(u"ImporteP"_s), u"$#,##0.000000"_s, u"0"_s);
}
