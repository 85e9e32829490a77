/*
 * Lays out one payment's transferred taxes as a five-column table, one Detail row per tax. The
 * columns are placed as in the related-document table, but the title and captions sit in a group
 * heading rather than the report header. Detail_Format fills each row from its data row by field
 * name.
 */
#include "ArSubImpTrasP.h"

#include "ImpresoPagos40.h"

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

namespace {
const QString Moneda6 = u"$#,##0.000000"_s;
}

ArSubImpTrasP::ArSubImpTrasP()
{
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    g.Encabezado.Height = 300;
    Rotulo(g.Encabezado, u"lblImpTrasP"_s, QRect(0, 0, 5420, 150), u"IMPUESTOS DE TRASLADOS PAGO"_s, true)->Font.setPointSize(7);
    const QStringList titulos{u"Base"_s, u"Impuesto"_s, u"Tipo Factor"_s, u"Tasa o Cuota"_s, u"Importe"_s};
    const QStringList etiquetas{u"lblBase"_s, u"lblImpuesto"_s, u"lblTipoFactor"_s, u"lblTasaoCuota"_s, u"lblImporte"_s};
    const QStringList campos{u"txtBaseP"_s, u"txtImpuestoP"_s, u"txtTipoFactorP"_s, u"txtTasaoCuotaP"_s, u"txtImporteP"_s};
    // Column i starts at lefts[i] and is 1100 wide; the amount column is right-aligned and the
    // others are centred.
    const int lefts[] = {0, 1080, 2160, 3245, 4320};
    Detail.Height = 195;
    for (int i = 0; i < 5; ++i) {
        // Captions go in the lower half of the 300-unit heading, under the 150-unit title.
        Rotulo(g.Encabezado, etiquetas[i], QRect(lefts[i], 150, 1100, 150), titulos[i], true)->Font.setPointSize(7);
        Valor(Detail, campos[i], QRect(lefts[i], 0, 1100, 195), i == 4 ? Qt::AlignRight : Qt::AlignHCenter)
            ->Font.setPointSize(7);
    }
    Detail.Format = [this] { Detail_Format(); };
}

void ArSubImpTrasP::Detail_Format()
{
    if (FinDeDatos())
        return;
    // A null base, rate or amount prints "0" here, whereas the related-document table leaves a
    // missing base empty.
    Control<CampoInforme>(u"txtBaseP"_s)->Text = Importe(Campo(u"BaseP"_s), Moneda6, u"0"_s);
    Control<CampoInforme>(u"txtImpuestoP"_s)->Text = Texto(Campo(u"ImpuestoP"_s));
    Control<CampoInforme>(u"txtTipoFactorP"_s)->Text = Texto(Campo(u"TipoFactorP"_s));
    Control<CampoInforme>(u"txtTasaoCuotaP"_s)->Text = Importe(Campo(u"TasaOCuotaP"_s), u"0.000000"_s, u"0"_s);
    Control<CampoInforme>(u"txtImporteP"_s)->Text = Importe(Campo(u"ImporteP"_s), Moneda6, u"0"_s);
}
