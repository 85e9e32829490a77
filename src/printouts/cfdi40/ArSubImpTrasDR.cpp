/*
 * Builds the five-column table of a related document's taxes: base, tax, factor type, rate and
 * amount, one Detail row per tax under a heading band. The protected constructor takes the title
 * and row height, so the withheld variant shares this layout and this Detail_Format.
 */
#include "ArSubImpTrasDR.h"

#include "ImpresoPagos40.h"

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

namespace {
// Money with six decimals, used for both the base and the amount.
const QString Moneda6 = u"$#,##0.000000"_s;
}

ArSubImpTrasDR::ArSubImpTrasDR() : ArSubImpTrasDR(u"IMP. DOC. REL. DE TRASLADOS PAGO"_s, 210) {}

// The report header holds the title row (0 to 210) and a caption row (210 to 420); each value row
// is altoDetalle tall.
ArSubImpTrasDR::ArSubImpTrasDR(const QString &titulo, int altoDetalle)
{
    ReportHeader.Height = 420;
    Rotulo(ReportHeader, u"lblImpTrasP"_s, QRect(0, 0, 5420, 210), titulo, true)->Font.setPointSize(7);
    const QStringList titulos{u"BaseDR"_s, u"ImpuestoDR"_s, u"Tipo FactorDR"_s, u"Tasa o CuotaDR"_s, u"ImporteDR"_s};
    const QStringList etiquetas{u"lblBase"_s, u"lblImpuesto"_s, u"lblTipoFactor"_s, u"lblTasaoCuota"_s, u"lblImporte"_s};
    const QStringList campos{u"txtBaseDR"_s, u"txtImpuestoDR"_s, u"txtTipoFactorDR"_s, u"txtTasaoCuotaDR"_s,
                             u"txtImporteDR"_s};
    const int lefts[] = {0, 1080, 2160, 3245, 4320};
    Detail.Height = altoDetalle;
    // The three lists and lefts run in parallel: index i gives the caption, the label name and the
    // value field of column i, each 1100 wide; only the last column, the amount, is right-aligned.
    for (int i = 0; i < 5; ++i) {
        Rotulo(ReportHeader, etiquetas[i], QRect(lefts[i], 210, 1100, 210), titulos[i], true)->Font.setPointSize(7);
        Valor(Detail, campos[i], QRect(lefts[i], 0, 1100, altoDetalle), i == 4 ? Qt::AlignRight : Qt::AlignHCenter)
            ->Font.setPointSize(7);
    }
    Detail.Format = [this] { Detail_Format(); };
}

void ArSubImpTrasDR::Detail_Format()
{
    if (FinDeDatos())
        return;
    // A missing base is no amount: it prints empty rather than a made-up one.
    Control<CampoInforme>(u"txtBaseDR"_s)->Text = Importe(Campo(u"Base"_s), Moneda6, QString());
    Control<CampoInforme>(u"txtImpuestoDR"_s)->Text = Texto(Campo(u"Impuesto"_s));
    Control<CampoInforme>(u"txtTipoFactorDR"_s)->Text = Texto(Campo(u"Tipo_Factor"_s));
    // A null or unreadable rate prints "0".
    Control<CampoInforme>(u"txtTasaoCuotaDR"_s)->Text = Importe(Campo(u"Tasa_OCuota"_s), u"0.000000"_s, u"0"_s);
    // A missing amount prints "0.000000" without the currency sign, unlike an amount that is
    // present.
    Control<CampoInforme>(u"txtImporteDR"_s)->Text = Importe(Campo(u"Importe"_s), Moneda6, u"0.000000"_s);
}
