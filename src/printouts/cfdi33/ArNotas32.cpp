/*
 * Builds the printed CFDI 3.2 note and its note-title helper. The constructor lays out every
 * section: the header with issuer, fiscal data and receiver, the column captions, the detail band,
 * a page footer carrying the amounts, the QR, the seals and the stamp's string, and a report
 * footer that holds the addenda after a page break. ReportStart re-shows the page header and
 * retitles Label6 from the table TablaNota finds. DetailFormat decides for each row whether the
 * addenda keeps its page break and names the retention. PageFooterFormat shows the legend only on
 * page 1 and builds the QR once.
 */
#include "ArNotas32.h"

#include "printouts/cfdi40/ImagenesImpreso.h"
#include "printouts/cfdi40/PiezasImpreso.h"

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

namespace Impreso33 {

// The comparison is exact and case-sensitive. Any other text, including an empty one, returns an
// empty string, and ReportStart then leaves the caption as it was.
QString TituloNota(const QString &tabla)
{
    if (tabla == u"NOTASCRED")
        return u"NOTA CREDITO"_s;
    if (tabla == u"NOTASCARGO")
        return u"NOTA CARGO"_s;
    if (tabla == u"NOTASDESC")
        return u"NOTA DESCTO"_s;
    return {};
}

} // namespace Impreso33

ArNotas32::ArNotas32()
{
    Caption = u"Nota"_s;
    SeccionInforme &h = ReportHeader;
    h.Height = 3500;
    // Emisor32 places Label6 with "FACTURA", the caption ReportStart replaces, and names the
    // regime caption Label90.
    Impreso33::Emisor32(h, u"Label90"_s);
    // Each tuple holds the caption's name and text, the field's name, its column and its top; the
    // rows are 200 apart, from 740 to 1540.
    const QList<std::tuple<QString, QString, QString, QString, int>> fiscales = {
        {u"Label7"_s, u"Fecha Emision:"_s, u"Field11"_s, u"FECHA"_s, 740},
        {u"LabelCertificacion"_s, u"Certificacion:"_s, u"Field34"_s, u"FECHATIMBRADO"_s, 940},
        {u"Label76"_s, u"Folio"_s, u"Field35"_s, u"SERIE"_s, 1140},
        {u"Label14"_s, u"No. Certificado:"_s, u"Field5"_s, u"certificado"_s, 1340},
        {u"Label75"_s, u"Serie Cert. SAT"_s, u"Field39"_s, u"certificadoSAT"_s, 1540}};
    for (const auto &[etiqueta, texto, campo, columna, top] : fiscales) {
        // The caption spans 8000 to 9500 and its field starts right where the caption ends, at
        // 9500.
        Etiqueta(h, etiqueta, QRect(8000, top, 1500, 190), texto, true);
        CampoEn(h, campo, QRect(9500, top, 2000, 190), columna);
    }
    Control<CampoInforme>(u"Field11"_s)->OutputFormat = u"yyyy-mm-ddThh:mm:ss"_s;
    // SERIE is narrowed to 600 so that Folio, at 9500 + 600 = 10100, shares its row.
    Control(u"Field35"_s)->Width = 600;
    CampoEn(h, u"Field40"_s, QRect(10100, 1140, 1400, 190), u"Folio"_s);
    h.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 1900, 11520, 1500));
    // Each tuple holds the caption and field names, the column, the left edge, the top and the
    // field's width.
    const QList<std::tuple<QString, QString, QString, QString, int, int, int>> receptor = {
        {u"Label36"_s, u"NOMBRE:"_s, u"txtNombre"_s, u"Nombre"_s, 100, 1980, 10000},
        {u"Label37"_s, u"DIRECCION"_s, u"txtDireccion"_s, u"Direccion"_s, 100, 2200, 10000},
        {u"Label71"_s, u"COLONIA"_s, u"txtColonia"_s, u"Colonia"_s, 100, 2420, 4500},
        {u"lblCP"_s, u"C.P.:"_s, u"txtCP"_s, u"CP"_s, 6000, 2420, 1500},
        {u"Label38"_s, u"CIUDAD:"_s, u"txtCiudad"_s, u"Ciudad"_s, 100, 2640, 3000},
        {u"lblRFC"_s, u"RFC:"_s, u"txtRFC"_s, u"RFC"_s, 100, 2860, 3000},
        {u"Label77"_s, u"PAIS:"_s, u"Field23"_s, u"PAIS"_s, 4500, 2860, 2000},
        {u"Label13"_s, u"Año y No de Aprobación"_s, u"Field4"_s, u"aniono"_s, 100, 3080, 3000}};
    for (const auto &[etiqueta, texto, campo, columna, left, top, ancho] : receptor) {
        // Left-column rows (left 100) get a 1300-wide caption and their field at 1400; the rest
        // get a 600-wide caption, so C.P. at 6000 puts its field at 6600 and PAIS at 4500 puts its
        // field at 5100.
        Etiqueta(h, etiqueta, QRect(left, top, left == 100 ? 1300 : 600, 200), texto, true);
        CampoEn(h, campo, QRect(left + (left == 100 ? 1300 : 600), top, ancho, 200), columna);
    }
    // State and delegacion share the city row (top 2640) and have no captions.
    CampoEn(h, u"txtEstado"_s, QRect(4500, 2640, 3000, 200), u"Estado"_s);
    CampoEn(h, u"Field26"_s, QRect(7600, 2640, 3800, 200), u"delegacion"_s);
    // The approval row is laid out but never shows.
    Control(u"Label13"_s)->Visible = false;
    Control(u"Field4"_s)->Visible = false;

    PageHeader.Height = 300;
    const QList<std::tuple<QString, QString, QString, QString, QString, int, int>> columnas = {
        {u"Label8"_s, u"CANT."_s, u"Field21"_s, u"cantidad"_s, {}, 0, 900},
        {u"Label40"_s, u"UNID"_s, u"Field22"_s, u"UNIDAD"_s, {}, 950, 900},
        {u"Label9"_s, u"CLAVE"_s, u"Field14"_s, u"ARTICULO"_s, {}, 1900, 1200},
        {u"Label10"_s, u"DESCRIPCION"_s, u"Field15"_s, u"DESCRIPCION"_s, {}, 3150, 4000},
        {u"Label11"_s, u"PRECIO UNIT."_s, u"txtPrecio"_s, u"Precio"_s, u"#,##0.00##"_s, 7200, 1400},
        {u"Label41"_s, u"IMPUESTO"_s, u"fldimpuesto"_s, u"IMPUESTO"_s, {}, 8650, 1300},
        {u"Label12"_s, u"IMPORTE"_s, u"Field27"_s, u"importe"_s, u"#,##0.00"_s, 10000, 1500}};
    Detail.Height = 200;
    // A caption and its field share left and width, so every column lines up under its caption.
    for (const auto &[rotulo, texto, campo, columna, patron, left, ancho] : columnas) {
        Etiqueta(PageHeader, rotulo, QRect(left, 40, ancho, 200), texto, true);
        // Only DESCRIPCION may grow: a long description wraps and pushes the band taller, while
        // the other columns keep one line.
        CampoEn(Detail, campo, QRect(left, 0, ancho, 190), columna, patron)->CanGrow = campo == u"Field15";
    }
    Detail.Format = [this] { DetailFormat(); };

    // Every page's footer: the amounts, the voucher data and the stamp.
    SeccionInforme &p = PageFooter;
    p.Height = 4600;
    p.Agregar<FiguraInforme>(u"Shape6"_s, QRect(0, 0, 11520, 4300));
    Etiqueta(p, u"Label28"_s, QRect(90, 60, 7000, 200), u" IMPORTE CON LETRA"_s, true);
    // The words of the largest totals take two lines: what follows them
    // moves down.
    Etiqueta(p, u"lblLetra"_s, QRect(135, 270, 7000, 300), u"Cantidad con Letra"_s)->CanGrow = true;
    // Three caption–value pairs on row 620, each caption 1100 wide followed by a 1300-wide value;
    // Moneda's value, for example, spans 3500 to 4800, just before Tipo Cambio at 4900.
    for (const auto &[etiqueta, texto, campo, columna, left] :
         {std::tuple{u"lblComprobante"_s, u"Comprobante"_s, u"Field37"_s, u"TipoComprobante"_s, 150},
          std::tuple{u"lblMoneda"_s, u"Moneda"_s, u"Field36"_s, u"MONEDA"_s, 2400},
          std::tuple{u"lblTipoCambio"_s, u"Tipo Cambio"_s, u"Field47"_s, u"TipoCambio"_s, 4900}}) {
        Etiqueta(p, etiqueta, QRect(left, 620, 1100, 190), texto, true);
        CampoEn(p, campo, QRect(left + 1100, 620, 1300, 190), columna);
    }
    Etiqueta(p, u"lblMetodoPago"_s, QRect(150, 830, 1400, 190), u"Método de pago:"_s, true);
    CampoEn(p, u"txtMetodoPago"_s, QRect(1550, 830, 5600, 190), u"MetodoPago"_s);
    Etiqueta(p, u"Label91"_s, QRect(150, 1030, 1000, 190), u"Num. Cta."_s, true);
    CampoEn(p, u"Field41"_s, QRect(1150, 1030, 6000, 190), u"NumCtaPag"_s);
    CampoEn(p, u"Field33"_s, QRect(150, 1230, 7000, 300), u"OBSERVACIONES"_s);
    Etiqueta(p, u"Label23"_s, QRect(150, 1540, 3000, 190), u"Pago en una sola exhibición"_s);
    // The right-hand amounts column: captions at 7600, right-aligned values at 9950, rows 210
    // apart from 60 to 1110. Label68 has no text here; DetailFormat fills it from DESCRIPRET1.
    const QList<std::tuple<QString, QString, QString, QString, QString, int>> importes = {
        {u"Label18"_s, u"Subtotal:"_s, u"Field18"_s, u"subtotal"_s, u"$#,##0.00"_s, 60},
        {u"Label85"_s, u"Descuento:"_s, u"Field25"_s, u"descuento"_s, u"#,##0.00"_s, 270},
        {u"Label19"_s, u"IVA:"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s, 480},
        {u"Label67"_s, u"Retención ISR:"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s, 690},
        {u"Label68"_s, QString(), u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s, 900},
        {u"Label20"_s, u"Total:"_s, u"Field24"_s, u"TOTAL"_s, u"#,##0.00"_s, 1110}};
    for (const auto &[etiqueta, texto, campo, columna, patron, top] : importes) {
        Etiqueta(p, etiqueta, QRect(7600, top, 1500, 190), texto, true);
        Derecha(CampoEn(p, campo, QRect(9950, top, 1500, 190), columna, patron));
    }
    // The rate and its "%" sign sit on the IVA row (top 480), between that row's caption and its
    // amount.
    CampoEn(p, u"txtIva"_s, QRect(8350, 480, 400, 190), u"PORCENTAJEIva"_s, u"##0"_s)->Text = u"15"_s;
    Etiqueta(p, u"Label5"_s, QRect(8750, 480, 200, 190), u"%"_s);
    // The QR is stretched to a 1800 square; its picture is filled in PageFooterFormat.
    p.Agregar<ImagenInforme>(u"imgCBB"_s, QRect(90, 1800, 1800, 1800))->SizeMode =
        ImagenInforme::Ajuste::Estirar;
    // Each seal has a 180-high caption at y and a 600-high text below it; y steps by 800, so the
    // last text ends at 3400 + 180 + 600 = 4180, inside the 4300-high frame.
    const QList<std::tuple<QString, QString, QString, QString, int>> sellos = {
        {u"Label30"_s, u"SELLO DIGITAL DEL EMISOR"_s, u"Field49"_s, u"SELLO"_s, 1800},
        {u"LabelSelloSat"_s, u"SELLO DIGITAL DEL SAT"_s, u"FieldSelloSat"_s, u"SELLOSAT"_s, 2600},
        {u"Label89"_s, u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, u"Field16"_s, u"CADENATIMBRE"_s,
         3400}};
    for (const auto &[etiqueta, texto, campo, columna, y] : sellos) {
        Etiqueta(p, etiqueta, QRect(2000, y, 9400, 180), texto, true);
        auto *c = CampoEn(p, campo, QRect(2000, y + 180, 9400, 600), columna);
        // The small font and wrapping at any character let the long unbroken seal strings fit
        // their box.
        c->Font.setPointSizeF(5.5);
        c->WrapAnywhere = true;
    }
    // The legend sits below the frame, at 4350; PageFooterFormat decides whether it shows.
    Etiqueta(p, u"Label34"_s, QRect(0, 4350, 7000, 200),
             u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s, true);
    // These captions sit at 12300, past the 11520 width of the other items, and are hidden.
    for (const auto &[nombre, texto] : {std::pair{u"Label78"_s, u"SubTotal"_s},
                                        std::pair{u"Label79"_s, u"IVA"_s}, std::pair{u"Label80"_s, u"USD"_s}})
        Etiqueta(p, nombre, QRect(12300, 0, 1000, 190), texto)->Visible = false;
    // A hidden page number: PageFooterFormat reads its text to tell the first page from the rest.
    auto *pagina = CampoEn(p, u"Field20"_s, QRect(12300, 200, 500, 190));
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    pagina->Visible = false;
    p.Format = [this] { PageFooterFormat(); };

    ReportFooter.Height = 200;
    // The page break sits at the very top, so the addenda starts on a page of its own unless
    // DetailFormat disables the break.
    ReportFooter.Agregar<SaltoPagina>(u"PageBreak1"_s, 0);
    CampoEn(ReportFooter, u"Field19"_s, QRect(0, 0, 11520, 200), u"ADDENDA"_s);
    ReportFooter.Format = [this] {
        // The addenda's page carries no column captions.
        if (Control<SaltoPagina>(u"PageBreak1"_s)->Enabled)
            PageHeader.Visible = false;
    };
}

// The base runs first; the page header is then re-shown because an earlier run's report footer may
// have hidden it.
void ArNotas32::ReportStart()
{
    Informe33::ReportStart();
    PageHeader.Visible = true;
    // The title says which note it is, not "FACTURA" on every note.
    const QString titulo = Impreso33::TituloNota(TablaNota());
    // An empty title keeps the "FACTURA" caption that Emisor32 set.
    if (!titulo.isEmpty())
        Control<EtiquetaInforme>(u"Label6"_s)->Caption = titulo;
}

QString ArNotas32::TablaNota() const
{
    // The order decides: the first of the three tables found among the rows wins.
    for (const QString &t : {u"NOTASCRED"_s, u"NOTASCARGO"_s, u"NOTASDESC"_s})
        if (Filas().Buscar(t))
            return t;
    return {};
}

void ArNotas32::DetailFormat()
{
    const QVariant addenda = Campo(u"ADDENDA"_s);
    // The addenda is dropped only when data remains and ADDENDA is non-null with empty text. A
    // null ADDENDA, or the end of the data, keeps the page break enabled.
    const bool sinAddenda = !FinDeDatos() && !addenda.isNull() && addenda.toString().isEmpty();
    Control<SaltoPagina>(u"PageBreak1"_s)->Enabled = !sinAddenda;
    // An empty addenda gives up its field's height and the footer's as well, so no blank band
    // prints after the last line.
    if (sinAddenda) {
        Control(u"Field19"_s)->Visible = false;
        Control(u"Field19"_s)->Height = 0;
        ReportFooter.Height = 0;
    }
    // A null DESCRIPRET1 leaves the retention caption as it was.
    const QVariant retencion = Campo(u"DESCRIPRET1"_s);
    if (!retencion.isNull())
        Control<EtiquetaInforme>(u"Label68"_s)->Caption = retencion.toString();
}

void ArNotas32::PageFooterFormat()
{
    // Only the legend keeps to the first page: every page's footer prints
    // its amounts and stamp whole.
    Control(u"Label34"_s)->Visible = Control<CampoInforme>(u"Field20"_s)->Text == u"1";
    auto *imagen = Control<ImagenInforme>(u"imgCBB"_s);
    // The picture is built only while it is empty: the first footer makes it, and every later page
    // reuses it. It is sized to the control's width.
    if (imagen->Picture.isNull())
        imagen->Picture = ImagenesImpreso::ImagenCBB(Campo(u"IMGCBBPAC"_s), sSerie, lFolio, TablaNota(),
                                                     Campo(u"UUID"_s).toString(), imagen->Width);
}
