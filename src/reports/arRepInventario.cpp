/*
 * Builds the inventory report. Each page gets a company header. Rows are grouped by warehouse
 * code, and each group header prints the warehouse name, a heading and the column titles over
 * detail fields bound to the data columns in Columnas. A rule closes each group. The report footer
 * holds two report-wide sums, the time and the page count. Titulo gives the text a caller puts in
 * lblReporte. ReportStart stamps the time and leaves the viewer setup to ModEstandar, and the
 * toolbar and key handlers pass straight through to it.
 */
#include "arRepInventario.h"

#include "PiezasInforme.h"

#include "core/base/Formato.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;
using PiezasInforme::Rotulo;

namespace {

// Page width and the height of one text line, in the same units as every rectangle here; a
// full-width rule runs from 0 to Ancho.
constexpr int Ancho = 11520;
constexpr int Alto = 220;

// Each entry is the heading, field name, bound data column, format pattern, left edge and width.
// Most columns abut (0+1200=1200, 1200+2300=3500), and the last ends at 10200+1320=11520, the page
// width.
constexpr PiezasInforme::Columna Columnas[] = {
    {u"Articulo", u"txtArticulo", u"Articulo", u"", 0, 1200},
    {u"Descripcion", u"txtDescripcion", u"Descripcion", u"", 1200, 2300},
    {u"Almacen", u"txtalmacen", u"ALMACEN", u"", 3500, 1300},
    {u"Ubicacion", u"txtubicacion", u"UBICACION", u"", 4800, 1500},
    {u"Marca", u"txtmarca", u"MARCA", u"", 6300, 1500},
    {u"Seccion", u"txtsecciones", u"SECCION", u"", 7800, 1300},
    {u"Existencia", u"Field2", u"EXISTENCIA", u"#,##0.00", 9100, 1000, true},
    {u"Costo Promedio", u"Field3", u"CostoPromedio", u"$#,##0.00", 10200, 1320, true},
};
// Indexes into Columnas, so each footer sum sits exactly under its column; they must follow any
// change in the array's order.
constexpr int ColumnaExistencia = 6;
constexpr int ColumnaCosto = 7;

// Rectangle of a column at height y; for example, Lugar(ColumnaCosto, 100) is (10200, 100, 1320,
// 220).
QRect Lugar(int columna, int y)
{
    return QRect(Columnas[columna].x, y, Columnas[columna].ancho, Alto);
}

} // namespace

QString arRepInventario::Titulo(bool soloConExistencia, const QDate &hoy)
{
    // Without the stock filter the title carries no date.
    if (!soloConExistencia)
        return u"Reporte de Inventario"_s;
    return u"Reporte de Inventario Con Existencia Disponible del "_s + Formato(hoy, u"dd/mm/yyyy"_s);
}

arRepInventario::arRepInventario(FilasInforme filas)
{
    Caption = u"Reporte de Inventario"_s;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    lblReporte = PiezasInforme::EncabezadoEmpresa(PageHeader, Ancho);
    lblEmpresa = Control<EtiquetaInforme>(u"lblEmpresa"_s);

    // On the warehouse's code: two warehouses of one name are two groups.
    GrupoInforme &g = AgregarGrupo(u"GrupoArticulo"_s, u"TotalArticulo"_s, u"CLAVEALMACEN"_s);
    g.Encabezado.Height = 860;
    Rotulo(g.Encabezado, u"Label1"_s, QRect(0, 40, 1000, Alto), u"Almacen:"_s, true);
    auto *almacen = g.Encabezado.Agregar<CampoInforme>(u"txtAlmacenT"_s, QRect(1050, 40, 8000, Alto), u"Almacen"_s);
    almacen->Font.setBold(true);
    Rotulo(g.Encabezado, u"Label2"_s, QRect(0, 320, Ancho, Alto), u"Detalle de Inventarios"_s, true,
           Qt::AlignHCenter);
    PiezasInforme::Columnas(g.Encabezado, 600, Detail, Columnas);
    g.Pie.Height = 120;
    g.Pie.Agregar<LineaInforme>(u"Line3"_s, 0, 40, Ancho, 40);

    ReportFooter.Agregar<LineaInforme>(u"Line4"_s, 0, 40, Ancho, 40);
    Rotulo(ReportFooter, u"Label11"_s, QRect(6600, 100, 2500, Alto), u"TOTAL GENERAL:"_s, true, Qt::AlignRight);
    // Each footer sum adds its data column over the whole report (Alcance::Informe), not per
    // warehouse group, and prints it bold and right-aligned with the money pattern.
    const auto suma = [this](const QString &nombre, int columna, const QString &dato) {
        auto *campo = ReportFooter.Agregar<CampoInforme>(nombre, Lugar(columna, 100), dato, u"$#,##0.00"_s);
        campo->SummaryType = CampoInforme::Resumen::Suma;
        campo->SummaryRunning = CampoInforme::Alcance::Informe;
        campo->Font = QFont(u"Arial"_s, 8, QFont::Bold);
        campo->WordWrap = false;
        campo->Alignment = Qt::AlignRight | Qt::AlignTop;
        return campo;
    };
    TIVA = suma(u"TIVA"_s, ColumnaExistencia, u"Existencia"_s);
    TTotal = suma(u"TTotal"_s, ColumnaCosto, u"CostoPromedio"_s);
    // The time and "Página n de N" close the report, below the totals.
    lblNow = PiezasInforme::PieConHora(ReportFooter, Ancho, 340);
}

void arRepInventario::ReportStart()
{
    lblNow->Caption = PiezasInforme::Hora(Ahora);
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepInventario::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepInventario::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
