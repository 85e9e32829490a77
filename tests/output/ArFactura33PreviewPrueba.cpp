/*
 * Builds, in its constructor, the invoice preview layout the driver fills: a report header with a
 * logo, stacked issuer labels and the place-of-issue field, seven groups, a detail band with a
 * disabled page break, per-group footer contents and page-number fields. ReportStart copies the
 * place-of-issue text once the base start has run. Registrar installs a factory under
 * "ArFactura33Preview". Each time the factory runs, it creates a fresh layout and keeps it in
 * Ultimo, so a test can inspect the instance the run used after the run is over.
 */
#include "ArFactura33PreviewPrueba.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

// Null until the registered factory first runs. Registrar resets it.
std::shared_ptr<ArFactura33PreviewPrueba> ArFactura33PreviewPrueba::Ultimo;

ArFactura33PreviewPrueba::ArFactura33PreviewPrueba()
{
    ReportHeader.Height = 2000;
    ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 1500, 900));
    int y = 0;
    // The labels stack 260 apart, at y 0, 260, 520, 780 and 1040, so the place-of-issue field that
    // follows lands at y 1300.
    for (const QString &etiqueta : {u"Label15"_s, u"Label39"_s, u"Label16"_s, u"Label17"_s, u"Label33"_s}) {
        ReportHeader.Agregar<EtiquetaInforme>(etiqueta, QRect(1700, y, 9000, 250), u"-"_s);
        y += 260;
    }
    ReportHeader.Agregar<CampoInforme>(u"txtExpedidoEn"_s, QRect(1700, y, 9000, 250), u"LugarExpedicion"_s);
    ReportHeader.Agregar<CampoInforme>(u"txtRFC"_s, QRect(0, 1700, 3000, 250), u"rfc"_s);
    PageHeader.Height = 300;

    // Groups are added from 7 down to 1. pie finds a footer by name through Seccion, so it may
    // only be called for the seven names added here.
    for (int g = 7; g >= 1; --g)
        AgregarGrupo(u"GroupHeader"_s + QString::number(g), u"GroupFooter"_s + QString::number(g));
    const auto pie = [this](int g) -> SeccionInforme & { return *Seccion(u"GroupFooter"_s + QString::number(g)); };

    Detail.Height = 300;
    Detail.Agregar<SubInforme>(u"SubAduanales"_s, QRect(0, 0, 6000, 0));
    // The break sits at 290 in the 300-high detail band and starts disabled.
    Detail.Agregar<SaltoPagina>(u"PageBreak1"_s, 290)->Enabled = false;
    pie(1).Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11000, 0));
    pie(2).Height = 400;
    pie(2).Agregar<EtiquetaInforme>(u"lblLetra"_s, QRect(0, 0, 11000, 250));

    SeccionInforme &pagare = pie(3);
    pagare.Height = 2000;
    QStringList etiquetas = {u"IMPPAGARE"_s, u"IMPAGARE"_s, u"FECHAPAGA"_s, u"ANIPAGA"_s, u"DIAPAGARE"_s,
                             u"LBLPORINT"_s, u"LBLPPLAZO"_s, u"Label72"_s,   u"Label73"_s};
    // Nine named labels plus Label42 to Label63 make 31.
    for (int i = 42; i <= 63; ++i)
        etiquetas.append(u"Label"_s + QString::number(i));
    int x = 0;
    // x advances 800 per label and wraps every 11000. For example, the fourteenth label gets x
    // 10400 and lands at (10400, 300), the fifteenth at (200, 560), and the last, at x 24000,
    // lands at (2000, 820).
    for (const QString &c : etiquetas) {
        pagare.Agregar<EtiquetaInforme>(c, QRect(x % 11000, 300 + 260 * (x / 11000), 700, 250), u"·"_s);
        x += 800;
    }
    for (const QString &c : {u"Shape4"_s, u"Shape5"_s})
        pagare.Agregar<FiguraInforme>(c, QRect(0, 300, 11000, 1400));
    for (const QString &c : {u"Line3"_s, u"Line4"_s})
        pagare.Agregar<LineaInforme>(c, 0, 1700, 5000, 1700);
    pagare.Agregar<CampoInforme>(u"Field19"_s, QRect(0, 0, 11000, 250), u"ADDENDA"_s);
    pagare.Agregar<CampoInforme>(u"Field34"_s, QRect(0, 1750, 11000, 250));
    pie(4).Height = 400;
    pie(4).Agregar<EtiquetaInforme>(u"LBLGARANTIA"_s, QRect(0, 0, 11000, 400));
    pie(5).Height = 1000;
    pie(5).Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 0, 3000, 1000));
    pie(6).Height = 400;
    pie(6).Agregar<EtiquetaInforme>(u"LBLSERVICIO"_s, QRect(0, 0, 11000, 400));
    pie(7).Height = 1000;
    pie(7).Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 0, 3000, 1000));

    PageFooter.Height = 300;
    for (const QString &campo : {u"Field18"_s, u"Field21"_s, u"Field17"_s})
        PageFooter.Agregar<CampoInforme>(campo, QRect(8000, 0, 1000, 250));
    // Field20 alone is a page-number summary; the other three footer fields share one place.
    PageFooter.Agregar<CampoInforme>(u"Field20"_s, QRect(10500, 0, 500, 250))->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
}

void ArFactura33PreviewPrueba::ReportStart()
{
    InformeDocumento::ReportStart();
    // The base start runs first, and only then is the field's text copied.
    expedidoAlEmpezar = Control<CampoInforme>(u"txtExpedidoEn"_s)->Text;
}

void ArFactura33PreviewPrueba::Registrar()
{
    // Forgetting the previous layout means a stale instance from an earlier test can't be mistaken
    // for the new run's.
    Ultimo.reset();
    Reporte::RegistrarInforme(u"ArFactura33Preview"_s, [] {
        Ultimo = std::make_shared<ArFactura33PreviewPrueba>();
        return Ultimo;
    });
}
