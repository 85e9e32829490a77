/*
 * Lays out the supplier payment printout in code and previews it from the payment's rows. The
 * constructor places every section: a company header, a group header with payment and supplier
 * data, one detail line per paid invoice, a group footer with the total, its words and the payment
 * type, and a page footer. Each time that footer is formatted, its Format callback writes the
 * bound Total field out in words.
 */
#include "arRepPagosAlProv.h"

#include "ModPagosProveedor.h"

#include "core/base/IniciaProyecto.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// The total shows as currency with two decimals. The lines show at least two decimals and up to
// four.
const QString PatronTotal = u"$#,##0.00"_s;
// The lines read as the payment window's grid shows them.
const QString PatronLinea = u"#,##0.00##"_s;

} // namespace

arRepPagosAlProv::arRepPagosAlProv(std::shared_ptr<OrigenDatos> filas)
{
    Caption = u"Pagos Al Proveedor"_s;
    // Positions and sizes are in twips, where 720 is half an inch; the 10800-wide items span seven
    // and a half inches.
    LeftMargin = RightMargin = 720;
    TopMargin = BottomMargin = 720;
    DataSource = std::move(filas);

    ReportHeader.Height = 900;
    lblEmpresa = Rotulo(ReportHeader, u"lblEmpresa"_s, QRect(0, 0, 10800, 260), ModEstandar::NombreContribuyente, true);
    lblEmpresa->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 320, 10800, 320);
    ReportHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 380, 10800, 380);
    auto *titulo = Rotulo(ReportHeader, u"lblReporte"_s, QRect(0, 480, 10800, 300), u"Pagos al Proveedor"_s, true);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    titulo->Font.setPointSize(12);

    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, {});
    SeccionInforme &cabecera = g.Encabezado;
    cabecera.Height = 2500;
    Rotulo(cabecera, u"Label1"_s, QRect(0, 0, 5000, 220), u"Datos de Pagos al Proveedor"_s, true);
    Rotulo(cabecera, u"Label2"_s, QRect(0, 280, 700, 220), u"Folio:"_s, true);
    Enlazado(cabecera, u"txtFolio"_s, QRect(750, 280, 1500, 220), u"Folio"_s);
    Rotulo(cabecera, u"Label3"_s, QRect(2500, 280, 800, 220), u"Status:"_s, true);
    Enlazado(cabecera, u"txtStatus"_s, QRect(3350, 280, 1800, 220), u"STATUS"_s);
    Rotulo(cabecera, u"Label4"_s, QRect(7500, 280, 800, 220), u"Fecha:"_s, true);
    Enlazado(cabecera, u"txtFecha"_s, QRect(8350, 280, 2400, 220), u"FECHA"_s, u"dd/mm/yyyy"_s);
    Rotulo(cabecera, u"Label5"_s, QRect(0, 580, 3000, 220), u"Datos Proveedor:"_s, true);
    Rotulo(cabecera, u"Label6"_s, QRect(0, 860, 1100, 220), u"Proveedor:"_s);
    Enlazado(cabecera, u"txtProveedorC"_s, QRect(1150, 860, 800, 220), u"Proveedor"_s);
    Enlazado(cabecera, u"txtProveedor"_s, QRect(2000, 860, 8750, 220), u"NOMBRE"_s);
    // Each address item gets a caption at x and its bound field 1150 to the right, 4200 wide, two
    // per row at x 0 and 5400, with rows 260 apart. For example, Pais puts its caption at (0,
    // 1640) and its field at (1150, 1640).
    const struct {
        const char16_t *etiqueta;
        const char16_t *nombre;
        const char16_t *columna;
        int x, y;
    } datos[] = {{u"Dirección :", u"txtDireccion", u"Direccion", 0, 1120},
                 {u"Colonia:", u"txtColonia", u"Colonia", 5400, 1120},
                 {u"Ciudad:", u"txtCiudad", u"Ciudad", 0, 1380},
                 {u"Estado:", u"txtEstado", u"Estado", 5400, 1380},
                 {u"Pais:", u"txtPais", u"Pais", 0, 1640},
                 {u"RFC:", u"txtrfc", u"RFC", 5400, 1640}};
    // Numbering from 7 names these captions Label7 to Label12, continuing after Label6 and leaving
    // Label13 next.
    int n = 7;
    for (const auto &d : datos) {
        Rotulo(cabecera, u"Label"_s + QString::number(n++), QRect(d.x, d.y, 1100, 220), QString::fromUtf16(d.etiqueta));
        Enlazado(cabecera, QString::fromUtf16(d.nombre), QRect(d.x + 1150, d.y, 4200, 220),
                 QString::fromUtf16(d.columna));
    }
    Rotulo(cabecera, u"Label13"_s, QRect(0, 1960, 5000, 220), u"Detalle de Pagos al Proveedor"_s, true);
    Rotulo(cabecera, u"Label14"_s, QRect(0, 2240, 2500, 220), u"Folios Facturas"_s, true);
    Rotulo(cabecera, u"Label15"_s, QRect(2700, 2240, 2700, 220), u"Fechas de Facturas"_s, true);
    // Saldo and Abono are right-aligned over their numeric columns, which share their x and width
    // (5600/2400 and 8200/2550).
    Rotulo(cabecera, u"Label16"_s, QRect(5600, 2240, 2400, 220), u"Saldo"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;
    Rotulo(cabecera, u"Label17"_s, QRect(8200, 2240, 2550, 220), u"Abono"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;

    Detail.Height = 260;
    // The control names do not describe their content; the text argument after the rectangle picks
    // the column: invoice folio, invoice date, balance and amount paid.
    Enlazado(Detail, u"txtArticulo"_s, QRect(0, 0, 2500, 220), u"foliofactura"_s);
    Enlazado(Detail, u"txtDescripcion"_s, QRect(2700, 0, 2700, 220), u"fechafactura"_s, u"dd/mm/yyyy"_s);
    Enlazado(Detail, u"txtCosto"_s, QRect(5600, 0, 2400, 220), u"saldo"_s, PatronLinea, Qt::AlignRight);
    Enlazado(Detail, u"txtImporte"_s, QRect(8200, 0, 2550, 220), u"Abono"_s, PatronLinea, Qt::AlignRight);

    SeccionInforme &pie = g.Pie;
    pie.Height = 1500;
    pie.Agregar<LineaInforme>(u"Line3"_s, 0, 20, 10800, 20);
    Rotulo(pie, u"Label18"_s, QRect(6800, 80, 1300, 220), u"Total:"_s, true);
    // The total sits under the Abono column, with the same x and width.
    txtTotal = Enlazado(pie, u"txtTotal"_s, QRect(8200, 80, 2550, 220), u"Total"_s, PatronTotal, Qt::AlignRight);
    // The words of the largest totals take two lines: what follows them
    // moves down.
    lblLetra = Rotulo(pie, u"lblLetra"_s, QRect(0, 360, 10750, 220), QString());
    lblLetra->CanGrow = true;
    Rotulo(pie, u"Label19"_s, QRect(0, 660, 1500, 220), u"Tipo de Pago:"_s, true);
    Enlazado(pie, u"txtformadepago"_s, QRect(1550, 660, 9200, 220), u"formadepago"_s);
    Rotulo(pie, u"Label20"_s, QRect(0, 940, 1500, 220), u"Observaciones:"_s, true);
    Enlazado(pie, u"txtObservaciones"_s, QRect(1550, 940, 9200, 480), u"Observaciones"_s);
    // The callback captures this, so it depends on the layout staying alive while it prints; the
    // shared pointer passed to Informe::Mostrar holds it.
    pie.Format = [this] { GroupFooter1_Format(); };

    PageFooter.Height = 400;
    PageFooter.Agregar<LineaInforme>(u"Line4"_s, 0, 40, 10800, 40);
    Rotulo(PageFooter, u"Label21"_s, QRect(8400, 100, 700, 220), u"Página"_s);
    // With no column bound, SummaryType fills this field with the page number and the next one
    // with the page count, giving "Página n de m".
    Enlazado(PageFooter, u"txtPage"_s, QRect(9150, 100, 500, 220), {}, {}, Qt::AlignRight)->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
    Rotulo(PageFooter, u"Label22"_s, QRect(9700, 100, 300, 220), u"de"_s);
    Enlazado(PageFooter, u"txtPageCount"_s, QRect(10050, 100, 500, 220), {})->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
}

void arRepPagosAlProv::GroupFooter1_Format()
{
    // Runs on each footer format, so the words follow the total of the group being printed.
    lblLetra->Caption = IniciaProyecto::ConvertirImporteALetra(CampoNumero(u"Total"_s), u"P"_s);
}

void arRepPagosAlProv::Visualizar(QWidget *ventana, qint32 folio)
{
    FilasInforme filas;
    ErrorBD error;
    // A failed read goes to the database error report and no preview opens.
    if (!ModPagosProveedor::FilasPago(folio, &filas, &error)) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"Visualizar Pago"_s, ErrorManejado::De(error));
        return;
    }
    // Each view is a layout of its own, kept by its preview until closed.
    Informe::Mostrar(std::make_shared<arRepPagosAlProv>(std::make_shared<OrigenFilas>(filas)));
}
