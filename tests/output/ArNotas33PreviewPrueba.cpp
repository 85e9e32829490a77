/*
 * Builds the credit note's preview layout in its constructor: a header with the logo, a fixed
 * "NOTA DE CREDITO" title, stacked issuer labels and the place-of-issue field, one group whose
 * footer holds the related-documents subreport, two detail subreports, a row of footer labels and
 * fields, and the amount-in-words label. ReportStart and Registrar follow the invoice layout's
 * pattern: the text is captured once the base start has run, and each factory call keeps its new
 * instance in Ultimo.
 */
#include "ArNotas33PreviewPrueba.h"

#include "output/Reporte.h"

using namespace Qt::StringLiterals;

std::shared_ptr<ArNotas33PreviewPrueba> ArNotas33PreviewPrueba::Ultimo;

ArNotas33PreviewPrueba::ArNotas33PreviewPrueba()
{
    ReportHeader.Height = 2000;
    ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 1500, 900));
    ReportHeader.Agregar<EtiquetaInforme>(u"lblFactura"_s, QRect(8000, 0, 3000, 250), u"NOTA DE CREDITO"_s);
    int y = 0;
    // Labels at y 0 to 1040, 260 apart, so the place-of-issue field sits at y 1300, 6000 wide.
    for (const QString &etiqueta : {u"Label15"_s, u"Label39"_s, u"Label16"_s, u"Label17"_s, u"Label33"_s}) {
        ReportHeader.Agregar<EtiquetaInforme>(etiqueta, QRect(1700, y, 6000, 250), u"-"_s);
        y += 260;
    }
    ReportHeader.Agregar<CampoInforme>(u"txtExpedidoEn"_s, QRect(1700, y, 6000, 250), u"LugarExpedicion"_s);
    PageHeader.Height = 300;
    AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    Seccion(u"GroupFooter1"_s)->Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11000, 0));
    Detail.Height = 300;
    Detail.Agregar<SubInforme>(u"SubImpuestos"_s, QRect(0, 0, 9000, 0));
    Detail.Agregar<SubInforme>(u"SubAduanales"_s, QRect(0, 0, 6000, 0));
    PageFooter.Height = 600;
    int x = 0;
    // Nine labels, 1250 apart along the footer's first line, from x 0 to 10000.
    for (const QString &etiqueta : {u"Label5"_s, u"Label18"_s, u"Label19"_s, u"Label20"_s, u"Label23"_s, u"Label28"_s,
                                    u"Label30"_s, u"Label34"_s, u"Label68"_s}) {
        PageFooter.Agregar<EtiquetaInforme>(etiqueta, QRect(x, 0, 1200, 250), u"-"_s);
        x += 1250;
    }
    for (const QString &campo : {u"txtIva"_s, u"Field17"_s, u"Field18"_s})
        PageFooter.Agregar<CampoInforme>(campo, QRect(0, 300, 1000, 250));
    ReportFooter.Height = 400;
    ReportFooter.Agregar<EtiquetaInforme>(u"lblLetra"_s, QRect(0, 0, 11000, 250));
}

void ArNotas33PreviewPrueba::ReportStart()
{
    InformeDocumento::ReportStart();
    expedidoAlEmpezar = Control<CampoInforme>(u"txtExpedidoEn"_s)->Text;
}

void ArNotas33PreviewPrueba::Registrar()
{
    // Clears the last instance so each test sees only layouts created after it registered.
    Ultimo.reset();
    Reporte::RegistrarInforme(u"ArNotas33Preview"_s, [] {
        Ultimo = std::make_shared<ArNotas33PreviewPrueba>();
        return Ultimo;
    });
}
