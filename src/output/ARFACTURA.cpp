/*
 * Lays out an invoice in the constructor and adjusts it during printing through three format
 * callbacks. Fields are bound to columns by name. DetailFormat runs per line and reads that line's
 * values to blank empty figures, copy captions, place the total, split the original string and set
 * the page breaks. Results cross sections: paginas, worked out from registros, lets
 * PageFooterFormat print the totals block only on the last page, and m_totalEnSuLugar keeps hidden
 * rows hidden there. PageBreak1's state tells ReportFooterFormat to hide the page header.
 * ReportStart resets this state, and RegistrarARFACTURA files a factory under the name ARFACTURA.
 */
#include "ARFACTURA.h"

#include "Reporte.h"

#include "core/base/Mensajes.h"

#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Where the total goes when the rows above it are not printed.
constexpr int TotalSinRetencionNiIeps = 1270;
// Top for the total when IEPS prints but no second retention does: 1620, lower than the 1440 the
// total row is built at.
constexpr int TotalConIeps = 1620;

// Adds a caption to a section, bold on request. It returns the caption so callers can go on to
// size, align or let it grow.
EtiquetaInforme *Etiqueta(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                          bool negrita = false)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

// Adds a bound field. An empty column leaves the text to code or to a summary, as with Field16,
// Field34, Field20 and Field24. The right flag gives right-and-top alignment for figures.
CampoInforme *CampoEn(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &columna = {},
                    const QString &patron = {}, bool derecha = false)
{
    auto *c = s.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    if (derecha)
        c->Alignment = Qt::AlignRight | Qt::AlignTop;
    return c;
}

// The seals and strings: small, wrapped anywhere.
void Sello(CampoInforme *campo)
{
    campo->Font.setPointSizeF(5.5);
    campo->WrapAnywhere = true;
}

// The twenty-four controls PageFooterFormat shows only on the last page: amount in words, seal,
// original string, totals with their labels and the payment note. The list is built once, on first
// use.
const QStringList &BloqueTotales()
{
    static const QStringList controles = {
        u"Label28"_s, u"lblLetra"_s, u"Label23"_s, u"Field9"_s,  u"Label35"_s, u"Field16"_s,
        u"Label18"_s, u"Label40"_s,  u"Label19"_s, u"Label20"_s, u"Label67"_s, u"Label68"_s,
        u"Label69"_s, u"Label70"_s,  u"txtIva"_s,  u"Label5"_s,  u"Field18"_s, u"Field21"_s,
        u"Field28"_s, u"Field29"_s,  u"Field30"_s, u"Field31"_s, u"Field32"_s, u"Field17"_s};
    return controles;
}

} // namespace

ARFACTURA::ARFACTURA()
{
    Caption = u"Factura"_s;
    // A layout of its own time: no cancelled mark unless a caller sets one.
    Watermark = QImage();

    // Heading: issuer, the document's box, the customer.
    ReportHeader.Height = 2950;
    ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 1800, 1100))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    Etiqueta(ReportHeader, u"Label15"_s, QRect(1900, 0, 5800, 260), u"NOMBRE DE LA EMPRESA"_s, true)
        ->Font.setPointSize(10);
    Etiqueta(ReportHeader, u"Label16"_s, QRect(1900, 300, 5800, 200), u"DIRECCION DE LA EMPRESA"_s);
    Etiqueta(ReportHeader, u"Label17"_s, QRect(1900, 520, 5800, 200), u"CIUDAD Y ESTADO"_s);
    ReportHeader.Agregar<FiguraInforme>(u"Shape2"_s, QRect(7800, 0, 3720, 1320));
    auto *titulo = Etiqueta(ReportHeader, u"Label6"_s, QRect(7900, 40, 3500, 300), u"FACTURA"_s, true);
    titulo->Font.setPointSize(12);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    CampoEn(ReportHeader, u"Field3"_s, QRect(7900, 380, 700, 200), u"SERIE"_s);
    CampoEn(ReportHeader, u"txtFolio"_s, QRect(8650, 380, 1500, 200), u"Folio"_s);
    Etiqueta(ReportHeader, u"Label1"_s, QRect(7900, 600, 800, 200), u"FECHA:"_s, true);
    CampoEn(ReportHeader, u"Field11"_s, QRect(8700, 600, 2700, 200), u"FECHA"_s, u"yyyy-mm-dd hh:mm:ss"_s);
    Etiqueta(ReportHeader, u"Label13"_s, QRect(7900, 820, 2100, 200), u"Año y No de Aprobación"_s, true);
    CampoEn(ReportHeader, u"Field4"_s, QRect(10000, 820, 1400, 200), u"aniono"_s);
    Etiqueta(ReportHeader, u"Label14"_s, QRect(7900, 1040, 1100, 200), u"Certificado"_s, true);
    CampoEn(ReportHeader, u"Field5"_s, QRect(9000, 1040, 2400, 200), u"certificado"_s);

    ReportHeader.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 1400, 11520, 1500));
    // Each entry is a name, caption, left and top. Every caption is 1100 wide, and the matching
    // fields start at 1200, just past it.
    const QList<std::tuple<QString, QString, int, int>> rotulos = {
        {u"Label2"_s, u"NOMBRE:"_s, 100, 1450},    {u"Label3"_s, u"RFC:"_s, 100, 1670},
        {u"Label4"_s, u"DIRECCION"_s, 100, 1890},  {u"Label7"_s, u"COLONIA"_s, 100, 2110},
        {u"Label8"_s, u"C.P.:"_s, 7000, 2110},     {u"Label9"_s, u"CIUDAD:"_s, 100, 2330},
        {u"Label10"_s, u"PAIS:"_s, 100, 2550},     {u"Label11"_s, u"Almacén:"_s, 7000, 2550}};
    for (const auto &[nombre, texto, left, top] : rotulos)
        Etiqueta(ReportHeader, nombre, QRect(left, top, 1100, 200), texto, true);
    CampoEn(ReportHeader, u"txtNombre"_s, QRect(1200, 1450, 10200, 200), u"Nombre"_s);
    CampoEn(ReportHeader, u"txtRFC"_s, QRect(1200, 1670, 3000, 200), u"RFC"_s);
    CampoEn(ReportHeader, u"txtDireccion"_s, QRect(1200, 1890, 10200, 200), u"Direccion"_s);
    CampoEn(ReportHeader, u"txtColonia"_s, QRect(1200, 2110, 5700, 200), u"Colonia"_s);
    CampoEn(ReportHeader, u"txtCP"_s, QRect(8100, 2110, 1500, 200), u"CP"_s);
    CampoEn(ReportHeader, u"txtCiudad"_s, QRect(1200, 2330, 3000, 200), u"Ciudad"_s);
    CampoEn(ReportHeader, u"txtEstado"_s, QRect(4300, 2330, 3000, 200), u"Estado"_s);
    CampoEn(ReportHeader, u"Field22"_s, QRect(7400, 2330, 4000, 200), u"delegacion"_s);
    CampoEn(ReportHeader, u"Field23"_s, QRect(1200, 2550, 3000, 200), u"PAIS"_s);

    PageHeader.Height = 300;
    PageHeader.Agregar<FiguraInforme>(u"Shape1"_s, QRect(0, 0, 11520, 280));
    // Entries give name, caption, left and width. The Detail fields below reuse each left and
    // width, so DESCRIPCION at 2300, 4650 wide, sits over Field15.
    const QList<std::tuple<QString, QString, int, int>> columnas = {
        {u"Label21"_s, u"CANT."_s, 0, 850},          {u"Label22"_s, u"CLAVE"_s, 900, 1350},
        {u"Label24"_s, u"DESCRIPCION"_s, 2300, 4650}, {u"Label25"_s, u"PRECIO UNIT."_s, 7000, 1250},
        {u"Label26"_s, u"IMPORTE"_s, 8300, 1250},     {u"Label27"_s, u"IMPUESTO"_s, 9600, 1050},
        {u"Label29"_s, u"UNID"_s, 10700, 820}};
    for (const auto &[nombre, texto, left, ancho] : columnas)
        Etiqueta(PageHeader, nombre, QRect(left, 40, ancho, 200), texto, true);

    // One band per line, always of the same height. The break before a
    // line that starts a page keeps every page at 24 lines: the later
    // pages, without the heading, would take more.
    Detail.Height = 360;
    // Starts disabled; DetailFormat turns it on before every LineasPorPagina-th line.
    Detail.Agregar<SaltoPagina>(u"SaltoLineas"_s, 0)->Enabled = false;
    CampoEn(Detail, u"Field27"_s, QRect(0, 60, 850, 240), u"cantidad"_s, {}, true);
    CampoEn(Detail, u"Field14"_s, QRect(900, 60, 1350, 240), u"ARTICULO"_s);
    CampoEn(Detail, u"Field15"_s, QRect(2300, 60, 4650, 240), u"DESCRIPCION"_s);
    CampoEn(Detail, u"txtPrecio"_s, QRect(7000, 60, 1250, 240), u"Precio"_s, u"#,##0.00"_s, true);
    CampoEn(Detail, u"Field25"_s, QRect(8300, 60, 1250, 240), u"importe"_s, u"#,##0.00"_s, true);
    CampoEn(Detail, u"FLDIMPUESTO"_s, QRect(9600, 60, 1050, 240), u"IMPUESTO"_s, {}, true);
    CampoEn(Detail, u"Field26"_s, QRect(10700, 60, 820, 240), u"UNIDAD"_s);
    // Runs before each line prints, and reads that line's values through Campo and CampoNumero.
    Detail.Format = [this] { DetailFormat(); };

    // Amount in words, seal and original string at the left, totals at the
    // right; the number of the page at the foot.
    PageFooter.Height = 3150;
    Etiqueta(PageFooter, u"Label28"_s, QRect(0, 60, 3000, 200), u"IMPORTE CON LETRA"_s, true);
    Etiqueta(PageFooter, u"lblLetra"_s, QRect(0, 260, 7400, 400), {});
    Etiqueta(PageFooter, u"Label30"_s, QRect(0, 700, 3000, 200), u"SELLO DIGITAL"_s, true);
    Sello(CampoEn(PageFooter, u"Field9"_s, QRect(0, 900, 7400, 500), u"SELLO"_s));
    Etiqueta(PageFooter, u"Label35"_s, QRect(0, 1450, 3000, 200), u"CADENA ORIGINAL"_s, true);
    // Written by each line: the string's first part only, when it is long.
    Sello(CampoEn(PageFooter, u"Field16"_s, QRect(0, 1650, 7400, 900)));
    const QList<std::tuple<QString, QString, QString, QString, QString, int>> totales = {
        {u"Label18"_s, u"Subtotal:"_s, u"Field18"_s, u"subtotal"_s, u"$#,##0.00"_s, 100},
        {u"Label40"_s, u"Descuento"_s, u"Field21"_s, u"descuento"_s, u"$ #,##0.00"_s, 280},
        {u"Label19"_s, u"IVA"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s, 460},
        {u"Label67"_s, u"RET. ISR"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s, 640},
        {u"Label68"_s, u"RETENCION"_s, u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s, 820},
        {u"Label69"_s, u"Otras Retenciones"_s, u"Field31"_s, u"RETENCION2"_s, u"$#,##0.00"_s, 1000},
        {u"Label70"_s, u"IEPS"_s, u"Field32"_s, u"IEPS"_s, u"$#,##0.00"_s, 1180},
        {u"Label20"_s, u"Total"_s, u"Field28"_s, u"total"_s, u"$#,##0.00"_s, 1440}};
    // Each total's caption sits at 7600 and its figure at 9800. The IVA caption is only 500 wide,
    // so 7600 + 500 ends at 8100, where the percentage field and its % sign follow on the same
    // row.
    for (const auto &[etiqueta, texto, campo, columna, patron, top] : totales) {
        Etiqueta(PageFooter, etiqueta, QRect(7600, top, etiqueta == u"Label19" ? 500 : 2100, 180), texto, true);
        CampoEn(PageFooter, campo, QRect(9800, top, 1700, 180), columna, patron, true);
    }
    CampoEn(PageFooter, u"txtIva"_s, QRect(8100, 460, 400, 180), u"porcentajeiva"_s, u"##0"_s, true);
    Etiqueta(PageFooter, u"Label5"_s, QRect(8520, 460, 200, 180), u"%"_s);
    CampoEn(PageFooter, u"Field33"_s, QRect(7600, 1700, 3920, 650), u"OBSERVACIONES"_s);
    Etiqueta(PageFooter, u"lblSubTotal"_s, QRect(7600, 2400, 1200, 180), u"SubTotal"_s);
    Etiqueta(PageFooter, u"lblIVA"_s, QRect(8850, 2400, 600, 180), u"IVA"_s);
    Etiqueta(PageFooter, u"LBLmoneda"_s, QRect(9500, 2400, 600, 180), u"USD"_s);
    Etiqueta(PageFooter, u"Label34"_s, QRect(0, 2650, 7400, 200),
             u"ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFD"_s, true);
    Etiqueta(PageFooter, u"Label23"_s, QRect(0, 2870, 7400, 200), u"EL PAGO SE HARA EN UNA SOLA EXHIBICION"_s);
    // Current page number; PageFooterFormat reads its text to find the last page.
    CampoEn(PageFooter, u"Field20"_s, QRect(10300, 2870, 550, 200), {}, {}, true)->SummaryType =
        CampoInforme::Resumen::NumeroPagina;
    Etiqueta(PageFooter, u"Label31"_s, QRect(10870, 2870, 100, 200), u"/"_s);
    CampoEn(PageFooter, u"Field24"_s, QRect(10990, 2870, 530, 200))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    PageFooter.Format = [this] { PageFooterFormat(); };

    // Addenda, the rest of a long original string, the promissory note and
    // the document's extra items.
    ReportFooter.Height = 4300;
    // Starts disabled. DetailFormat decides on each line whether the report footer starts a new
    // page, and ReportFooterFormat reads the result.
    ReportFooter.Agregar<SaltoPagina>(u"PageBreak1"_s, 0)->Enabled = false;
    CampoEn(ReportFooter, u"Field19"_s, QRect(0, 0, 11520, 200), u"ADDENDA"_s);
    // Holds what is left of the original string after the part Field16 shows.
    Sello(CampoEn(ReportFooter, u"Field34"_s, QRect(0, 220, 11520, 500)));
    SeccionInforme &r = ReportFooter;
    Etiqueta(r, u"Label44"_s, QRect(8000, 800, 1200, 200), u"BUENO POR"_s, true);
    Etiqueta(r, u"IMPPAGARE"_s, QRect(9200, 800, 2300, 200), {});
    Etiqueta(r, u"Label47"_s, QRect(0, 1050, 300, 200), u"EN"_s, true);
    Etiqueta(r, u"Label43"_s, QRect(300, 1050, 3200, 200), {});
    Etiqueta(r, u"Label48"_s, QRect(3550, 1050, 300, 200), u"A"_s, true);
    Etiqueta(r, u"FECHAPAGA"_s, QRect(3850, 1050, 1600, 200), {});
    Etiqueta(r, u"Label72"_s, QRect(5500, 1050, 400, 200), u"DE"_s, true);
    Etiqueta(r, u"ANIPAGA"_s, QRect(5900, 1050, 800, 200), {});
    Etiqueta(r, u"Label45"_s, QRect(0, 1300, 7700, 200),
             u"DEBO(EMOS) Y PAGARÉ(MOS) INCONDICIONALMENTE POR ESTE PAGARÉ A LA ORDEN DE"_s);
    Etiqueta(r, u"Label46"_s, QRect(7750, 1300, 3770, 200), {});
    Etiqueta(r, u"Label73"_s, QRect(0, 1550, 3200, 200), {});
    Etiqueta(r, u"Label42"_s, QRect(3250, 1550, 700, 200), u"EL DÍA"_s, true);
    Etiqueta(r, u"DIAPAGARE"_s, QRect(3950, 1550, 2500, 200), {});
    Etiqueta(r, u"Label62"_s, QRect(0, 1800, 1500, 200), u"LA CANTIDAD DE:"_s, true);
    Etiqueta(r, u"IMPAGARE"_s, QRect(1500, 1800, 2000, 200), {});
    // The words of the largest amounts take two lines: what follows them
    // moves down.
    Etiqueta(r, u"Label49"_s, QRect(3550, 1800, 7970, 200), {})->CanGrow = true;
    Etiqueta(r, u"Label50"_s, QRect(0, 2050, 11520, 200),
             u"VALOR RECIBIDO A MI (NUESTRA) ENTERA SATISFACCIÓN. ESTE PAGARÉ ES MERCANTIL Y ESTÁ REGIDO POR LA LEY"_s);
    Etiqueta(r, u"Label51"_s, QRect(0, 2250, 11520, 200),
             u"GENERAL DE TÍTULOS Y OPERACIONES DE CRÉDITO EN SU ARTÍCULO 173 PARTE FINAL Y DEMÁS ARTÍCULOS "
             u"CORRELATIVOS;"_s);
    Etiqueta(r, u"Label52"_s, QRect(0, 2450, 8000, 200),
             u"DE NO PAGARSE A SU VENCIMIENTO CAUSARÁ INTERESES MORATORIOS AL"_s);
    Etiqueta(r, u"LBLPORINT"_s, QRect(8050, 2450, 900, 200), {});
    Etiqueta(r, u"Label63"_s, QRect(9000, 2450, 800, 200), u"PLAZO:"_s, true);
    Etiqueta(r, u"LBLPPLAZO"_s, QRect(9800, 2450, 1720, 200), {});
    const QList<std::tuple<QString, QString, QString, int>> deudor = {
        {u"Label53"_s, u"NOMBRE:"_s, u"Label54"_s, 2750},
        {u"Label56"_s, u"DOMICILIO:"_s, u"Label57"_s, 2950},
        {u"Label58"_s, u"COLONIA:"_s, u"Label59"_s, 3150}};
    for (const auto &[etiqueta, texto, valor, top] : deudor) {
        Etiqueta(r, etiqueta, QRect(0, top, 1100, 200), texto, true);
        Etiqueta(r, valor, QRect(1100, top, 5000, 200), {});
    }
    Etiqueta(r, u"Label55"_s, QRect(6200, 2750, 2000, 200), {});
    r.Agregar<LineaInforme>(u"Line3"_s, 6300, 3300, 8700, 3300);
    Etiqueta(r, u"Label61"_s, QRect(6300, 3330, 2400, 200), u"ACEPTO (AMOS)"_s, true);
    r.Agregar<LineaInforme>(u"Line4"_s, 9000, 3300, 11400, 3300);
    Etiqueta(r, u"Label60"_s, QRect(9000, 3330, 2400, 200), u"F I R M A   A V A L"_s, true);
    Etiqueta(r, u"LBLGARANTIA"_s, QRect(0, 3600, 5700, 200), {});
    Etiqueta(r, u"LBLSERVICIO"_s, QRect(5800, 3600, 5720, 200), {});
    r.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 3850, 5700, 400))->SizeMode = ImagenInforme::Ajuste::Zoom;
    auto *promocion = r.Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(5800, 3850, 5720, 400));
    promocion->SizeMode = ImagenInforme::Ajuste::Zoom;
    // Made visible only when promo is 1, by either footer callback.
    promocion->Visible = false;
    ReportFooter.Format = [this] { ReportFooterFormat(); };
}

// The base start runs first, then the per-run state is reset. That covers paginas, the total's
// position flag, and the page header, which an earlier run's report footer may have hidden.
void ARFACTURA::ReportStart()
{
    InformeDocumento::ReportStart();
    paginas = 0;
    m_totalEnSuLugar = false;
    PageHeader.Visible = true;
}

// Acts only when opcion is 1. A failed esporto shows ErrorSalida's description and stops;
// otherwise Descargar runs.
void ARFACTURA::ReportEnd()
{
    if (opcion != 1)
        return;
    if (!esporto()) {
        // The user still sees the document and may export it elsewhere.
        Mensajes::Mostrar(ErrorSalida().descripcion(), Mensajes::Icono::Critico);
        return;
    }
    Descargar();
}

void ARFACTURA::DetailFormat()
{
    // Recomputed on every line from registros: with LineasPorPagina of 24, 23 lines give one page
    // and 48 give two.
    paginas = registros <= LineasPorPagina - 1 ? 1 : std::ceil(registros / LineasPorPagina);
    const int fila = FilaActual();
    C<SaltoPagina>(u"SaltoLineas"_s)->Enabled = fila > 0 && fila % LineasPorPagina == 0;

    const auto texto = [this](const QString &columna) { return Campo(columna).toString(); };
    auto *salto = C<SaltoPagina>(u"PageBreak1"_s);
    // First setting for the report footer's break: on when there is an addenda or mostrarimg is
    // nonzero. Later steps overrule it in order. An empty ADDENDA turns it off, and a mostrarimg
    // of 1 or a long original string turns it back on.
    salto->Enabled = !(texto(u"addenda"_s).isEmpty() && mostrarimg == 0);

    // A line that only carries a description prints no figures.
    const Decimal cantidad = CampoNumero(u"CANTIDAD"_s);
    if (CampoNumero(u"PRECIO"_s).EsCero() && cantidad.EsCero())
        for (const QString &c : {u"Field27"_s, u"txtPrecio"_s, u"FLDIMPUESTO"_s, u"Field25"_s})
            C<CampoInforme>(c)->Text.clear();
    // This second rule also blanks a line with no amount and no quantity, but keeps its price.
    if (CampoNumero(u"importe"_s).EsCero() && cantidad.EsCero())
        for (const QString &c : {u"Field27"_s, u"FLDIMPUESTO"_s, u"Field25"_s})
            C<CampoInforme>(c)->Text.clear();

    // Captions change only when the column has a value; a null keeps the layout's text, such as
    // Otras Retenciones or IEPS.
    for (const auto &[etiqueta, columna] :
         {std::pair{u"Label68"_s, u"DESCRIPRET1"_s}, std::pair{u"Label69"_s, u"DESCRIPRET2"_s},
          std::pair{u"Label40"_s, u"DESCRIPDESCUENTO"_s}, std::pair{u"lblLetra"_s, u"LETRA"_s},
          std::pair{u"Label70"_s, u"PORIEPS"_s}}) {
        const QVariant valor = Campo(columna);
        if (!valor.isNull())
            C<EtiquetaInforme>(etiqueta)->Caption = valor.toString();
    }

    // Without a second retention the total moves up: next to the IEPS when
    // there is one, in the retention's place when neither prints.
    const QString otras = texto(u"DESCRIPRET2"_s);
    // DESCRIPRET2 equal to Otras Retenciones with a zero RETENCION2 counts as no second retention,
    // as an empty description does. Any other description keeps the row.
    const bool sinOtras = (otras.isEmpty() || otras == u"Otras Retenciones") && CampoNumero(u"RETENCION2"_s).EsCero();
    const Decimal ieps = CampoNumero(u"IEPS"_s);
    // Kept for PageFooterFormat, which shows the whole totals block again on the last page and
    // must hide these four rows once more.
    m_totalEnSuLugar = sinOtras && ieps.EsCero();
    if (m_totalEnSuLugar) {
        C(u"Label20"_s)->Top = TotalSinRetencionNiIeps;
        C(u"Field28"_s)->Top = TotalSinRetencionNiIeps;
        for (const QString &c : {u"Label69"_s, u"Label70"_s, u"Field31"_s, u"Field32"_s})
            C(c)->Visible = false;
    }
    // A negative IEPS meets neither branch and leaves the total where it is. Neither branch puts
    // the tops back, so a position set by one line holds for the lines after it.
    if (sinOtras && ieps > Decimal()) {
        C(u"Label20"_s)->Top = TotalConIeps;
        C(u"Field28"_s)->Top = TotalConIeps;
    }

    if (texto(u"ADDENDA"_s).isEmpty()) {
        salto->Enabled = false;
        C(u"Field19"_s)->Visible = false;
    }
    // The amount in words goes to the promissory note only when ANIPAGA is visible and LETRA has a
    // value.
    if (C(u"ANIPAGA"_s)->Visible && !Campo(u"LETRA"_s).isNull())
        C<EtiquetaInforme>(u"Label49"_s)->Caption = texto(u"LETRA"_s);
    if (mostrarimg == 1)
        salto->Enabled = true;

    // A long original string goes on after the totals, on a page of its own.
    const QString cadena = texto(u"cadenaorig"_s);
    // The first LargoCadena characters print in the page footer and the rest in the report footer.
    // A string of LargoCadena + 10 characters sends its last 10 to Field34 and forces the break; a
    // shorter one leaves Field34 empty.
    C<CampoInforme>(u"Field16"_s)->Text = cadena.left(LargoCadena);
    C<CampoInforme>(u"Field34"_s)->Text = cadena.mid(LargoCadena);
    if (cadena.size() > LargoCadena)
        salto->Enabled = true;
}

void ARFACTURA::Totales(bool visibles)
{
    for (const QString &c : BloqueTotales())
        C(c)->Visible = visibles;
}

// Field20's text gives the page number, and only the page equal to paginas gets the totals,
// observations and seal caption. Earlier pages hide them. Pages past paginas also lose lblSubTotal
// and LBLmoneda, and show the promotion image when promo is 1.
void ARFACTURA::PageFooterFormat()
{
    const int pagina = C<CampoInforme>(u"Field20"_s)->Text.toInt();
    if (pagina == paginas) {
        Totales(true);
        // The seal's caption goes with its seal: an earlier page hid it.
        C(u"Label30"_s)->Visible = true;
        // Rows shown again where the total now prints would cover it.
        if (m_totalEnSuLugar)
            for (const QString &c : {u"Label69"_s, u"Label70"_s, u"Field31"_s, u"Field32"_s})
                C(c)->Visible = false;
        const QString rfc = C<CampoInforme>(u"txtRFC"_s)->Text;
        // For these two RFC values, when DESGLOCE is 0, the subtotal, discount and tax print as
        // 0.00 while the total keeps its figure.
        if ((rfc == u"XEXX010101000" || rfc == u"XAXX010101000") && DESGLOCE == 0)
            for (const QString &c : {u"Field18"_s, u"Field21"_s, u"Field17"_s})
                C<CampoInforme>(c)->Text = u"0.00"_s;
        C(u"Field33"_s)->Visible = true;
        return;
    }
    Totales(false);
    C(u"Field33"_s)->Visible = false;
    C(u"Label30"_s)->Visible = false;
    if (pagina > paginas) {
        if (promo == 1)
            C(u"ImgPromocion"_s)->Visible = true;
        C(u"lblSubTotal"_s)->Visible = false;
        C(u"LBLmoneda"_s)->Visible = false;
    }
}

// Once the footer is set to start a page of its own, the item column headings are hidden so they
// do not head that page. ReportStart shows them again for the next run.
void ARFACTURA::ReportFooterFormat()
{
    if (C<SaltoPagina>(u"PageBreak1"_s)->Enabled)
        PageHeader.Visible = false;
    if (promo == 1)
        C(u"ImgPromocion"_s)->Visible = true;
}

// The factory builds a new instance each time it is called.
void RegistrarARFACTURA()
{
    Reporte::RegistrarInforme(u"ARFACTURA"_s, [] { return std::make_shared<ARFACTURA>(); });
}
