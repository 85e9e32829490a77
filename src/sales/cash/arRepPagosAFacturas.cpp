/*
 * Lays out the payment printout in code. A report header shows the title and company. A group
 * keyed on FOLIOPAG holds the payment and customer fields and the column headings. One detail row
 * appears per applied invoice, and the group footer adds the summed total, the total in words, the
 * remarks and the payment form. A page footer carries the page count. Rows come from
 * ModAbonos::SentenciaReporteAbono with the folio bound, and GroupFooter1_Format fills the words
 * from the footer's own Total field. Positions share one unit, and the content spans 0 to 10800
 * across.
 */
#include "arRepPagosAFacturas.h"

#include "ModAbonos.h"

#include "core/base/IniciaProyecto.h"
#include "core/db/Conexion.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

namespace {

// Returns the label so that callers can change its alignment or font size afterwards.
EtiquetaInforme *Rotulo(SeccionInforme &seccion, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita = false)
{
    auto *e = seccion.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

// AlignTop is always added to the alignment asked for. An empty column leaves the field to its
// summary type, as in the page numbers.
CampoInforme *Enlazado(SeccionInforme &seccion, const QString &nombre, const QRect &lugar, const QString &columna,
                    const QString &patron = {}, Qt::Alignment alineacion = Qt::AlignLeft)
{
    auto *c = seccion.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    c->Alignment = alineacion | Qt::AlignTop;
    return c;
}

// The footer's reader removes only the '$' this pattern adds before parsing Total's text.
const QString PatronTotal = u"$#,##0.00"_s;

} // namespace

arRepPagosAFacturas::arRepPagosAFacturas(qint32 folio)
{
    Caption = u"Pagos a Facturas de Clientes"_s;
    LeftMargin = RightMargin = 720;
    TopMargin = BottomMargin = 720;
    // The folio is the only value bound, matching the statement's one placeholder.
    DataSource = std::make_shared<OrigenSql>(ModAbonos::SentenciaReporteAbono(), QVariantList{folio});

    ReportHeader.Height = 900;
    auto *titulo = Rotulo(ReportHeader, u"Label1"_s, QRect(0, 0, 10800, 300), u"Pagos a Facturas de Clientes"_s, true);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    titulo->Font.setPointSize(12);
    lblEmpresa = Rotulo(ReportHeader, u"lblEmpresa"_s, QRect(0, 360, 10800, 260), ModEstandar::NombreContribuyente, true);
    lblEmpresa->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 700, 10800, 700);
    ReportHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 760, 10800, 760);

    // Rows sharing FOLIOPAG form one group, so the single payment bound here gives one header and
    // one footer.
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"FOLIOPAG"_s);
    SeccionInforme &cabecera = g.Encabezado;
    cabecera.Height = 2500;
    Rotulo(cabecera, u"Label2"_s, QRect(0, 0, 700, 220), u"Folio:"_s, true);
    Enlazado(cabecera, u"FolioPAG"_s, QRect(750, 0, 1500, 220), u"FOLIOPAG"_s);
    Rotulo(cabecera, u"Label3"_s, QRect(2500, 0, 800, 220), u"Status:"_s, true);
    Enlazado(cabecera, u"STATUS"_s, QRect(3350, 0, 1800, 220), u"STATUS"_s);
    Rotulo(cabecera, u"Label4"_s, QRect(7500, 0, 800, 220), u"Fecha:"_s, true);
    Enlazado(cabecera, u"FECHA"_s, QRect(8350, 0, 2400, 220), u"FECHA"_s, u"dd/mm/yyyy"_s);
    Rotulo(cabecera, u"Label5"_s, QRect(0, 300, 900, 220), u"Cliente:"_s, true);
    Enlazado(cabecera, u"contribuyente"_s, QRect(950, 300, 9800, 220), u"CONTRIBUYENTE"_s);
    Rotulo(cabecera, u"Label6"_s, QRect(0, 600, 3000, 220), u"Datos del Cliente:"_s, true);
    const struct {
        const char16_t *etiqueta;
        const char16_t *columna;
        int x, y;
    } datos[] = {{u"Dirección :", u"DIRECCION", 0, 880},  {u"Colonia:", u"COLONIA", 5400, 880},
                 {u"Ciudad:", u"CIUDAD", 0, 1140},        {u"Estado:", u"ESTADO", 5400, 1140},
                 {u"Pais:", u"PAIS", 0, 1400},            {u"RFC:", u"RFC", 5400, 1400}};
    // Continues from Label6, so the six pairs below name their labels Label7 to Label12, and
    // Label13 follows them.
    int n = 7;
    for (const auto &d : datos) {
        // Each label is 1100 wide and its field starts at x+1150, giving two columns of pairs at 0
        // and 5400.
        Rotulo(cabecera, u"Label"_s + QString::number(n++), QRect(d.x, d.y, 1100, 220), QString::fromUtf16(d.etiqueta));
        Enlazado(cabecera, QString::fromUtf16(d.columna), QRect(d.x + 1150, d.y, 4200, 220), QString::fromUtf16(d.columna));
    }
    Rotulo(cabecera, u"Label13"_s, QRect(0, 1700, 5000, 220), u"Datos de Pagos al Cliente"_s, true);
    Rotulo(cabecera, u"Label14"_s, QRect(0, 1960, 5000, 220), u"Detalle de Pagos al Cliente"_s, true);
    Rotulo(cabecera, u"Label15"_s, QRect(0, 2240, 2500, 220), u"Folio(s) Factura(s)"_s, true);
    Rotulo(cabecera, u"Label16"_s, QRect(2700, 2240, 2700, 220), u"Fecha(s) de Factura(s)"_s, true);
    Rotulo(cabecera, u"Label17"_s, QRect(5600, 2240, 2400, 220), u"Saldo"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;
    Rotulo(cabecera, u"Label18"_s, QRect(8200, 2240, 2550, 220), u"Abono"_s, true)->Alignment =
        Qt::AlignRight | Qt::AlignTop;

    Detail.Height = 260;
    Enlazado(Detail, u"serie"_s, QRect(0, 0, 700, 220), u"SERIE"_s);
    Enlazado(Detail, u"foliodoc"_s, QRect(750, 0, 1700, 220), u"FOLIODOC"_s);
    Enlazado(Detail, u"fecha"_s, QRect(2700, 0, 2700, 220), u"FECHAFAC"_s, u"dd/mm/yyyy"_s);
    Enlazado(Detail, u"saldo"_s, QRect(5600, 0, 2400, 220), u"SALDO"_s, PatronTotal, Qt::AlignRight);
    // The "Abono" column shows the statement's TOTAL, which is the same column the footer's Total
    // sums.
    Enlazado(Detail, u"IMPORTE"_s, QRect(8200, 0, 2550, 220), u"TOTAL"_s, PatronTotal, Qt::AlignRight);

    SeccionInforme &pie = g.Pie;
    pie.Height = 1300;
    Rotulo(pie, u"Label19"_s, QRect(6800, 60, 1300, 220), u"Total:"_s, true);
    Total = Enlazado(pie, u"Total"_s, QRect(8200, 60, 2550, 220), u"TOTAL"_s, PatronTotal, Qt::AlignRight);
    // Sums TOTAL over the group's detail rows. Its formatted text is what GroupFooter1_Format
    // reads back.
    Total->SummaryType = CampoInforme::Resumen::Suma;
    // The words of the largest totals take two lines: what follows them
    // moves down.
    lblLetra = Rotulo(pie, u"lblLetra"_s, QRect(0, 340, 10750, 220), QString());
    lblLetra->CanGrow = true;
    Rotulo(pie, u"Label20"_s, QRect(0, 640, 1500, 220), u"Observaciones:"_s, true);
    Enlazado(pie, u"Observaciones"_s, QRect(1550, 640, 9200, 220), u"Observaciones"_s);
    Rotulo(pie, u"Label21"_s, QRect(0, 920, 1500, 220), u"Tipo de Pago:"_s, true);
    Enlazado(pie, u"formapago"_s, QRect(1550, 920, 9200, 220), u"FORMAPAGO"_s);
    pie.Agregar<LineaInforme>(u"Line3"_s, 0, 1220, 10800, 1220);
    // Run when the footer is formatted, so each payment's words come from its own summed Total.
    pie.Format = [this] { GroupFooter1_Format(); };

    PageFooter.Height = 400;
    PageFooter.Agregar<LineaInforme>(u"Line4"_s, 0, 40, 10800, 40);
    Rotulo(PageFooter, u"Label22"_s, QRect(0, 100, 1500, 220), u"Fecha y Hora"_s);
    Rotulo(PageFooter, u"Label23"_s, QRect(8400, 100, 700, 220), u"Página"_s);
    // Bound to no column, so these fields show only their summary: the current page and the page
    // count.
    Enlazado(PageFooter, u"Pagina"_s, QRect(9150, 100, 500, 220), {}, {}, Qt::AlignRight)->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
    Rotulo(PageFooter, u"Label24"_s, QRect(9700, 100, 300, 220), u"de"_s);
    Enlazado(PageFooter, u"Paginas"_s, QRect(10050, 100, 500, 220), {})->SummaryType = CampoInforme::Resumen::TotalPaginas;
}

// The total in words, read from the footer's own total, in the payment's
// currency.
void arRepPagosAFacturas::GroupFooter1_Format()
{
    // Total's text uses PatronTotal, so "$1,234.50" loses its '$' here before Decimal::Leer reads
    // it. MONEDA comes from the current row, and MonedaEnLetra maps "P" and "D" to the currency's
    // words.
    const Decimal total = Decimal::Leer(QString(Total->Text).remove(u'$'));
    lblLetra->Caption =
        IniciaProyecto::ConvertirImporteALetra(total, ModAbonos::MonedaEnLetra(Campo(u"MONEDA"_s).toString()));
}

void arRepPagosAFacturas::ReportStart()
{
    // Hands the layout to the shared preview setup used by the other printouts.
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepPagosAFacturas::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    // Toolbar clicks and keys both go to the shared viewer handlers.
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepPagosAFacturas::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}

void arRepPagosAFacturas::Visualizar(qint32 folio)
{
    // Each view is a layout of its own, kept by its preview until closed.
    Informe::Mostrar(std::make_shared<arRepPagosAFacturas>(folio));
}
