/*
 * Lays out the printed quote, in a final and a preview form, as report sections of labels, data
 * fields, shapes and lines placed by rectangle. The constructor builds all the controls once.
 * After that, two format callbacks adjust them: DetailFormat runs for each line record, blanking
 * figures, copying captions from columns and moving the total. ReportFooterFormat runs at the end,
 * growing the footer over the extra items, showing the totals and rewriting the amounts by
 * currency. ReportStart resets the page count and shows the page header again, because the footer
 * step may hide it. RegistrarInformes makes both forms creatable by the names their captions
 * carry.
 */
#include "ARCOTIZACIONES.h"

#include "core/base/Formato.h"
#include "output/NotaPagare.h"
#include "output/Reporte.h"

#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Adds a label to the section and returns it so callers can chain further settings; bold is the
// only style it sets itself.
EtiquetaInforme *Etiqueta(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                          bool negrita = false)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

// Adds a field bound to the given column, with an optional format pattern; derecha right-aligns it
// at the top, as is done for the numeric columns below.
CampoInforme *CampoEn(SeccionInforme &s, const QString &nombre, const QRect &lugar,
                      const QString &columna = {}, const QString &patron = {}, bool derecha = false)
{
    auto *c = s.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    if (derecha)
        c->Alignment = Qt::AlignRight | Qt::AlignTop;
    return c;
}

// The generic RFCs of foreign customers and of the public at large.
bool RfcGenerico(const QString &rfc)
{
    // The comparison is exact, so callers must trim the RFC first, as ReportFooterFormat does.
    return rfc == u"XEXX010101000" || rfc == u"XAXX010101000";
}

// The report footer's controls that the last page showed: the totals
// block and the amount in words.
const QStringList &ControlesTotales()
{
    // The list is built once on the first call and then shared; every name in it is a ReportFooter
    // control that the constructor creates.
    static const QStringList controles = {u"Label28"_s, u"lblLetra"_s, u"Label23"_s, u"Field9"_s,
                                          u"Label35"_s, u"Field16"_s,  u"Label18"_s, u"Label40"_s,
                                          u"Label19"_s, u"Label20"_s,  u"txtIva"_s,  u"Label5"_s,
                                          u"Field18"_s, u"Field21"_s,  u"Field17"_s};
    return controles;
}

} // namespace

ARCOTIZACIONES::ARCOTIZACIONES(bool vistaPrevia)
{
    // The caption matches the name each form is registered under in RegistrarInformes.
    Caption = vistaPrevia ? u"ARCOTIZACIONESPREVIEW"_s : u"ARCOTIZACIONES"_s;

    // Issuer, the quote's box and the customer.
    ReportHeader.Height = 4080;
    ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 1800, 1100))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    Etiqueta(ReportHeader, u"Label15"_s, QRect(1900, 0, 5800, 260), u"NOMBRE DE LA EMPRESA"_s, true)
        ->Font.setPointSize(10);
    Etiqueta(ReportHeader, u"Label39"_s, QRect(1900, 280, 5800, 200), {});
    Etiqueta(ReportHeader, u"Label16"_s, QRect(1900, 500, 5800, 200), {});
    Etiqueta(ReportHeader, u"Label17"_s, QRect(1900, 720, 5800, 200), {});
    Etiqueta(ReportHeader, u"Label33"_s, QRect(1900, 940, 5800, 200), {});
    ReportHeader.Agregar<FiguraInforme>(u"Shape2"_s, QRect(7800, 0, 3720, 1380));
    auto *titulo = Etiqueta(ReportHeader, u"Label6"_s, QRect(7900, 40, 3500, 300), u"COTIZACION"_s, true);
    titulo->Font.setPointSize(12);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    Etiqueta(ReportHeader, u"Label76"_s, QRect(7900, 380, 800, 200), u"Folio"_s, true);
    CampoEn(ReportHeader, u"Field3"_s, QRect(8750, 380, 700, 200), u"SERIE"_s);
    CampoEn(ReportHeader, u"Field40"_s, QRect(9500, 380, 1900, 200), u"Folio"_s);
    Etiqueta(ReportHeader, u"Label7"_s, QRect(7900, 600, 1300, 200), u"Fecha Emisión"_s, true);
    CampoEn(ReportHeader, u"Field11"_s, QRect(9250, 600, 2200, 200), u"FECHA"_s, u"yyyy-mm-ddThh:mm:ss"_s);
    // The stamp's fields: a quote is never stamped.
    const QList<std::tuple<QString, QString, QString, QString, int>> timbre = {
        {u"lblColonia"_s, u"Folio Fiscal"_s, u"txtFolio"_s, u"UUID"_s, 820},
        {u"Label74"_s, u"Certificación"_s, u"Field38"_s, u"FECHATIMBRADO"_s, 1000},
        {u"Label14"_s, u"No. Certificado"_s, u"Field5"_s, u"certificado"_s, 1180},
        {u"Label75"_s, u"Serie Cert. SAT"_s, u"Field39"_s, u"certificadoSAT"_s, 1180},
        {u"Label13"_s, u"AÑO Y NO. APROBACION"_s, u"Field4"_s, u"aniono"_s, 1180}};
    // Each row adds a label at 7900 and its field at 9250 on the same top, both hidden.
    for (const auto &[etiqueta, texto, campo, columna, top] : timbre) {
        Etiqueta(ReportHeader, etiqueta, QRect(7900, top, 1300, 180), texto, true)->Visible = false;
        CampoEn(ReportHeader, campo, QRect(9250, top, 2200, 180), columna)->Visible = false;
    }
    Etiqueta(ReportHeader, u"Label77"_s, QRect(0, 1450, 1500, 200), u"Regimen fiscal:"_s, true);
    CampoEn(ReportHeader, u"txtRegimen"_s, QRect(1550, 1450, 4000, 200), u"Regimen"_s);
    Etiqueta(ReportHeader, u"lblExpedidoen"_s, QRect(5700, 1450, 1800, 200), u"Lugar de Expedicion:"_s, true);
    CampoEn(ReportHeader, u"txtExpedidoEn"_s, QRect(7550, 1450, 3970, 200), u"LugarExpedicion"_s);
    // Only the preview gets the red VISTA PREVIA mark; the preview also shifts the totals block
    // and widens the method of payment field further down.
    if (vistaPrevia) {
        auto *vista = Etiqueta(ReportHeader, u"LblVistaPrevia"_s, QRect(8655, 1655, 2800, 300),
                               u"VISTA PREVIA"_s, true);
        vista->Font.setPointSize(12);
        vista->ForeColor = QColor(192, 0, 0);
    }

    ReportHeader.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 1950, 11520, 2050));
    ReportHeader.Agregar<LineaInforme>(u"Line12"_s, 0, 1900, 11520, 1900);
    ReportHeader.Agregar<LineaInforme>(u"Line13"_s, 0, 4030, 11520, 4030);
    const QList<std::tuple<QString, QString, QString, QString, int, int, int>> cliente = {
        {u"Label36"_s, u"NOMBRE    :"_s, u"txtNombre"_s, u"Nombre"_s, 100, 2050, 10200},
        {u"Label37"_s, u"DIRECCION:"_s, u"txtDireccion"_s, u"Direccion"_s, 100, 2330, 10200},
        {u"Label71"_s, u"COLONIA   :"_s, u"txtColonia"_s, u"Colonia"_s, 100, 2610, 5700},
        {u"lblCP"_s, u"C.P.:"_s, u"txtCP"_s, u"CP"_s, 7000, 2610, 1500},
        {u"Label38"_s, u"CIUDAD      :"_s, u"txtCiudad"_s, u"Ciudad"_s, 100, 2890, 3000},
        {u"lblRFC"_s, u"RFC    :"_s, u"txtRFC"_s, u"RFC"_s, 100, 3170, 3000},
        {u"Label41"_s, u"PAIS:"_s, u"Field23"_s, u"PAIS"_s, 100, 3450, 3000}};
    // Every caption is 1100 wide and its field starts right after it. For example, Label71 at 100
    // puts txtColonia at 1200, 5700 wide.
    for (const auto &[etiqueta, texto, campo, columna, left, top, ancho] : cliente) {
        Etiqueta(ReportHeader, etiqueta, QRect(left, top, 1100, 200), texto, true);
        CampoEn(ReportHeader, campo, QRect(left + 1100, top, ancho, 200), columna);
    }
    // State and delegation share the city's row at 2890, to its right, with no captions.
    CampoEn(ReportHeader, u"txtEstado"_s, QRect(4300, 2890, 3000, 200), u"Estado"_s);
    CampoEn(ReportHeader, u"Field22"_s, QRect(7400, 2890, 4000, 200), u"delegacion"_s);

    PageHeader.Height = 465;
    PageHeader.Agregar<FiguraInforme>(u"Shape1"_s, QRect(0, 60, 11520, 340));
    const QList<std::tuple<QString, QString, int, int>> columnas = {
        {u"Label8"_s, u"CANTIDAD"_s, 0, 900},          {u"Label66"_s, u"UNIDAD DE MEDIDA"_s, 950, 1250},
        {u"Label9"_s, u"CLAVE"_s, 2250, 1300},         {u"Label10"_s, u"DESCRIPCION"_s, 3600, 3900},
        {u"Label11"_s, u"PRECIO UNIT."_s, 7550, 1300}, {u"Label65"_s, u"IMPUESTO"_s, 8900, 1100},
        {u"Label12"_s, u"IMPORTE"_s, 10050, 1450}};
    // Separator lines are numbered from Line6. The first column, at 0, gets none, so the other six
    // give Line6 to Line11, each drawn 25 left of its column.
    int linea = 6;
    for (const auto &[nombre, texto, left, ancho] : columnas) {
        Etiqueta(PageHeader, nombre, QRect(left, 120, ancho, 200), texto, true)->Font.setPointSizeF(7);
        if (left > 0)
            PageHeader.Agregar<LineaInforme>(u"Line"_s + QString::number(linea++), left - 25, 60, left - 25,
                                             400);
    }

    Detail.Height = 255;
    CampoEn(Detail, u"Field27"_s, QRect(0, 20, 900, 220), u"cantidad"_s, {}, true);
    CampoEn(Detail, u"Field26"_s, QRect(950, 20, 1250, 220), u"UNIDAD"_s);
    CampoEn(Detail, u"Field14"_s, QRect(2250, 20, 1300, 220), u"ARTICULO"_s);
    // A long description wraps and its band grows with it.
    CampoEn(Detail, u"Field15"_s, QRect(3600, 20, 3900, 220), u"DESCRIPCION"_s)->CanGrow = true;
    CampoEn(Detail, u"txtPrecio"_s, QRect(7550, 20, 1300, 220), u"Precio"_s, u"#,##0.00##"_s, true);
    CampoEn(Detail, u"FLDIMPUESTO"_s, QRect(8900, 20, 1100, 220), u"IMPUESTO"_s, {}, true);
    CampoEn(Detail, u"Field25"_s, QRect(10050, 20, 1450, 220), u"importe"_s, u"#,##0.00"_s, true);
    // Runs once per line record; see DetailFormat.
    Detail.Format = [this] { DetailFormat(); };

    PageFooter.Height = 675;
    Etiqueta(PageFooter, u"Label34"_s, QRect(0, 200, 9000, 200),
             u"ESTE DOCUMENTO \"NO\" ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s, true);
    // Page number and total pages, joined by the "/" label between them.
    CampoEn(PageFooter, u"Field20"_s, QRect(10300, 200, 550, 200), {}, {}, true)->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
    Etiqueta(PageFooter, u"Label64"_s, QRect(10870, 200, 100, 200), u"/"_s);
    CampoEn(PageFooter, u"Field24"_s, QRect(10990, 200, 530, 200))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;

    SeccionInforme &r = ReportFooter;
    r.Height = 11955;
    r.Agregar<FiguraInforme>(u"Shape6"_s, QRect(0, 0, 11520, 4300));
    Etiqueta(r, u"Label28"_s, QRect(60, 60, 3000, 200), u" IMPORTE CON LETRA"_s, true);
    Etiqueta(r, u"lblLetra"_s, QRect(60, 270, 7600, 400), {})->CanGrow = true;
    const QList<std::tuple<QString, QString, QString, QString, int, int>> comprobante = {
        {u"lblComprobante"_s, u"Comprobante"_s, u"Field37"_s, u"TipoComprobante"_s, 750, 3000},
        {u"lblMoneda"_s, u"Moneda"_s, u"Field36"_s, u"MONEDA"_s, 990, 3000},
        {u"lblTipoCambio"_s, u"Tipo Cambio"_s, u"Field35"_s, QString(), 1230, 3000},
        {u"lblMetodoPago"_s, u"Método de pago:"_s, u"txtMetodoPago"_s, u"MetodoPago"_s, 1470,
         vistaPrevia ? 5580 : 5445},
        {u"Label78"_s, u"Num. Cta."_s, u"Field41"_s, u"NumCtaPag"_s, 1710, 3000}};
    // Captions sit at 60 and are 1500 wide; fields start at 1600. The method of payment field is
    // 5580 wide in the preview and 5445 otherwise.
    for (const auto &[etiqueta, texto, campo, columna, top, ancho] : comprobante) {
        Etiqueta(r, etiqueta, QRect(60, top, 1500, 200), texto, true);
        CampoEn(r, campo, QRect(1600, top, ancho, 200), columna);
    }
    // Field35 was added with no column and gets a fixed text here. ReportFooterFormat overwrites
    // it with the rate unless both the currency and the rate are absent.
    C<CampoInforme>(u"Field35"_s)->Text = u"TipoCambio"_s;
    CampoEn(r, u"Field33"_s, QRect(60, 1950, 7600, 500), u"OBSERVACIONES"_s)->CanGrow = true;
    Etiqueta(r, u"Label23"_s, QRect(60, 2500, 4000, 200), u"Pago en una sola exhibición"_s);
    auto *cbb = r.Agregar<ImagenInforme>(u"imgCBB"_s, QRect(60, 2750, 1500, 1500));
    cbb->DataField = u"IMGCBBPAC"_s;
    const QList<std::tuple<QString, QString, QString, QString, int>> sellos = {
        {u"Label30"_s, u"SELLO DIGITAL DEL EMISOR"_s, u"Field9"_s, u"SELLO"_s, 2750},
        {u"LabelSelloSat"_s, u"SELLO DIGITAL DEL SAT"_s, u"FieldSelloSat"_s, u"SELLOSAT"_s, 3250},
        {u"Label35"_s, u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, u"Field16"_s, u"CADENATIMBRE"_s,
         3750}};
    // Seal captions and fields start hidden. Each field sits 200 below its caption, in 5.5-point
    // text that wraps at any character, so a long unbroken string still fits the width.
    for (const auto &[etiqueta, texto, campo, columna, top] : sellos) {
        Etiqueta(r, etiqueta, QRect(1650, top, 6000, 200), texto, true)->Visible = false;
        auto *c = CampoEn(r, campo, QRect(1650, top + 200, 6000, 280), columna);
        c->Font.setPointSizeF(5.5);
        c->WrapAnywhere = true;
        c->Visible = false;
    }

    // The totals at the right; the preview's stand apart from its rulers.
    const int izquierda = vistaPrevia ? 7860 : 8100;
    const int derecha = vistaPrevia ? 9705 : 9945;
    const int corrimiento = vistaPrevia ? 120 : 0;
    const QList<std::tuple<QString, QString, QString, QString, QString, int, bool>> totales = {
        {u"Label18"_s, u"SUBTOTAL:"_s, u"Field18"_s, u"subtotal"_s, u"$#,##0.00"_s, 270, true},
        {u"Label40"_s, u"DESCUENTO:"_s, u"Field21"_s, u"descuento"_s, u"$ #,##0.00"_s, 525, true},
        {u"Label81"_s, u"TOTAL IMPUESTOS TRASLADADOS:"_s, u"txtTotalImpuestosTrasladados"_s,
         u"TotalImpuestosTrasladados"_s, u"$#,##0.00"_s, 760, true},
        {u"Label82"_s, u"TOTAL IMPUESTOS RETENIDOS"_s, u"txtTotalImpuestosRetenidos"_s,
         u"TotalImpuestosRetenidos"_s, u"$#,##0.00"_s, 990, true},
        {u"Label19"_s, u"IVA"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s, 2340 + corrimiento, false},
        {u"Label67"_s, u"RET. ISR:"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s, 2610 + corrimiento, false},
        {u"Label68"_s, QString(), u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s, 2880 + corrimiento, false},
        {u"Label69"_s, QString(), u"Field31"_s, u"RETENCION2"_s, u"$#,##0.00"_s, 3150 + corrimiento, false},
        {u"Label70"_s, u"IEPS:"_s, u"Field32"_s, u"IEPS"_s, u"$#,##0.00"_s, 3390 + corrimiento, false}};
    // Rows with a top above 2000 form the lower block, placed by izquierda and derecha. In the
    // upper rows, captions run from 8100 (6900 for the two long tax captions) to 50 short of the
    // field at 9945. Non-preview example: Label18 is 9945 - 8100 - 50 = 1795 wide, and Label81 is
    // 2995.
    for (const auto &[etiqueta, texto, campo, columna, patron, top, visible] : totales) {
        const bool abajo = top > 2000;
        // The tax totals' long captions start further left.
        const bool largo = etiqueta == u"Label81" || etiqueta == u"Label82";
        const int l = abajo ? izquierda : largo ? 6900 : 8100;
        const int f = abajo ? derecha : 9945;
        // Label19 is only 400 wide, which leaves room for the percentage field txtIva and the "%:"
        // label added after the loop at izquierda + 420 and izquierda + 840.
        Etiqueta(r, etiqueta, QRect(l, top, etiqueta == u"Label19" ? 400 : f - l - 50, 200), texto, true)
            ->Visible = visible;
        CampoEn(r, campo, QRect(f, top, 1500, 200), columna, patron, true)->Visible = visible;
    }
    // The TOTAL row sits between the upper totals and Line5 at 1480. The preview moves it up by 45
    // and shifts its caption right to 8340.
    const int topTotal = vistaPrevia ? 1185 : 1230;
    Etiqueta(r, u"Label20"_s, QRect(vistaPrevia ? 8340 : 8100, topTotal, 1500, 200), u"TOTAL:"_s, true);
    CampoEn(r, u"Field28"_s, QRect(9945, topTotal, 1500, 200), u"total"_s, u"$#,##0.00"_s, true);
    CampoEn(r, u"txtIva"_s, QRect(izquierda + 420, 2340 + corrimiento, 400, 200), u"porcentajeiva"_s,
            u"##0"_s, true)
        ->Visible = false;
    Etiqueta(r, u"Label5"_s, QRect(izquierda + 840, 2340 + corrimiento, 300, 200), u"%:"_s)->Visible = false;
    r.Agregar<LineaInforme>(u"Line5"_s, 8000, 1480, 11520, 1480);

    // The addenda on a page of its own when there is one.
    r.Agregar<SaltoPagina>(u"PageBreak1"_s, 4335)->Enabled = false;
    CampoEn(r, u"Field34"_s, QRect(0, 4410, 11520, 200));
    CampoEn(r, u"Field19"_s, QRect(0, 4620, 11520, 300), u"ADDENDA"_s)->CanGrow = true;

    // The promissory note; the driver hides it whole when there is none.
    NotaPagare::Construir(r, PrimerExtra);

    Etiqueta(r, u"LBLGARANTIA"_s, QRect(0, 8010, 11520, 400), {});
    r.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 8550, 11520, 1300))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    Etiqueta(r, u"LBLSERVICIO"_s, QRect(0, 9975, 11520, 400), {});
    r.Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 10515, 11520, 1300))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    // Runs after the last record, with that record's columns.
    r.Format = [this] { ReportFooterFormat(); };
}

void ARCOTIZACIONES::ReportStart()
{
    // The base start runs first. Then the page count is reset and the page header is shown again,
    // since ReportFooterFormat may have hidden it during an earlier run of this object.
    InformeCotizacion::ReportStart();
    paginas = 0;
    PageHeader.Visible = true;
}

void ARCOTIZACIONES::DetailFormat()
{
    // Recomputed on every record from the two counts; it is 1 when the records fit within
    // LineasPorPagina.
    paginas = registros > LineasPorPagina ? std::ceil(registros / LineasPorPagina) : 1;
    const auto texto = [this](const QString &columna) { return Campo(columna).toString(); };
    auto *salto = C<SaltoPagina>(u"PageBreak1"_s);
    // The break stays on when the addenda column is NULL or has text; only an empty, non-NULL
    // addenda turns it off.
    salto->Enabled = Campo(u"addenda"_s).isNull() || !texto(u"addenda"_s).isEmpty();

    // A line of text alone prints no figures; one without amount keeps its
    // price.
    const Decimal cantidad = CampoNumero(u"cantidad"_s);
    // When the price is also zero, all four figures of the line are blanked.
    if (cantidad.EsCero() && CampoNumero(u"Precio"_s).EsCero())
        for (const QString &c : {u"Field27"_s, u"txtPrecio"_s, u"FLDIMPUESTO"_s, u"Field25"_s})
            C<CampoInforme>(c)->Text.clear();
    // When the amount is zero, quantity, tax and amount are blanked but the price stays; if all
    // three are zero, both branches run.
    if (cantidad.EsCero() && CampoNumero(u"importe"_s).EsCero())
        for (const QString &c : {u"Field27"_s, u"FLDIMPUESTO"_s, u"Field25"_s})
            C<CampoInforme>(c)->Text.clear();

    // Each caption takes its column's text when the column is non-NULL. A NULL keeps the caption
    // already there, whether set in the constructor or by an earlier record.
    for (const auto &[etiqueta, columna] :
         {std::pair{u"Label68"_s, u"DESCRIPRET1"_s}, std::pair{u"Label69"_s, u"DESCRIPRET2"_s},
          std::pair{u"Label40"_s, u"DESCRIPDESCUENTO"_s}, std::pair{u"lblLetra"_s, u"LETRA"_s},
          std::pair{u"Label70"_s, u"PORIEPS"_s}}) {
        const QVariant valor = Campo(columna);
        if (!valor.isNull())
            C<EtiquetaInforme>(etiqueta)->Caption = valor.toString();
    }

    // Without a second retention the total moves: up when no IEPS prints
    // either, beside the IEPS when one does. A NULL retention moves nothing.
    const QVariant retencion2 = Campo(u"RETENCION2"_s);
    const QVariant descripcion2 = Campo(u"DESCRIPRET2"_s);
    // Example: RETENCION2 is 0, DESCRIPRET2 is "Otras Retenciones" and IEPS is NULL. The total
    // then moves to TotalSinRetencionNiIeps and the second retention and IEPS rows are hidden. If
    // instead IEPS were 12.50, the total would move to TotalConIeps and those rows would stay.
    const bool sinRetencion = !retencion2.isNull() && CampoNumero(u"RETENCION2"_s).EsCero();
    const bool sinDescripcion =
        texto(u"DESCRIPRET2"_s).isEmpty() || texto(u"DESCRIPRET2"_s) == u"Otras Retenciones";
    const QVariant ieps = Campo(u"IEPS"_s);
    const Decimal importeIeps = CampoNumero(u"IEPS"_s);
    if (sinRetencion && sinDescripcion && (ieps.isNull() || importeIeps.EsCero())) {
        C(u"Label20"_s)->Top = TotalSinRetencionNiIeps;
        C(u"Field28"_s)->Top = TotalSinRetencionNiIeps;
        for (const QString &c : {u"Label69"_s, u"Field31"_s, u"Label70"_s, u"Field32"_s})
            C(c)->Visible = false;
    }
    if (sinRetencion && !descripcion2.isNull() && sinDescripcion && importeIeps > Decimal()) {
        C(u"Label20"_s)->Top = TotalConIeps;
        C(u"Field28"_s)->Top = TotalConIeps;
    }

    // An empty but non-NULL addenda turns the break off and collapses its field to zero height, so
    // no blank band is left.
    if (!Campo(u"ADDENDA"_s).isNull() && texto(u"ADDENDA"_s).isEmpty()) {
        salto->Enabled = false;
        C(u"Field19"_s)->Visible = false;
        C(u"Field19"_s)->Height = 0;
    }
    // Label49 receives the amount in words only while the ANIPAGA control is visible.
    if (C(u"ANIPAGA"_s)->Visible && !Campo(u"LETRA"_s).isNull())
        C<EtiquetaInforme>(u"Label49"_s)->Caption = texto(u"LETRA"_s);
}

// Growth example: a visible coupon image at Top 8550 with Height 1300 raises a smaller footer
// height to 9850. std::max means the height never shrinks here.
void ARCOTIZACIONES::ReportFooterFormat()
{
    // The driver sizes the footer for the extra items as it does for every
    // sales printout, whose items sit higher: the quote's promissory note
    // (down to its signatures), guarantee, service, coupon and promotion
    // would be cut at that height, so the footer reaches the lowest one
    // shown.
    for (const auto &control : ReportFooter.Controles)
        if (control->Visible && control->Top >= PrimerExtra)
            ReportFooter.Height = std::max(ReportFooter.Height, control->Top + control->Height);

    // The totals print once, under the last line, whatever the pages: a
    // page count guessed from the lines missed wrapped descriptions.
    for (const QString &c : ControlesTotales())
        C(c)->Visible = true;
    // For a generic RFC with DESGLOCE at 0, subtotal, discount and IVA print as 0.00; the euro
    // branch below keeps them at zero as well.
    const QStringList sinDesglose = {u"Field18"_s, u"Field21"_s, u"Field17"_s};
    const bool ceros = RfcGenerico(Campo(u"RFC"_s).toString().trimmed()) && DESGLOCE == 0;
    if (ceros)
        for (const QString &c : sinDesglose)
            C<CampoInforme>(c)->Text = u"0.00"_s;

    // While the addenda break is on, the page header is hidden, so the page that starts at the
    // break prints without column titles.
    if (C<SaltoPagina>(u"PageBreak1"_s)->Enabled)
        PageHeader.Visible = false;

    // The currency by its key ("EUR - Euro") or the old letters.
    const QString moneda = Campo(u"MONEDA"_s).toString().trimmed();
    // Keeps only the part before " - ": "EUR - Euro" gives EUR, while a bare "E" stays E.
    const QString clave = moneda.section(u" - "_s, 0, 0).trimmed();
    if (clave == u"EUROS" || clave == u"E" || clave == u"EUR") {
        for (const QString &c : {u"Field18"_s, u"Field21"_s, u"Field17"_s, u"Field29"_s, u"Field30"_s,
                                 u"Field31"_s, u"Field32"_s, u"Field28"_s}) {
            auto *campo = C<CampoInforme>(c);
            // Fields zeroed for a generic RFC print as €0.00 rather than their bound values; the
            // others format their own column.
            const Decimal valor =
                ceros && sinDesglose.contains(c) ? Decimal() : CampoNumero(campo->DataField);
            campo->Text = Formato(valor, u"€###,###,##0.00"_s);
        }
    }
    // With neither a currency nor a rate, Field35 keeps the text set in the constructor.
    if (moneda.isEmpty() && Campo(u"TIPOCAMBIO"_s).isNull())
        return;
    auto *tipoCambio = C<CampoInforme>(u"Field35"_s);
    // Peso keys show a fixed 1.0000. Any other key, an empty one included, formats the rate to
    // four decimals, for example 17.5 as 17.5000.
    if (clave == u"M" || clave == u"P" || clave == u"MXN" || clave == u"XXX" || clave == u"PESOS")
        tipoCambio->Text = u"1.0000"_s;
    else
        tipoCambio->Text = Formato(CampoNumero(u"TIPOCAMBIO"_s), u"##0.0000"_s);
}

namespace RegistroCotizaciones {

void RegistrarInformes()
{
    // Each call builds a fresh report, final or preview, under the same name its Caption carries.
    Reporte::RegistrarInforme(u"ARCOTIZACIONES"_s, [] { return std::make_shared<ARCOTIZACIONES>(false); });
    Reporte::RegistrarInforme(u"ARCOTIZACIONESPREVIEW"_s,
                              [] { return std::make_shared<ARCOTIZACIONES>(true); });
}

} // namespace RegistroCotizaciones
