/*
 * Builds the CFDI 3.3 invoice on seven groups. Group footer 1 prints the related documents, footer
 * 2 the totals, and footers 3 to 7 hold hidden pieces: the note, guarantee, coupon, service and
 * promotion. ReportStart resets the printed-line count and the page estimate. DetailFormat and
 * PageFooterFormat use these to hide the page header once every line is out and to reveal the
 * totals on the estimated last page.
 */
#include "ArFactura33.h"

#include "output/Reporte.h"
#include "printouts/cfdi40/PiezasImpreso.h"
#include "printouts/cfdi40/TotalesCfdi.h"

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

ArFactura33::ArFactura33(const QString &titulo)
{
    Caption = u"Factura"_s;
    Impreso33::Encabezado(*this, {titulo, u"Label79"_s, u"Field52"_s, u"Label96"_s, u"Field53"_s});
    Columnas(PageHeader, u"Label65"_s);

    // The footers are named by number. m_gf1 and m_gf2 are kept because their Format callbacks use
    // them after construction.
    for (int g = 7; g >= 1; --g)
        AgregarGrupo(u"GroupHeader"_s + QString::number(g), u"GroupFooter"_s + QString::number(g));
    m_gf1 = Seccion(u"GroupFooter1"_s);
    m_gf2 = Seccion(u"GroupFooter2"_s);

    Impreso33::BandaLinea(Detail, u"Field25"_s, u"Label80"_s);
    Detail.Format = [this] { DetailFormat(); };

    m_gf1->Height = 0;
    m_gf1->Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11520, 0));
    m_gf1->Format = [this] { Relacionados(*m_gf1, u"SubRelacionados"_s, true); };

    TotalesCfdi::Construir(*m_gf2,
                           {u"Field37"_s, u"Field36"_s, u"txtMetodoPago"_s, u"FormaPago"_s, u"Field54"_s});
    m_gf2->Format = [this] { GroupFooter2Format(); };

    SeccionInforme &g3 = *Seccion(u"GroupFooter3"_s);
    g3.Visible = false;
    g3.Height = 3000;
    Pagare(g3);
    const QList<std::tuple<int, QString, int, bool>> articulos = {{4, u"LBLGARANTIA"_s, 300, false},
                                                                  {5, u"IMGCUPON"_s, 1500, true},
                                                                  {6, u"LBLSERVICIO"_s, 300, false},
                                                                  {7, u"ImgPromocion"_s, 1500, true}};
    // Footers 4 to 7 each hold one hidden piece: the images zoom to the full width and the texts
    // grow.
    for (const auto &[g, nombre, alto, imagen] : articulos) {
        SeccionInforme &s = *Seccion(u"GroupFooter"_s + QString::number(g));
        s.Visible = false;
        s.Height = alto;
        if (imagen)
            s.Agregar<ImagenInforme>(nombre, QRect(0, 0, 11520, alto))->SizeMode =
                ImagenInforme::Ajuste::Zoom;
        else
            Etiqueta(s, nombre, QRect(0, 50, 11520, 250), {})->CanGrow = true;
    }

    Impreso33::PiePagina(PageFooter);
    PageFooter.Format = [this] { PageFooterFormat(); };

    // Older tax captions: nothing shows this section.
    ReportFooter.Visible = false;
    ReportFooter.Height = 0;
    Impreso33::TasaUnica(ReportFooter, 0);
}

void ArFactura33::ReportStart()
{
    DocumentoLineas33::ReportStart();
    // The counters are kept per run; without this reset, a second run would compare against the
    // previous run's lines.
    m_lineasImpresas = 0;
    paginas = 0;
    // The last page of a run hides the column captions for what follows,
    // and shows the single-payment legend to the totals that follow it.
    PageHeader.Visible = true;
    C(u"Label23"_s)->Visible = false;
}

void ArFactura33::DetailFormat()
{
    paginas = Impreso33::PaginasEstimadas(registros);

    RotulosDeLinea(*this);

    SubinformesDeLinea();
    // The line is counted after its subreports, so PageFooterFormat can tell when every record has
    // printed.
    ++m_lineasImpresas;
}

void ArFactura33::GroupFooter2Format()
{
    if (C<SaltoPagina>(u"PageBreak1"_s)->Enabled)
        PageHeader.Visible = false;

    const bool euro = MonedaEuro(u"FACTURAS"_s);
    ErrorBD error;
    // If formatting the totals fails, the run is cancelled with the driver's error and the zeros
    // are not applied.
    if (!TotalesCfdi::Formatear(*this, *m_gf2, euro, {u"Field18"_s, u"Field21"_s, u"Field28"_s}, u"Field54"_s,
                                u"FACTURAS"_s, error)) {
        Cancelar(error);
        return;
    }
    // The generic receiver's zeros belong to the totals themselves: a page
    // estimate that misses the last page must not leave them out.
    CerosSinDesglose();
}

void ArFactura33::CerosSinDesglose()
{
    const QString rfc = C<CampoInforme>(u"txtRFC"_s)->Text;
    if ((rfc != u"XAXX010101000" && rfc != u"XEXX010101000") || DESGLOCE != 0)
        return;
    // Unlike the 3.2 layout, only the subtotal and the discount are zeroed. They are also made
    // visible in case the last-page footer never showed them.
    for (const QString &nombre : {u"Field18"_s, u"Field21"_s}) {
        auto *campo = C<CampoInforme>(nombre);
        campo->Text = u"0.00"_s;
        campo->Visible = true;
    }
}

void ArFactura33::PageFooterFormat()
{
    // Once the printed lines reach the record count, the page header is hidden for the pages that
    // hold only group footers.
    if (registros == m_lineasImpresas)
        PageHeader.Visible = false;
    // The issuer's seal caption stays on every page: hiding it on an early
    // page footer once hid it on the last page too.
    if (C<CampoInforme>(u"Field20"_s)->Text.toInt() != paginas)
        return;
    for (const QString &nombre :
         {u"Label28"_s, u"lblLetra"_s, u"Label23"_s, u"Field9"_s, u"Label35"_s, u"Field16"_s, u"Label18"_s,
          u"Label40"_s, u"Label20"_s, u"Field18"_s, u"Field21"_s})
        C(nombre)->Visible = true;
    CerosSinDesglose();
}
