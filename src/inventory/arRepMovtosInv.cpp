/*
 * Builds the printout of one inventory movement in code: one SQL source bound to movement, concept
 * and warehouse, a page header with the movement's data and column headings, a detail line per
 * article, a group footer with the observations and a report footer with the total. Detail_Format
 * works out each line's amount, which no column supplies, and adds it to TotalImporte;
 * ReportFooter_Format prints that sum. The viewer hooks pass straight to the shared ModEstandar
 * handlers. Visualizar creates a new layout for each preview.
 */
#include "arRepMovtosInv.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "output/ModEstandarVisor.h"
#include "output/OrigenDatos.h"

using namespace Qt::StringLiterals;

namespace {

// Adds a label and returns it, so callers can go on to set its alignment or size.
EtiquetaInforme *Rotulo(SeccionInforme &seccion, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita = false)
{
    auto *e = seccion.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

// Adds a field bound to a result column; AlignTop is always added to the given horizontal
// alignment. An empty column name leaves a field for a Format handler to fill.
CampoInforme *Enlazado(SeccionInforme &seccion, const QString &nombre, const QRect &lugar, const QString &columna,
                       const QString &patron = {}, Qt::Alignment alineacion = Qt::AlignLeft)
{
    auto *c = seccion.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    c->Alignment = alineacion | Qt::AlignTop;
    return c;
}

// Inner joins: a line whose concept, article or warehouse has no row is not printed. The
// placeholders are movement, concept, warehouse, in that order.
const QString Sentencia =
    u"SELECT M.MOVIMIENTO AS Movimiento, AL.DESCRIPCION AS Almacen, M.FECHA AS Fecha, C.DESCRIPCION AS Concepto, "
    u"COALESCE(M.OBSERVACIONES, '') AS Observaciones, DM.ARTICULO AS Articulo, A.DESCRIPCION, "
    u"DM.CANTIDAD AS Cantidad, DM.COSTO AS Costo FROM MOVTOS M "
    u"INNER JOIN DETAMOVTOS DM ON DM.MOVIMIENTO = M.MOVIMIENTO AND DM.CONCEPTO = M.CONCEPTO "
    u"AND DM.ALMACEN = M.ALMACEN "
    u"INNER JOIN CONCEPTOS C ON C.CONCEPTO = M.CONCEPTO "
    u"INNER JOIN ARTICULOS A ON A.ARTICULO = DM.ARTICULO "
    u"INNER JOIN ALMACENES AL ON AL.ALMACEN = M.ALMACEN "
    u"WHERE M.MOVIMIENTO = ? AND M.CONCEPTO = ? AND M.ALMACEN = ? ORDER BY DM.PARTIDA"_s;

} // namespace

arRepMovtosInv::arRepMovtosInv(const QString &almacen, const QString &concepto, qint32 movimiento)
{
    Caption = u"Movimientos al Inventario"_s;
    LeftMargin = RightMargin = 720;
    TopMargin = BottomMargin = 720;
    // The values follow the statement's placeholders: movement, concept, warehouse.
    DataSource = std::make_shared<OrigenSql>(Sentencia, QVariantList{movimiento, concepto, almacen});

    PageHeader.Height = 2300;
    auto *titulo = Rotulo(PageHeader, u"Label1"_s, QRect(0, 0, 10800, 300), u"Movimientos al Inventario"_s, true);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    titulo->Font.setPointSize(12);
    lblEmpresa = Rotulo(PageHeader, u"lblEmpresa"_s, QRect(0, 360, 10800, 260), ModEstandar::NombreContribuyente, true);
    lblEmpresa->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 700, 10800, 700);
    PageHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 760, 10800, 760);
    Rotulo(PageHeader, u"Label2"_s, QRect(0, 840, 5000, 220), u"Datos de Movimiento al Inventario:"_s, true);
    Rotulo(PageHeader, u"Label3"_s, QRect(0, 1120, 900, 220), u"Almacen:"_s, true);
    Enlazado(PageHeader, u"Almacen"_s, QRect(950, 1120, 4000, 220), u"Almacen"_s);
    Rotulo(PageHeader, u"Label4"_s, QRect(5400, 1120, 1700, 220), u"Folio Movimiento:"_s, true);
    Enlazado(PageHeader, u"Movimiento"_s, QRect(7150, 1120, 1500, 220), u"Movimiento"_s);
    Rotulo(PageHeader, u"Label5"_s, QRect(0, 1400, 900, 220), u"Concepto:"_s, true);
    Enlazado(PageHeader, u"Concepto"_s, QRect(950, 1400, 4000, 220), u"Concepto"_s);
    Rotulo(PageHeader, u"Label6"_s, QRect(5400, 1400, 700, 220), u"Fecha:"_s, true);
    // Shown with the pattern m/d/yyyy h:mm, month first.
    Enlazado(PageHeader, u"FECHA"_s, QRect(6150, 1400, 2500, 220), u"FECHA"_s, u"m/d/yyyy h:mm"_s);
    Rotulo(PageHeader, u"Label7"_s, QRect(0, 1700, 6000, 220), u"Detalle del Movimiento al Inventario"_s, true);
    Rotulo(PageHeader, u"Label8"_s, QRect(0, 2000, 1500, 220), u"Articulo"_s, true);
    Rotulo(PageHeader, u"Label9"_s, QRect(1600, 2000, 4000, 220), u"Descripcion"_s, true);
    Rotulo(PageHeader, u"Label10"_s, QRect(5700, 2000, 1600, 220), u"Cantidad"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;
    Rotulo(PageHeader, u"Label11"_s, QRect(7400, 2000, 1600, 220), u"Costo"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;
    Rotulo(PageHeader, u"Label12"_s, QRect(9100, 2000, 1700, 220), u"Importe"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;

    // The group's header has no height, so only its footer prints, carrying the observations after
    // the lines.
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    g.Encabezado.Height = 0;

    Detail.Height = 260;
    Enlazado(Detail, u"Articulo"_s, QRect(0, 0, 1500, 220), u"Articulo"_s);
    Enlazado(Detail, u"Descripcion"_s, QRect(1600, 0, 4000, 220), u"DESCRIPCION"_s);
    Enlazado(Detail, u"Cantidad"_s, QRect(5700, 0, 1600, 220), u"Cantidad"_s, {}, Qt::AlignRight);
    Enlazado(Detail, u"Costo"_s, QRect(7400, 0, 1600, 220), u"Costo"_s, {}, Qt::AlignRight);
    // Bound to no column; Detail_Format writes its text on each line.
    Importe = Enlazado(Detail, u"Importe"_s, QRect(9100, 0, 1700, 220), {}, {}, Qt::AlignRight);
    Detail.Format = [this] { Detail_Format(); };

    SeccionInforme &pie = g.Pie;
    pie.Height = 400;
    Rotulo(pie, u"Label13"_s, QRect(0, 100, 1500, 220), u"Observaciones:"_s, true);
    Enlazado(pie, u"Observaciones"_s, QRect(1550, 100, 9200, 220), u"Observaciones"_s);

    ReportFooter.Height = 400;
    Rotulo(ReportFooter, u"Label14"_s, QRect(7400, 100, 1600, 220), u"Total Importe:"_s, true);
    // Bound to no column; ReportFooter_Format writes the total.
    txtTotal = Enlazado(ReportFooter, u"txtTotal"_s, QRect(9100, 100, 1700, 220), {}, {}, Qt::AlignRight);
    ReportFooter.Format = [this] { ReportFooter_Format(); };
}

// The amount of the line, exact, as the grid showed it; the sum grows with it.
void arRepMovtosInv::Detail_Format()
{
    // Skipped with no records or past the last one, so nothing is shown or added for a row that
    // does not exist.
    if (Registros() == 0 || FinDeDatos())
        return;
    // Example: quantity 3 at cost 12.5 gives 37.5, shown exactly and added to the running total.
    const Decimal importe = CampoNumero(u"Cantidad"_s) * CampoNumero(u"Costo"_s);
    Importe->Text = importe.Normalizado().Texto();
    TotalImporte = TotalImporte + importe;
}

void arRepMovtosInv::ReportFooter_Format()
{
    // The exact sum formatted as currency with two decimals and thousands separators, so 1234.5
    // prints as $1,234.50.
    txtTotal->Text = Formato(TotalImporte, u"$###,###,##0.00"_s);
}

void arRepMovtosInv::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepMovtosInv::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepMovtosInv::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}

void arRepMovtosInv::Visualizar(QWidget *ventana, const QString &almacen, const QString &concepto, qint32 movimiento)
{
    // The parent window is not used; the shared pointer makes a separate layout for each call.
    Q_UNUSED(ventana);
    // Each preview keeps a layout of its own until it is closed.
    Informe::Mostrar(std::make_shared<arRepMovtosInv>(almacen, concepto, movimiento));
}
