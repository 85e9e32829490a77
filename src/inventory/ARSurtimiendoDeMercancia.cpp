/*
 * Builds the whole layout of the delivery note once, in its constructor, and leaves the data to
 * the rows and header texts its driver supplies. The page header stacks the company, the title,
 * the customer, warehouse and document fields and the column captions between three rules. A group
 * keyed on "articulo" prints an article's code, description and quantity, and the detail prints
 * one serial number per row under it. The page footer carries the notice, three signature lines
 * and "Página n de m", and the report footer the warranty text. The only step run while printing
 * is PageHeader_Format, which trims the date each time the header is laid out.
 */
#include "ARSurtimiendoDeMercancia.h"

using namespace Qt::StringLiterals;

namespace {

// The printable width of a Letter page within the margins.
constexpr int Ancho = 11520;

// Adds a label to the section and returns it so the caller can set its alignment or font; captions
// are bold unless negrita is false, as for the footer's page texts.
EtiquetaInforme *Rotulo(SeccionInforme &seccion, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita = true)
{
    auto *e = seccion.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

// With no column name the field is bound to nothing: its text comes from the driver (txtEntrego)
// or from a SummaryType (the page fields).
CampoInforme *Enlazado(SeccionInforme &seccion, const QString &nombre, const QRect &lugar, const QString &columna = {})
{
    return seccion.Agregar<CampoInforme>(nombre, lugar, columna);
}

// A signature line with its caption under it.
void Firma(SeccionInforme &seccion, int n, int x, int y, const QString &texto)
{
    // The line and caption are both 3400 wide; the three calls at x 0, 4060 and 8120 leave 660
    // between lines, and the last ends at 8120 + 3400 = 11520, exactly Ancho.
    seccion.Agregar<LineaInforme>(u"Line"_s + QString::number(n), x, y, x + 3400, y);
    Rotulo(seccion, u"lblFirma"_s + QString::number(n), QRect(x, y + 40, 3400, 220), texto)->Alignment =
        Qt::AlignHCenter | Qt::AlignTop;
}

} // namespace

ARSurtimiendoDeMercancia::ARSurtimiendoDeMercancia()
{
    Caption = u"Mercancía  Entregada"_s;
    // A note is never a cancelled document.
    Watermark = QImage();
    LeftMargin = RightMargin = 360;
    TopMargin = BottomMargin = 360;

    PageHeader.Height = 2300;
    // Empty here; the company name is one of the header texts the driver fills, which is why the
    // label is kept as a member.
    lblEmpresa = Rotulo(PageHeader, u"lblEmpresa"_s, QRect(0, 0, Ancho, 440), QString());
    lblEmpresa->Font.setPointSize(18);
    lblEmpresa->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    auto *titulo = Rotulo(PageHeader, u"lblTitulo"_s, QRect(0, 480, Ancho, 340), u"Mercancía  Entregada"_s);
    titulo->Font.setPointSizeF(13.5);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The rules at 880, 1620 and 2000 fall between the blocks of 240-high rows, and the last one
    // sits under the captions, inside the header height of 2300.
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 880, Ancho, 880);

    // Bound as designed; the rows carry none of these columns, so the
    // driver's texts print.
    Rotulo(PageHeader, u"lblCliente"_s, QRect(0, 960, 900, 240), u"Cliente:"_s);
    txtIdCliente = Enlazado(PageHeader, u"txtIdCliente"_s, QRect(950, 960, 900, 240), u"CLIENTE"_s);
    txtNombreCliente = Enlazado(PageHeader, u"txtNombreCliente"_s, QRect(1900, 960, 5500, 240), u"NOMBRE"_s);
    Rotulo(PageHeader, u"lblAlmacen"_s, QRect(7600, 960, 1600, 240), u"Almacen Orígen:"_s);
    // Ends at 9250 + 2270 = 11520, so the right edge lines up with the rules that span Ancho.
    txtAlmacen = Enlazado(PageHeader, u"txtAlmacen"_s, QRect(9250, 960, 2270, 240), u"ALMACEN"_s);
    Rotulo(PageHeader, u"lblDocumento"_s, QRect(0, 1260, 1100, 240), u"Documento:"_s);
    txtSerie = Enlazado(PageHeader, u"txtSerie"_s, QRect(1150, 1260, 700, 240), u"FSERIE"_s);
    txtFolio = Enlazado(PageHeader, u"txtFolio"_s, QRect(1900, 1260, 1500, 240), u"FOLIO"_s);
    Rotulo(PageHeader, u"lblEntrego"_s, QRect(3500, 1260, 900, 240), u"Entregó:"_s);
    txtEntrego = Enlazado(PageHeader, u"txtEntrego"_s, QRect(4450, 1260, 3000, 240));
    Rotulo(PageHeader, u"lblFecha"_s, QRect(7600, 1260, 700, 240), u"Fecha:"_s);
    txtFecha = Enlazado(PageHeader, u"txtFecha"_s, QRect(8350, 1260, 1200, 240), u"Fecha"_s);
    txtCiudad = Enlazado(PageHeader, u"txtCiudad"_s, QRect(9600, 1260, 1920, 240), u"Ciudad"_s);
    PageHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 1620, Ancho, 1620);
    Rotulo(PageHeader, u"lblArticulo"_s, QRect(0, 1700, 2000, 240), u"Artículo"_s);
    Rotulo(PageHeader, u"lblDescripcion"_s, QRect(2100, 1700, 4800, 240), u"Descripción"_s);
    Rotulo(PageHeader, u"lblCantidad"_s, QRect(7000, 1700, 1200, 240), u"Cantidad"_s)->Alignment =
        Qt::AlignRight | Qt::AlignTop;
    Rotulo(PageHeader, u"lblNumSerie"_s, QRect(8500, 1700, 3020, 240), u"Num. Serie"_s);
    PageHeader.Agregar<LineaInforme>(u"Line3"_s, 0, 2000, Ancho, 2000);
    // Runs each time the page header is laid out, so the date is cut on every page, not just the
    // first.
    PageHeader.Format = [this] { PageHeader_Format(); };

    // The group's header (article, description, quantity) prints once per value of "articulo", and
    // the Detail band below prints once per row, so an article with three serial numbers shows one
    // quantity line and three serial lines.
    GrupoInforme &articulo = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"articulo"_s);
    articulo.Encabezado.Height = 300;
    txtArticulo = Enlazado(articulo.Encabezado, u"txtArticulo"_s, QRect(0, 40, 2000, 240), u"ARTICULO"_s);
    txtDescripcion = Enlazado(articulo.Encabezado, u"txtDescripcion"_s, QRect(2100, 40, 4800, 240), u"DESCRIPCION"_s);
    txtCantidad = Enlazado(articulo.Encabezado, u"txtCantidad"_s, QRect(7000, 40, 1200, 240), u"Cantidad"_s);
    txtCantidad->Alignment = Qt::AlignRight | Qt::AlignTop;
    Detail.Height = 240;
    // Placed under the "Num. Serie" caption (x 8500, width 3020) so the serial lines up with its
    // column while the group header fills the columns to its left.
    txtNumSerie = Enlazado(Detail, u"txtNumSerie"_s, QRect(8500, 0, 3020, 240), u"numSerie"_s);

    PageFooter.Height = 2000;
    Rotulo(PageFooter, u"lblIndispensable"_s, QRect(0, 60, Ancho, 240),
           u"ES INDISPENSABLE PRESENTAR ESTE DOCUMENTO PARA HACER VALIDA SU GARANTIA"_s)
        ->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    Rotulo(PageFooter, u"lblObservaciones"_s, QRect(0, 360, 1600, 240), u"Observaciones:"_s);
    Rotulo(PageFooter, u"lblRecibi"_s, QRect(0, 700, 3400, 240), u"Recibí de Conformidad"_s);
    Firma(PageFooter, 4, 0, 1300, u"Nombre:"_s);
    Firma(PageFooter, 5, 4060, 1300, u"Firma:"_s);
    Firma(PageFooter, 6, 8120, 1300, u"Autorizó:"_s);
    // Not bold and left empty here; its text is set from outside this constructor.
    lblNow = Rotulo(PageFooter, u"lblNow"_s, QRect(0, 1700, 3000, 220), QString(), false);
    Rotulo(PageFooter, u"lblPagina"_s, QRect(9300, 1700, 700, 220), u"Página"_s, false);
    // Filled by the report engine with the current page number, and txtPaginas below with the
    // total, giving "Página n de m".
    Enlazado(PageFooter, u"txtPagina"_s, QRect(10000, 1700, 450, 220))->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Rotulo(PageFooter, u"lblDe"_s, QRect(10500, 1700, 300, 220), u"de"_s, false);
    Enlazado(PageFooter, u"txtPaginas"_s, QRect(10850, 1700, 450, 220))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;

    ReportFooter.Height = 600;
    auto *garantia = Rotulo(
        ReportFooter, u"lblGarantia"_s, QRect(0, 100, Ancho, 480),
        u"GARANTIA UNICAMENTE CON CENTRO DE SERVICIO DE LA MARCA, SIN EXCEPCION, NO APLICADA EN ESTA EMPRESA "
        u"ARRIBA MENCIONADA  AUN CUANDO LA COMPRA SE HAYA REALIZADO EL MISMO DIA DE LA FALLA"_s);
    garantia->Alignment = Qt::AlignHCenter | Qt::AlignTop;
}

// The driver gives the document's date with its time; the header shows the
// day only.
void ARSurtimiendoDeMercancia::PageHeader_Format()
{
    // Keeps the text before the first space; a text with no space is kept whole and an empty one
    // stays empty, so running again on later pages changes nothing.
    txtFecha->Text = txtFecha->Text.section(u' ', 0, 0);
}
