/*
 * Builds the purchases register. Each page gets a company header and a footer with the time and
 * page numbers. Rows are grouped by PROVEEDOR, and each group header prints the supplier's name, a
 * heading and the column titles over detail rows from Columnas. A rule closes each group, and no
 * field adds anything up.
 */
#include "arRepRegistrodeCompra.h"

#include "PiezasInforme.h"

#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;
using PiezasInforme::Rotulo;

namespace {

constexpr int Ancho = 11520;
constexpr int Alto = 220;

// Columns abut: each x is the previous x plus its width, and Total ends at 8900+2620=11520, the
// page width.
constexpr PiezasInforme::Columna Columnas[] = {
    {u"Folio Registro", u"txtArticulo", u"Folio", u"", 0, 1300},
    {u"Status", u"txtsatus", u"Status", u"", 1300, 1300},
    {u"Fecha Registro", u"txtFechaReg", u"Fecha", u"dd/mm/yyyy", 2600, 1500},
    {u"Fecha Factura Proveedor", u"txtFechaFactProveedor", u"FechaFactura", u"dd/mm/yyyy", 4100, 2200},
    {u"Plazo", u"txtPlazo", u"Plazo", u"", 6300, 800},
    {u"Fecha Vencimiento", u"txtFechaVencimiento", u"FechaVencimiento", u"dd/mm/yyyy", 7100, 1800},
    {u"Total", u"Field3", u"total", u"$#,##0.00", 8900, 2620, true},
};

} // namespace

QString arRepRegistrodeCompra::Titulo(const QDate &desde, const QDate &hasta)
{
    // The wording of the range is left to PiezasInforme::TituloRango.
    return PiezasInforme::TituloRango(u"Reporte de Registro de Compras"_s, desde, hasta);
}

arRepRegistrodeCompra::arRepRegistrodeCompra(FilasInforme filas)
{
    Caption = u"Reporte Registro de Compras"_s;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    lblReporte = PiezasInforme::EncabezadoEmpresa(PageHeader, Ancho);
    lblEmpresa = Control<EtiquetaInforme>(u"lblEmpresa"_s);

    // Groups break on the supplier's code, while the header prints the Nombre column.
    GrupoInforme &g = AgregarGrupo(u"GrupoArticulo"_s, u"TotalArticulo"_s, u"PROVEEDOR"_s);
    g.Encabezado.Height = 860;
    Rotulo(g.Encabezado, u"Label1"_s, QRect(0, 40, 1100, Alto), u"Proveedor:"_s, true);
    auto *nombre = g.Encabezado.Agregar<CampoInforme>(u"txtNombreProv"_s, QRect(1150, 40, 8000, Alto), u"Nombre"_s);
    nombre->Font.setBold(true);
    Rotulo(g.Encabezado, u"Label2"_s, QRect(0, 320, Ancho, Alto), u"Detalle de Registro de Compras"_s, true,
           Qt::AlignHCenter);
    PiezasInforme::Columnas(g.Encabezado, 600, Detail, Columnas);
    g.Pie.Height = 120;
    g.Pie.Agregar<LineaInforme>(u"Line3"_s, 0, 40, Ancho, 40);

    lblNow = PiezasInforme::PieConHora(PageFooter, Ancho);
}

void arRepRegistrodeCompra::ReportStart()
{
    // The time shown comes from Ahora, which is set when the object is built unless a caller
    // replaces it before the run.
    lblNow->Caption = PiezasInforme::Hora(Ahora);
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepRegistrodeCompra::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepRegistrodeCompra::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
