/*
 * Lays out the purchase and return printout in the constructor: a report header with the company
 * name and title, a group header with the document and supplier data, one detail row per line, a
 * group footer, and a page footer reading "Página n de m". Rows come from filas as the DataSource.
 * Everything in the group footer except the subtotal is bound to the rows' columns; the subtotal
 * is text formatted once from the constructor's argument. The footer's Format hook fills in the
 * amount in words each time the footer is laid out.
 */
#include "InformeCompra.h"

#include "core/base/Formato.h"
#include "core/base/IniciaProyecto.h"
#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// Two decimals with thousands separators, used for the subtotal, every tax and the total.
const QString PatronImporte = u"$#,##0.00"_s;

} // namespace

InformeCompra::InformeCompra(const Definicion &d, std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal)
{
    Caption = d.titulo;
    // Every full-width rule and row runs from 0 to 10800 inside these margins.
    LeftMargin = RightMargin = 720;
    TopMargin = BottomMargin = 720;
    DataSource = std::move(filas);

    // The header fits the name at 0, the rules at 380 and 440, and the title from 560 to 860.
    ReportHeader.Height = 1000;
    lblEmpresa = Rotulo(ReportHeader, u"lblEmpresa"_s, QRect(0, 0, 10800, 300), ModEstandar::NombreContribuyente, true,
                        Qt::AlignHCenter);
    lblEmpresa->Font.setPointSize(12);
    ReportHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 380, 10800, 380);
    ReportHeader.Agregar<LineaInforme>(u"Line4"_s, 0, 440, 10800, 440);
    Rotulo(ReportHeader, u"lblReporte"_s, QRect(0, 560, 10800, 300), d.titulo, true, Qt::AlignHCenter);

    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    SeccionInforme &cabecera = g.Encabezado;
    // 2900 leaves room below the column-heading rule at 2800.
    cabecera.Height = 2900;
    Rotulo(cabecera, u"Label32"_s, QRect(0, 0, 5000, 220), d.datos, true);
    Rotulo(cabecera, u"Label1"_s, QRect(0, 280, 700, 220), u"Folio:"_s, true);
    Enlazado(cabecera, u"txtFolio"_s, QRect(750, 280, 1500, 220), u"Folio"_s);
    Rotulo(cabecera, u"Label2"_s, QRect(2500, 280, 800, 220), u"Status:"_s, true);
    Enlazado(cabecera, u"txtStatus"_s, QRect(3350, 280, 1800, 220), u"STATUS"_s);
    Rotulo(cabecera, u"Label3"_s, QRect(7500, 280, 800, 220), u"Fecha:"_s, true);
    Enlazado(cabecera, u"txtFecha"_s, QRect(8350, 280, 2400, 220), u"FECHA"_s, u"dd/mm/yyyy"_s);
    // Without a warehouse, the row at 560 stays blank and nothing below it moves up.
    if (d.almacen) {
        Rotulo(cabecera, u"Label4"_s, QRect(0, 560, 1000, 220), u"Almacen:"_s, true);
        Enlazado(cabecera, u"Field1"_s, QRect(1050, 560, 6000, 220), u"Almacen"_s);
    }
    Rotulo(cabecera, u"Label31"_s, QRect(0, 880, 3000, 220), u"Datos Proveedor:"_s, true);
    Rotulo(cabecera, u"Label5"_s, QRect(0, 1140, 1100, 220), u"Proveedor:"_s, true);
    Enlazado(cabecera, u"txtProveedorC"_s, QRect(1150, 1140, 800, 220), u"Proveedor"_s);
    Enlazado(cabecera, u"txtProveedor"_s, QRect(2000, 1140, 8750, 220), u"NOMBRE"_s);
    // The six supplier address items, in two columns at x 0 and 5400 and rows at 1400, 1660 and
    // 1920.
    const struct {
        const char16_t *etiqueta, *campo, *columna;
        int x, y;
    } datos[] = {{u"Dirección :", u"txtDireccion", u"Direccion", 0, 1400},
                 {u"Colonia:", u"txtColonia", u"Colonia", 5400, 1400},
                 {u"Ciudad:", u"txtCiudad", u"Ciudad", 0, 1660},
                 {u"Estado:", u"txtEstado", u"Estado", 5400, 1660},
                 {u"Pais:", u"txtPais", u"Pais", 0, 1920},
                 {u"RFC:", u"txtrfc", u"RFC", 5400, 1920}};
    // Starting at 6 names the labels Label6 to Label11 after Label5, which leaves Label12 free for
    // the first column heading.
    int n = 6;
    for (const auto &dato : datos) {
        Rotulo(cabecera, u"Label"_s + QString::number(n++), QRect(dato.x, dato.y, 1100, 220),
               QString::fromUtf16(dato.etiqueta), true);
        Enlazado(cabecera, QString::fromUtf16(dato.campo), QRect(dato.x + 1150, dato.y, 4200, 220),
                 QString::fromUtf16(dato.columna));
    }
    Rotulo(cabecera, u"lbldetalle"_s, QRect(0, 2220, 5000, 220), d.detalle, true);
    Rotulo(cabecera, u"Label12"_s, QRect(0, 2520, 1400, 220), u"Articulo"_s, true);
    Rotulo(cabecera, u"Label13"_s, QRect(1450, 2520, 4300, 220), u"Descripcion"_s, true);
    Rotulo(cabecera, u"Label14"_s, QRect(5800, 2520, 1500, 220), u"Cantidad"_s, true, Qt::AlignRight);
    Rotulo(cabecera, u"Label15"_s, QRect(7350, 2520, 1600, 220), u"Costo"_s, true, Qt::AlignRight);
    Rotulo(cabecera, u"Label16"_s, QRect(9000, 2520, 1750, 220), u"Importe"_s, true, Qt::AlignRight);
    cabecera.Agregar<LineaInforme>(u"Line6"_s, 0, 2800, 10800, 2800);

    Detail.Height = 260;
    Enlazado(Detail, u"txtArticulo"_s, QRect(0, 0, 1400, 220), u"Articulo"_s);
    Enlazado(Detail, u"txtDescripcion"_s, QRect(1450, 0, 4300, 220), u"Descripcion"_s);
    // Quantities show 2 to 5 decimals, and costs and amounts 2 to 4, matching the scales
    // ModCompras reads them at (5 and 4).
    Enlazado(Detail, u"txtCantidad"_s, QRect(5800, 0, 1500, 220), u"Cantidad"_s, u"#,##0.00###"_s, Qt::AlignRight);
    Enlazado(Detail, u"txtCosto"_s, QRect(7350, 0, 1600, 220), u"Costo"_s, u"#,##0.00##"_s, Qt::AlignRight);
    Enlazado(Detail, u"txtImporte"_s, QRect(9000, 0, 1750, 220), u"Importe"_s, u"#,##0.00##"_s, Qt::AlignRight);

    SeccionInforme &pie = g.Pie;
    // The rows are the subtotal, one per tax and the total. With IVA alone there are 3 rows, so
    // the footer is 200 + 3 × 280 = 1040 high, with IVA at y 400 and the total at 680.
    const int renglones = 2 + int(d.impuestos.size());
    pie.Height = 200 + renglones * 280;
    pie.Agregar<LineaInforme>(u"Line7"_s, 0, 40, 10800, 40);
    // The words of the largest totals take two lines: the remarks below
    // them move down.
    lblLetra = Rotulo(pie, u"lblLetra"_s, QRect(0, 120, 6600, 220), QString());
    lblLetra->CanGrow = true;
    Rotulo(pie, u"Label20"_s, QRect(0, 400, 1500, 220), u"Observaciones:"_s, true);
    Enlazado(pie, u"txtObservaciones"_s, QRect(0, 660, 6600, 220), u"Observaciones"_s);
    // Only the right-hand totals column moves down; the words and observations on the left keep
    // fixed positions.
    int y = 120;
    Rotulo(pie, u"Label21"_s, QRect(7200, y, 1500, 220), u"Subtotal:"_s, true);
    // The subtotal is fixed text, not a bound column, so every group footer shows the same value.
    txtSubtotal = Rotulo(pie, u"txtSubtotal"_s, QRect(8750, y, 2000, 220), Formato(subtotal, PatronImporte), false,
                         Qt::AlignRight);
    // Tax captions continue from Label22, and the Total caption takes the next number after them.
    int n2 = 22;
    for (const auto &[rotulo, columna] : d.impuestos) {
        y += 280;
        Rotulo(pie, u"Label"_s + QString::number(n2++), QRect(7200, y, 1500, 220), rotulo, true);
        // Any caption other than "IVA:" or "IEPS:" gets the field name txtISR.
        const QString nombre = rotulo == u"IVA:"_s ? u"txtIVA"_s : rotulo == u"IEPS:"_s ? u"txtIEPS"_s : u"txtISR"_s;
        Enlazado(pie, nombre, QRect(8750, y, 2000, 220), columna, PatronImporte, Qt::AlignRight);
    }
    y += 280;
    Rotulo(pie, u"Label"_s + QString::number(n2), QRect(7200, y, 1500, 220), u"Total:"_s, true);
    txtTotal = Enlazado(pie, u"txtTotal"_s, QRect(8750, y, 2000, 220), u"Total"_s, PatronImporte, Qt::AlignRight);
    // The hook runs each time the footer is formatted, so lblLetra follows the current row's
    // Total.
    pie.Format = [this] { GroupFooter1_Format(); };

    PageFooter.Height = 400;
    PageFooter.Agregar<LineaInforme>(u"Line8"_s, 0, 40, 10800, 40);
    Rotulo(PageFooter, u"Label26"_s, QRect(0, 100, 700, 220), u"Página"_s);
    // The column is empty; the value comes from SummaryType, here the page number.
    Enlazado(PageFooter, u"txtPage"_s, QRect(750, 100, 400, 220), {}, {}, Qt::AlignRight)->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
    Rotulo(PageFooter, u"Label27"_s, QRect(1200, 100, 300, 220), u"de"_s);
    Enlazado(PageFooter, u"txtPageCount"_s, QRect(1550, 100, 400, 220), {})->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    Rotulo(PageFooter, u"lblNow"_s, QRect(8400, 100, 2350, 220), u"Fecha y Hora"_s, false, Qt::AlignRight);
}

// The words of the document's exact total, not of its two shown decimals.
void InformeCompra::GroupFooter1_Format()
{
    lblLetra->Caption = IniciaProyecto::ConvertirImporteALetra(CampoNumero(u"Total"_s), u"P"_s);
}

