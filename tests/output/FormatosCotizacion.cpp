/*
 * Builds the quote layout that serves both the printout and its preview from one constructor. The
 * name it is given decides whether the "VISTA PREVIA" label is added. Controls are placed in the
 * report header, page header, detail and page footer. The report footer is tall and holds the
 * amount in words, the promissory note's controls from ControlesPagare, and four more items.
 * Registrar installs one factory per name; each factory records the instance in Ultimo and appends
 * its name to Creados, so a test can tell which variant was built and in what order. Texto and
 * Visible read controls by name.
 */
#include "FormatosCotizacion.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

std::shared_ptr<FormatoCotizacion> FormatoCotizacion::Ultimo;
QStringList FormatoCotizacion::Creados;

const QStringList &FormatoCotizacion::ControlesPagare()
{
    // Built once, on the first call. The list's order fixes each note control's slot in the footer
    // grid below.
    static const QStringList controles = {
        u"Shape4"_s,    u"Shape5"_s,    u"Line3"_s,    u"Line4"_s,   u"Label42"_s,   u"IMPPAGARE"_s,
        u"Label45"_s,   u"Label46"_s,   u"IMPAGARE"_s, u"Label49"_s, u"Label50"_s,   u"Label51"_s,
        u"Label52"_s,   u"Label53"_s,   u"Label54"_s,  u"Label55"_s, u"Label56"_s,   u"Label57"_s,
        u"Label58"_s,   u"Label59"_s,   u"Label60"_s,  u"Label61"_s, u"Label62"_s,   u"Label63"_s,
        u"LBLPORINT"_s, u"LBLPPLAZO"_s, u"Label47"_s,  u"Label43"_s, u"FECHAPAGA"_s, u"Label44"_s,
        u"ANIPAGA"_s,   u"DIAPAGARE"_s, u"Label48"_s,  u"Label72"_s, u"Label73"_s};
    return controles;
}

FormatoCotizacion::FormatoCotizacion(const QString &n) : nombre(n)
{
    Caption = n;
    ReportHeader.Height = 2200;
    ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 1500, 900));
    // The five labels stack 260 apart, at y 0, 260, 520, 780 and 1040. That leaves y at 1300 for
    // txtExpedidoEn, and the preview label then goes at 1600.
    int y = 0;
    for (const QString &etiqueta : {u"Label15"_s, u"Label39"_s, u"Label16"_s, u"Label17"_s, u"Label33"_s}) {
        ReportHeader.Agregar<EtiquetaInforme>(etiqueta, QRect(1700, y, 9000, 250), u"-"_s);
        y += 260;
    }
    ReportHeader.Agregar<CampoInforme>(u"txtExpedidoEn"_s, QRect(1700, y, 9000, 250));
    // The comparison ignores case: "ARCOTIZACIONESPREVIEW" gets the label and "ARCOTIZACIONES"
    // does not.
    if (n.endsWith(u"PREVIEW"_s, Qt::CaseInsensitive))
        ReportHeader.Agregar<EtiquetaInforme>(u"LblVistaPrevia"_s, QRect(1700, y + 300, 3000, 250),
                                              u"VISTA PREVIA"_s);

    PageHeader.Height = 300;
    PageHeader.Agregar<EtiquetaInforme>(u"Label65"_s, QRect(9000, 0, 1500, 250), u"IMPUESTO"_s);
    Detail.Height = 300;
    Detail.Agregar<CampoInforme>(u"Field15"_s, QRect(0, 0, 6000, 250), u"DESCRIPCION"_s);
    Detail.Agregar<CampoInforme>(u"FLDIMPUESTO"_s, QRect(9000, 0, 1500, 250), u"IMPUESTO"_s);
    // The layout's own rule enables it; the driver never does.
    Detail.Agregar<SaltoPagina>(u"PageBreak1"_s, 290)->Enabled = false;
    PageFooter.Height = 600;
    PageFooter.Agregar<CampoInforme>(u"txtRFC"_s, QRect(0, 0, 3000, 250), u"RFC"_s);
    // The three unbound total fields share the footer's second row, y 300, at x 3000, 5000 and
    // 7000.
    for (const auto &[campo, x] :
         {std::pair{u"Field18"_s, 3000}, std::pair{u"Field21"_s, 5000}, std::pair{u"Field17"_s, 7000}})
        PageFooter.Agregar<CampoInforme>(campo, QRect(x, 300, 1800, 250));

    ReportFooter.Height = 11955;
    ReportFooter.Agregar<EtiquetaInforme>(u"lblLetra"_s, QRect(0, 0, 11000, 250));
    int i = 0;
    // Labels are laid on a 10-column grid, 1100 apart, with rows 260 apart from y 400. i also
    // counts shapes and lines, so Label42 at i=4 lands at x 4400, y 400, and the last control, at
    // i=34, lands at x 4400, y 1180.
    for (const QString &c : ControlesPagare()) {
        if (c.startsWith(u"Shape"_s))
            ReportFooter.Agregar<FiguraInforme>(c, QRect(0, 300, 11000, 1400));
        else if (c.startsWith(u"Line"_s))
            ReportFooter.Agregar<LineaInforme>(c, 0, 1700, 5000, 1700);
        else
            ReportFooter.Agregar<EtiquetaInforme>(c, QRect((i % 10) * 1100, 400 + 260 * (i / 10), 1000, 250),
                                                  u"·"_s);
        // Incremented for every control, shapes and lines included, which is why the grid's first
        // four slots stay empty.
        ++i;
    }
    ReportFooter.Agregar<EtiquetaInforme>(u"LBLGARANTIA"_s, QRect(0, 6900, 11000, 400));
    ReportFooter.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 7500, 3000, 1000));
    ReportFooter.Agregar<EtiquetaInforme>(u"LBLSERVICIO"_s, QRect(0, 8950, 11000, 400));
    ReportFooter.Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 9500, 3000, 1000));
}

QString FormatoCotizacion::Texto(const QString &control) const
{
    const auto *c = dynamic_cast<const ControlTextoInforme *>(Control(control));
    return c ? c->TextoActual() : u"<no existe>"_s;
}

// An unknown name reads as not visible, the same as a hidden control.
bool FormatoCotizacion::Visible(const QString &control) const
{
    const ControlInforme *c = Control(control);
    return c && c->Visible;
}

void FormatoCotizacion::Registrar()
{
    Ultimo.reset();
    // Cleared so that Creados lists only the names asked for after this registration.
    Creados.clear();
    for (const QString &nombre : {u"ARCOTIZACIONES"_s, u"ARCOTIZACIONESPREVIEW"_s})
        Reporte::RegistrarInforme(nombre, [nombre] {
            Ultimo = std::make_shared<FormatoCotizacion>(nombre);
            Creados.append(nombre);
            return Ultimo;
        });
}
