/*
 * Builds the printed CFDI 3.3 note from the Impreso33, PiezasImpreso and TotalesCfdi pieces.
 * NotaImpresa33 owns the layout and its format hooks: per-line letters, retention names and
 * sub-reports; the legend on page 1; and the totals in the report footer, which are read from the
 * table TablaNota names. ArNotas33 takes that table from Tabla or, failing that, from the rows,
 * and the preview takes it from TABLANOTA. The preview also drops the legend and the addenda
 * field.
 */
#include "ArNotas33.h"

#include "printouts/cfdi40/PiezasImpreso.h"
#include "printouts/cfdi40/TotalesCfdi.h"

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

NotaImpresa33::NotaImpresa33(const QString &titulo)
{
    Caption = u"Nota"_s;
    Impreso33::Encabezado(*this, {titulo, u"Label91"_s, u"Field52"_s, u"Label96"_s, u"Field53"_s});
    Columnas(PageHeader, u"Label65"_s);
    AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    m_gf1 = Seccion(u"GroupFooter1"_s);

    Impreso33::BandaLinea(Detail, u"Field51"_s, u"Label94"_s);
    Detail.Format = [this] { DetailFormat(); };

    // The related-CFDI footer starts with no height; Relacionados gives it 10 only when it
    // attaches rows.
    m_gf1->Height = 0;
    m_gf1->Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11520, 0));
    // With conMarca true, the related CFDI print only when DRelacionados is 1.
    m_gf1->Format = [this] { Relacionados(*m_gf1, u"SubRelacionados"_s, true); };

    PageFooter.Height = 300;
    Etiqueta(PageFooter, u"Label34"_s, QRect(0, 60, 7000, 200),
             u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s, true);
    auto *pagina = CampoEn(PageFooter, u"Field20"_s, QRect(10300, 60, 550, 200));
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    pagina->Visible = false;
    PageFooter.Format = [this] { PageFooterFormat(); };

    TotalesCfdi::Construir(ReportFooter,
                           {u"Field37"_s, u"Field36"_s, u"txtMetodoPago"_s, u"FormaPago"_s, u"Field54"_s});
    // The older single-rate tax line, right of the frame: never printed.
    Impreso33::TasaUnica(ReportFooter, 12300);
    CampoEn(ReportFooter, u"Field19"_s, QRect(0, 7100, 11520, 200), u"ADDENDA"_s);
    ReportFooter.Format = [this] { ReportFooterFormat(); };
}

void NotaImpresa33::ReportStart()
{
    // The page header is re-shown because the report footer of an earlier run hides it.
    DocumentoLineas33::ReportStart();
    PageHeader.Visible = true;
}

void NotaImpresa33::DetailFormat()
{
    // The amount in words goes into the totals' lblLetra; a null LETRA leaves the caption as it
    // was.
    const QVariant letra = Campo(u"LETRA"_s);
    if (!letra.isNull())
        Control<EtiquetaInforme>(u"lblLetra"_s)->Caption = letra.toString();
    const QVariant retencion = Campo(u"DESCRIPRET1"_s);
    if (!retencion.isNull())
        Control<EtiquetaInforme>(u"Label68"_s)->Caption = retencion.toString();
    SubinformesDeLinea();
}

void NotaImpresa33::PageFooterFormat()
{
    // Only the legend keeps to the first page: the totals print whole on
    // whatever page they fall.
    const bool primera = Control<CampoInforme>(u"Field20"_s)->Text == u"1";
    // The preview sets m_leyendaSoloPrimera to false, so its legend shows on no page.
    Control(u"Label34"_s)->Visible = primera && m_leyendaSoloPrimera;
}

void NotaImpresa33::ReportFooterFormat()
{
    // The pages the footer runs onto carry no column captions.
    PageHeader.Visible = false;

    const QString tabla = TablaNota();
    // The currency comes from the note's header table when it has rows, and otherwise from the
    // current MONEDA field.
    const bool euro = MonedaEuro(tabla);
    ErrorBD error;
    // When formatting fails, the report is cancelled with the database error and nothing below
    // runs.
    if (!TotalesCfdi::Formatear(*this, ReportFooter, euro,
                                {u"Field18"_s, u"Field21"_s, u"Field17"_s, u"Field29"_s, u"Field30"_s,
                                 u"Field31"_s, u"Field32"_s, u"Field28"_s, u"txtTotalImpuestosRetenidos"_s,
                                 u"txtTotalImpuestosTrasladados"_s},
                                u"Field54"_s, tabla, error)) {
        Cancelar(error);
        return;
    }
    // These are the single-rate tax items, the addenda field and a few older items; the guard
    // skips any name the footer lacks.
    for (const QString &nombre : {u"Label19"_s, u"Label67"_s, u"Label68"_s, u"Label69"_s, u"Label70"_s,
                                  u"Label5"_s, u"Field17"_s, u"Field29"_s, u"Field30"_s, u"Field31"_s,
                                  u"Field32"_s, u"txtIva"_s, u"Field19"_s, u"Label23"_s, u"Field41"_s})
        if (ControlInforme *c = Control(nombre))
            c->Visible = false;
}

ArNotas33::ArNotas33() : NotaImpresa33(u"FACTURA"_s) {}

QString ArNotas33::TablaNota() const
{
    // A non-empty Tabla takes precedence over the tables found among the rows.
    if (!Tabla.isEmpty())
        return Tabla;
    for (const QString &t : {u"NOTASCRED"_s, u"NOTASCARGO"_s, u"NOTASDESC"_s})
        if (Filas().Buscar(t))
            return t;
    return {};
}

// Only the title passed to the base and the settings below set the preview apart.
ArNotas33Preview::ArNotas33Preview() : NotaImpresa33(u"VISTA PREVIA"_s)
{
    m_leyendaSoloPrimera = false;
    // Its rows were never saved: it writes nothing, whatever opcion says.
    IsPreview = true;
    // The preview has no addenda field.
    if (ControlInforme *addenda = Control(u"Field19"_s))
        addenda->Visible = false;
}
