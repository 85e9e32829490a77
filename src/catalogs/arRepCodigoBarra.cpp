/*
 * Builds a report with one detail row holding a Code 128 barcode. The report passes the viewer's
 * start, toolbar and key events to the shared ModEstandar handlers.
 */
#include "arRepCodigoBarra.h"

#include "output/CodigoBarras.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

arRepCodigoBarra::arRepCodigoBarra()
{
    Caption = u"Codigo de Barras"_s;
    LeftMargin = TopMargin = RightMargin = BottomMargin = 1440;
    PageHeader.Height = 360;
    Detail.Height = 510;
    PageFooter.Height = 360;
    // The barcode spans almost the full detail width. frmArticulos fills its Caption with the
    // article code before showing it.
    Barcode1 = Detail.Agregar<CodigoBarrasInforme>(u"Barcode1"_s, QRect(142, 0, 8929, 425), CodigoBarras::Code128());
    Barcode1->Font = QFont(u"Arial"_s, 8);
}

void arRepCodigoBarra::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepCodigoBarra::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepCodigoBarra::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
