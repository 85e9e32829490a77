/*
 * Builds the per-line tax sub-report as a title and six columns: type, base, tax, factor, rate or
 * quota, and amount. The parent sets its DataSource before each use.
 */
#include "ArImpuestosPartida.h"

#include "SubInformesCfdi.h"

using namespace Qt::StringLiterals;

ArImpuestosPartida::ArImpuestosPartida()
{
    // Each column's left edge is the previous left plus its width plus 50. For example, 1550 +
    // 1600 + 50 gives Impuesto's 3200.
    SubInformesCfdi::Armar(
        *this, u"Label7"_s, u"Impuestos por Partida"_s,
        {{u"Label1"_s, u"Tipo Impuesto"_s, u"txtRetencionOTraslado"_s, u"RETENCIONOTRASLADO"_s, {}, 0, 1500},
         {u"Label2"_s, u"Base"_s, u"txtBase"_s, u"BASE"_s, u"#,##0.00"_s, 1550, 1600},
         {u"Label3"_s, u"Impuesto"_s, u"txtImpuesto"_s, u"IMPUESTO"_s, {}, 3200, 1200},
         {u"Label4"_s, u"Tipo Factor"_s, u"txtTipoFactor"_s, u"TIPOFACTOR"_s, {}, 4450, 1300},
         {u"Label5"_s, u"Tasa o Cuota"_s, u"txtTasaOCuota"_s, u"TASAOCUOTA"_s, u"#,##0.000000"_s, 5800, 1500},
         {u"Label6"_s, u"Importe"_s, u"txtImporteImpuesto"_s, u"IMPORTE"_s, u"#,##0.00"_s, 7350, 1600}});
}
