/*
 * Lays out the report of delivered serial numbers: a page title and rule, then one heading and one
 * bound detail field for each entry of a column table. Headings take their width from the next
 * heading's position; detail fields take their position and width from the table. The viewer hooks
 * pass straight to the shared ModEstandar handlers.
 */
#include "arReporteDeSeriesSurtidas.h"

#include "output/ModEstandarVisor.h"

#include <iterator>

using namespace Qt::StringLiterals;

arReporteDeSeriesSurtidas::arReporteDeSeriesSurtidas()
{
    Caption = u"Reporte Mensual"_s;
    LeftMargin = RightMargin = 720;

    PageHeader.Height = 1650;
    auto *titulo = PageHeader.Agregar<EtiquetaInforme>(u"Label1"_s, QRect(0, 120, 10800, 400),
                                                       u"Reporte de Series Surtidas"_s);
    titulo->Font.setPointSizeF(14.5);
    titulo->Font.setBold(true);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 700, 10800, 700);

    // Each entry gives a heading's text and left edge, the result column bound below it, the
    // field's left edge and width, and an optional date pattern.
    const struct {
        const char16_t *titulo;
        int x;
        const char16_t *columna;
        int campoX, ancho;
        const char16_t *patron;
    } columnas[] = {
        {u"ALMACEN", 90, u"Almacen", 60, 765, nullptr},
        {u"FECHA", 900, u"CUANDO", 840, 1170, u"mm/dd/yyyy"},
        {u"CONCEPTO", 2055, u"Concepto", 2055, 1005, nullptr},
        {u"SERIE", 3135, u"SerieRef", 3120, 750, nullptr},
        {u"FOLIO", 3900, u"Movimiento", 3870, 930, nullptr},
        {u"ARTICULO", 4785, u"Articulo", 4830, 2655, nullptr},
        {u"PARTIDADETALLE", 7560, u"PartidaDetSer", 7560, 1095, nullptr},
        {u"NUMSERIE", 8700, u"NumSerie", 8655, 2475, nullptr},
    };
    Detail.Height = 240;
    // Numbering starts at 2 because the title is Label1.
    int n = 2;
    for (qsizetype i = 0; i < qsizetype(std::size(columnas)); ++i) {
        const auto &c = columnas[i];
        // Each heading reaches the next one; the last one the margin.
        const int hasta = i + 1 < qsizetype(std::size(columnas)) ? columnas[i + 1].x : 10800;
        auto *encabezado = PageHeader.Agregar<EtiquetaInforme>(u"Label"_s + QString::number(n++),
                                                               QRect(c.x, 1200, hasta - c.x, 300),
                                                               QString::fromUtf16(c.titulo));
        encabezado->Font.setPointSizeF(8.5);
        encabezado->WordWrap = false;
        // Each field is named "txt" plus its column, so CUANDO's field is txtCUANDO and prints
        // month first.
        auto *campo = Detail.Agregar<CampoInforme>(u"txt"_s + QString::fromUtf16(c.columna),
                                                   QRect(c.campoX, 0, c.ancho, 240), QString::fromUtf16(c.columna),
                                                   c.patron ? QString::fromUtf16(c.patron) : QString());
        campo->Font.setPointSize(7);
    }
}

void arReporteDeSeriesSurtidas::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arReporteDeSeriesSurtidas::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arReporteDeSeriesSurtidas::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
