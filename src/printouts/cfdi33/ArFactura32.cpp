/*
 * Builds the printed invoice layout in twips, in two variants chosen by the modelo flag. The plain
 * layout writes its own issuer, fiscal and receiver block. The model uses the shared header and
 * adds unit and product keys, a per-line tax subreport and a related-documents subreport. The
 * constructor only places controls and attaches Format callbacks, and every change that depends on
 * data happens when a section is formatted. DetailFormat recomputes the page estimate, rewrites
 * the retention captions and moves the TOTAL row through PosicionTotal; PageFooterFormat reveals
 * the totals on the estimated last page; ReportFooterFormat fills the related documents, the euro
 * formats and the QR image, and both footers end by zeroing the totals for the generic receiver.
 */
#include "ArFactura32.h"

#include "output/Reporte.h"
#include "printouts/cfdi40/ImagenesImpreso.h"
#include "printouts/cfdi40/PiezasImpreso.h"
#include "printouts/cfdi40/TotalesCfdi.h"

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

namespace Impreso32 {

// Decides from the second retention and the IEPS values only, and keeps the default when the
// second retention is null, not numeric or not zero. Example: retention 0, caption "Otras
// Retenciones" and IEPS 12.50 give top 1620 with the rows kept. The same with IEPS null or 0 gives
// 1270 and hides the rows. A non-numeric IEPS matches neither rule and returns 0.
Total PosicionTotal(const QVariant &descripRet2, const QVariant &retencion2, const QVariant &ieps)
{
    Total t;
    // A null amount compares with nothing: no rule moves the row.
    const std::optional<Decimal> retencion = NumeroDeValor(retencion2);
    if (retencion2.isNull() || !retencion || !retencion->EsCero())
        return t;
    const QString caption = descripRet2.toString();
    // A null caption converts to an empty text, so it counts as having no caption here; the 1620
    // rule checks for null on its own.
    const bool sinCaption = caption.isEmpty() || caption == u"Otras Retenciones";
    const std::optional<Decimal> conIeps = NumeroDeValor(ieps);
    if (sinCaption && (ieps.isNull() || (conIeps && conIeps->EsCero())))
        return {1270, true};
    if (!descripRet2.isNull() && sinCaption && conIeps && *conIeps > Decimal())
        t.top = 1620;
    return t;
}

} // namespace Impreso32

ArFactura32::ArFactura32() : ArFactura32(false) {}

ArFactura32::ArFactura32(bool modelo)
    : m_modelo(modelo), m_arImpuestos(std::make_unique<ArImpuestosPartida>()),
      m_arRelacionados(std::make_unique<ArSubDR>())
{
    Caption = u"Factura"_s;
    if (modelo) {
        // The model takes the shared header with its own title. Label79 is looked up after the
        // call, so its caption is replaced only once the header has placed it.
        Impreso33::Encabezado(*this, {u"FACTURA"_s, u"Label79"_s, u"Field52"_s, u"Label96"_s, u"Field53"_s});
        Control<EtiquetaInforme>(u"Label79"_s)->Caption = u"DATOS DEL GENERALES"_s;
        // The older layouts name the place of issue by its postal code.
        ReportHeader.Format = {};
    } else {
        // The plain layout builds its own header, 3700 twips high: the issuer, the fiscal data on
        // the right and the receiver box from 1900 down.
        ReportHeader.Height = 3700;
        Impreso33::Emisor32(ReportHeader, u"Label77"_s);
        const QList<std::tuple<QString, QString, QString, QString, int>> fiscales = {
            {u"Label7"_s, u"Fecha Emisión"_s, u"Field11"_s, u"FECHA"_s, 740},
            {u"Label74"_s, u"Certificación"_s, u"Field38"_s, u"FECHATIMBRADO"_s, 940},
            {u"Label76"_s, u"Folio"_s, u"Field3"_s, u"SERIE"_s, 1140},
            {u"Label14"_s, u"No. Certificado"_s, u"Field5"_s, u"certificado"_s, 1340},
            {u"Label75"_s, u"Serie Cert. SAT"_s, u"Field39"_s, u"certificadoSAT"_s, 1540}};
        // Each fiscal row puts its caption at x 8000 and its value at 9500, 200 twips below the
        // previous row, from 740 down to 1540.
        for (const auto &[etiqueta, texto, campo, columna, top] : fiscales) {
            Etiqueta(ReportHeader, etiqueta, QRect(8000, top, 1500, 190), texto, true);
            CampoEn(ReportHeader, campo, QRect(9500, top, 2000, 190), columna);
        }
        Control<CampoInforme>(u"Field11"_s)->OutputFormat = u"yyyy-mm-ddThh:mm:ss"_s;
        // Narrowing the series field to 600 makes it end at 10100, where Field40 starts, so the
        // series and the folio print side by side on the Folio row.
        Control(u"Field3"_s)->Width = 600;
        CampoEn(ReportHeader, u"Field40"_s, QRect(10100, 1140, 1400, 190), u"Folio"_s);
        Etiqueta(ReportHeader, u"Label13"_s, QRect(0, 1200, 1500, 190), u"AÑO Y NO. APROBACION"_s)->Visible =
            false;
        CampoEn(ReportHeader, u"Field4"_s, QRect(1500, 1200, 1500, 190), u"aniono"_s)->Visible = false;
        ReportHeader.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 1900, 11520, 1700));
        const QList<std::tuple<QString, QString, QString, QString, int, int, int>> receptor = {
            {u"Label36"_s, u"NOMBRE    :"_s, u"txtNombre"_s, u"Nombre"_s, 100, 1980, 10000},
            {u"Label37"_s, u"DIRECCION:"_s, u"txtDireccion"_s, u"Direccion"_s, 100, 2200, 10000},
            {u"Label71"_s, u"COLONIA   :"_s, u"txtColonia"_s, u"Colonia"_s, 100, 2420, 4500},
            {u"lblCP"_s, u"C.P.:"_s, u"txtCP"_s, u"CP"_s, 6000, 2420, 1500},
            {u"Label38"_s, u"CIUDAD      :"_s, u"txtCiudad"_s, u"Ciudad"_s, 100, 2640, 3000},
            {u"lblRFC"_s, u"RFC    :"_s, u"txtRFC"_s, u"RFC"_s, 100, 2860, 3000},
            {u"Label41"_s, u"PAIS:"_s, u"Field23"_s, u"PAIS"_s, 4500, 2860, 2000},
            {u"Label79"_s, u"CORREO   :"_s, u"Field42"_s, u"REMITENTE"_s, 100, 3080, 6000}};
        for (const auto &[etiqueta, texto, campo, columna, left, top, ancho] : receptor) {
            Etiqueta(ReportHeader, etiqueta, QRect(left, top, 1300, 200), texto, true);
            // Rows in the first column (left 100) put the value 1300 twips after the caption, and
            // rows further right use 600. So the C.P. value, whose caption is at 6000, starts at
            // 6600.
            CampoEn(ReportHeader, campo, QRect(left + (left == 100 ? 1300 : 600), top, ancho, 200), columna);
        }
        CampoEn(ReportHeader, u"txtEstado"_s, QRect(4500, 2640, 3000, 200), u"Estado"_s);
        CampoEn(ReportHeader, u"Field22"_s, QRect(7600, 2640, 3800, 200), u"delegacion"_s);
        // The receiver's mail row is built in this layout but hidden.
        Control(u"Label79"_s)->Visible = false;
        Control(u"Field42"_s)->Visible = false;
    }

    // The line's captions and band.
    PageHeader.Height = 300;
    // Each caption tuple gives the name, text, left edge and width. The detail and amount fields
    // below reuse these by index so that each value lines up under its caption, which is why both
    // lists must keep their order.
    const QList<std::tuple<QString, QString, int, int>> columnas =
        modelo
            ? QList<std::tuple<QString, QString, int, int>>{{u"Label8"_s, u"CANTIDAD"_s, 0, 800},
                                                            {u"Label66"_s, u"UNIDAD"_s, 850, 800},
                                                            {u"Label9"_s, u"CLAVE"_s, 1700, 1000},
                                                            {u"Label10"_s, u"DESCRIPCION"_s, 2750, 2800},
                                                            {u"lblClaveUnidad"_s, u"CLAVE UNIDAD"_s, 5600,
                                                             1100},
                                                            {u"Label80"_s, u"CLAVE PROD SERV"_s, 6750, 1300},
                                                            {u"Label11"_s, u"PRECIO UNIT."_s, 8100, 1100},
                                                            {u"Label65"_s, u"DESCUENTO"_s, 9250, 1000},
                                                            {u"Label12"_s, u"IMPORTE"_s, 10300, 1200}}
            : QList<std::tuple<QString, QString, int, int>>{{u"Label8"_s, u"CANTIDAD"_s, 0, 900},
                                                            {u"Label66"_s, u"UNIDAD DE MEDIDA"_s, 950, 1400},
                                                            {u"Label9"_s, u"CLAVE"_s, 2400, 1100},
                                                            {u"Label10"_s, u"DESCRIPCION"_s, 3550, 3600},
                                                            {u"Label11"_s, u"PRECIO UNIT."_s, 7200, 1400},
                                                            {u"Label65"_s, u"IMPUESTO"_s, 8650, 1300},
                                                            {u"Label12"_s, u"IMPORTE"_s, 10000, 1500}};
    for (const auto &[nombre, texto, left, ancho] : columnas)
        Etiqueta(PageHeader, nombre, QRect(left, 40, ancho, 200), texto, true);
    Detail.Height = modelo ? 220 : 200;
    // Indices 0 to 3 are the quantity, unit, key and description columns in both lists. Only the
    // description may grow onto more lines.
    for (const auto &[nombre, columna, indice] :
         {std::tuple{u"Field27"_s, u"cantidad"_s, 0}, std::tuple{u"Field26"_s, u"UNIDAD"_s, 1},
          std::tuple{u"Field14"_s, u"ARTICULO"_s, 2}, std::tuple{u"Field15"_s, u"DESCRIPCION"_s, 3}}) {
        const auto &[c, texto, left, ancho] = columnas.at(indice);
        Q_UNUSED(c)
        Q_UNUSED(texto)
        CampoEn(Detail, nombre, QRect(left, 0, ancho, 190), columna)->CanGrow = nombre == u"Field15";
    }
    // The price, tax and amount fields take the column at index precio and the two after it: 6, 7
    // and 8 in the model, 4, 5 and 6 otherwise.
    const int precio = modelo ? 6 : 4;
    const QList<std::tuple<QString, QString, QString, int>> importes = {
        {u"txtPrecio"_s, u"Precio"_s, u"#,##0.00##"_s, precio},
        {u"FLDIMPUESTO"_s, u"IMPUESTO"_s, {}, precio + 1},
        {u"Field25"_s, u"importe"_s, u"#,##0.00"_s, precio + 2}};
    for (const auto &[nombre, columna, patron, indice] : importes) {
        const auto &[c, texto, left, ancho] = columnas.at(indice);
        Q_UNUSED(c)
        Q_UNUSED(texto)
        Derecha(CampoEn(Detail, nombre, QRect(left, 0, ancho, 190), columna, patron));
    }
    if (modelo) {
        CampoEn(Detail, u"Field42"_s, QRect(5600, 0, 1100, 190), u"CLAVEUNIDAD"_s);
        CampoEn(Detail, u"Field43"_s, QRect(6750, 0, 1300, 190), u"CLAVEPRODSERV"_s);
        // The tax subreport hangs below the line's text from the description column with zero
        // height; DetailFormat attaches its rows for each line.
        Detail.Agregar<SubInforme>(u"SubReport1"_s, QRect(2750, 205, 8770, 0));
        Detail.Agregar<LineaInforme>(u"Line13"_s, 0, 210, 11520, 210)->LineColor = QColor(160, 160, 160);
    }
    Detail.Format = [this] { DetailFormat(); };

    Impreso33::PiePagina(PageFooter);
    PageFooter.Format = [this] { PageFooterFormat(); };

    // Totals, voucher data, stamp; then, past the break, the addenda and the
    // driver's items.
    SeccionInforme &r = ReportFooter;
    r.Height = 4700;
    int arriba = 0;
    if (modelo) {
        r.Agregar<SubInforme>(u"SubReport2"_s, QRect(0, 0, 11520, 0));
        // The model's related-documents subreport sits at the top of the footer, so the rule below
        // it moves down 10 twips.
        arriba = 10;
    }
    r.Agregar<LineaInforme>(u"Line5"_s, 0, arriba + 20, 11520, arriba + 20);
    Etiqueta(r, u"Label28"_s, QRect(90, 80, 7000, 200), u" IMPORTE CON LETRA"_s, true);
    // The words of the largest totals take two lines: what follows them
    // moves down.
    Etiqueta(r, u"lblLetra"_s, QRect(135, 290, 7000, 300), u"Cantidad con Letra"_s)->CanGrow = true;
    const QList<std::tuple<QString, QString, QString, QString, int>> voucher = {
        {u"lblComprobante"_s, u"Comprobante"_s, u"Field37"_s, u"TipoComprobante"_s, 150},
        {u"lblMoneda"_s, u"Moneda"_s, u"Field36"_s, u"MONEDA"_s, 2400},
        {u"lblTipoCambio"_s, u"Tipo Cambio"_s, u"Field35"_s, u"TipoCambio"_s, 4900}};
    for (const auto &[etiqueta, texto, campo, columna, left] : voucher) {
        Etiqueta(r, etiqueta, QRect(left, 650, 1100, 190), texto, true);
        CampoEn(r, campo, QRect(left + 1100, 650, 1300, 190), columna);
    }
    Etiqueta(r, u"lblMetodoPago"_s, QRect(150, 860, 1400, 190), u"Método de pago:"_s, true);
    CampoEn(r, u"txtMetodoPago"_s, QRect(1550, 860, 5600, 190), u"MetodoPago"_s);
    Etiqueta(r, u"Label78"_s, QRect(150, 1060, 1000, 190), u"Num. Cta."_s, true);
    CampoEn(r, u"Field41"_s, QRect(1150, 1060, 6000, 190), u"NumCtaPag"_s);
    CampoEn(r, u"Field33"_s, QRect(150, 1260, 7000, 400), u"OBSERVACIONES"_s)->CanGrow = true;
    Etiqueta(r, u"Label23"_s, QRect(150, 1680, 3000, 190), u"Pago en una sola exhibición"_s);
    QList<std::tuple<QString, QString, QString, QString, QString>> totales = {
        {u"Label18"_s, u"SUBTOTAL:"_s, u"Field18"_s, u"subtotal"_s, u"$#,##0.00"_s},
        {u"Label40"_s, u"DESCUENTO:"_s, u"Field21"_s, u"descuento"_s, u"$ #,##0.00"_s}};
    if (modelo)
        totales << std::tuple{u"Label81"_s, u"TOTAL IMPUESTOS TRASLADADOS:"_s,
                              u"txtTotalImpuestosTrasladados"_s, u"TotalImpuestosTrasladados"_s,
                              u"$#,##0.00"_s}
                << std::tuple{u"Label82"_s, u"TOTAL IMPUESTOS RETENIDOS"_s, u"txtTotalImpuestosRetenidos"_s,
                              u"TotalImpuestosRetenidos"_s, u"$#,##0.00"_s};
    const QList<std::tuple<QString, QString, QString, QString, QString>> porTasa = {
        {u"Label19"_s, u"IVA"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s},
        {u"Label67"_s, u"RET. ISR:"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s},
        {u"Label68"_s, QString(), u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s},
        {u"Label69"_s, QString(), u"Field31"_s, u"RETENCION2"_s, u"$#,##0.00"_s},
        {u"Label70"_s, u"IEPS:"_s, u"Field32"_s, u"IEPS"_s, u"$#,##0.00"_s}};
    // The model keeps the per-rate rows beyond the printed area.
    const int leftTasa = modelo ? 12300 : 7600;
    // Totals rows stack every 210 twips from 80, and the per-rate rows continue from where they
    // end. With two totals, IVA lands at 500 and IEPS at 1340; with the model's four, IVA lands at
    // 920.
    int top = 80;
    for (const auto &[etiqueta, texto, campo, columna, patron] : totales) {
        Etiqueta(r, etiqueta, QRect(7600, top, 2300, 190), texto, true);
        Derecha(CampoEn(r, campo, QRect(9950, top, 1550, 190), columna, patron));
        top += 210;
    }
    for (const auto &[etiqueta, texto, campo, columna, patron] : porTasa) {
        Etiqueta(r, etiqueta, QRect(leftTasa, top, 2300, 190), texto, true);
        Derecha(CampoEn(r, campo, QRect(leftTasa + 2350, top, 1550, 190), columna, patron));
        top += 210;
    }
    // The rate field and its "%:" share the IVA row, whose top comes from the same 80 + 210 ×
    // count rule the loops use. The field's text starts as "15".
    CampoEn(r, u"txtIva"_s, QRect(leftTasa + 500, 80 + 210 * int(totales.size()), 400, 190),
            u"porcentajeiva"_s, u"##0"_s)
        ->Text = u"15"_s;
    Etiqueta(r, u"Label5"_s, QRect(leftTasa + 950, 80 + 210 * int(totales.size()), 300, 190), u"%:"_s);
    // TOTAL stays at 1970 unless DetailFormat moves it with PosicionTotal.
    Etiqueta(r, u"Label20"_s, QRect(7600, 1970, 2300, 190), u"TOTAL:"_s, true);
    Derecha(CampoEn(r, u"Field28"_s, QRect(9950, 1970, 1550, 190), u"total"_s, u"$#,##0.00"_s))
        ->Font.setBold(true);
    // The QR image fills 1800 twips on the left, beside the seal texts that start at x 2000.
    auto *qr = r.Agregar<ImagenInforme>(u"imgCBB"_s, QRect(90, 2250, 1800, 1800));
    qr->SizeMode = ImagenInforme::Ajuste::Estirar;
    const QList<std::tuple<QString, QString, QString, QString, int>> sellos = {
        {u"Label30"_s, u"SELLO DIGITAL DEL EMISOR"_s, u"Field9"_s, u"SELLO"_s, 2250},
        {u"LabelSelloSat"_s, u"SELLO DIGITAL DEL SAT"_s, u"FieldSelloSat"_s, u"SELLOSAT"_s, 2850},
        {u"Label35"_s, u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, u"Field16"_s, u"CADENATIMBRE"_s,
         3450}};
    // Each seal takes 600 twips: a caption line, then a 400-twip field in small type that wraps
    // anywhere, so long unbroken texts still fit the width.
    for (const auto &[etiqueta, texto, campo, columna, y] : sellos) {
        Etiqueta(r, etiqueta, QRect(2000, y, 9500, 180), texto, true);
        auto *c = CampoEn(r, campo, QRect(2000, y + 180, 9500, 400), columna);
        c->Font.setPointSizeF(5.5);
        c->WrapAnywhere = true;
    }
    // Everything after the break at 4650 goes onto a new page: the promissory note at 4700, then
    // the guarantee, coupon, service and promotion pieces.
    r.Agregar<SaltoPagina>(u"PageBreak1"_s, 4650);
    Pagare(r, 4700);
    Etiqueta(r, u"LBLGARANTIA"_s, QRect(0, 7750, 11520, 300), {})->CanGrow = true;
    r.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 8100, 11520, 1400))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    Etiqueta(r, u"LBLSERVICIO"_s, QRect(0, 9550, 11520, 300), {})->CanGrow = true;
    r.Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 9900, 11520, 1400))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    r.Format = [this] { ReportFooterFormat(); };
}

void ArFactura32::DetailFormat()
{
    // The page estimate comes from the record count and is recomputed on every line.
    // PageFooterFormat compares it with the footer's page number.
    paginas = Impreso33::PaginasEstimadas(registros);
    RotulosDeLinea(*this);
    // The tax column is blank where the quantity and price are.
    const Decimal cantidad = CampoNumero(u"CANTIDAD"_s);
    // A zero quantity together with a zero price or a zero amount clears the tax text; a zero
    // quantity alone keeps it.
    if (cantidad.EsCero() && (CampoNumero(u"PRECIO"_s).EsCero() || CampoNumero(u"importe"_s).EsCero()))
        Control<CampoInforme>(u"FLDIMPUESTO"_s)->Text.clear();
    // The captions of the first retention, the second retention and the IEPS come from the row
    // when present. A null value keeps the built caption, which is empty for the retentions and
    // "IEPS:" for the IEPS.
    for (const auto &[etiqueta, columna] :
         {std::pair{u"Label68"_s, u"DESCRIPRET1"_s}, std::pair{u"Label69"_s, u"DESCRIPRET2"_s},
          std::pair{u"Label70"_s, u"PORIEPS"_s}}) {
        const QVariant valor = Campo(columna);
        if (!valor.isNull())
            Control<EtiquetaInforme>(etiqueta)->Caption = valor.toString();
    }
    const Impreso32::Total total =
        Impreso32::PosicionTotal(Campo(u"DESCRIPRET2"_s), Campo(u"RETENCION2"_s), Campo(u"IEPS"_s));
    // A top of 0 leaves the TOTAL row where it was built.
    if (total.top > 0)
        for (const QString &nombre : {u"Label20"_s, u"Field28"_s})
            Control(nombre)->Top = total.top;
    if (total.ocultarRetencionIeps)
        for (const QString &nombre : {u"Label69"_s, u"Field31"_s, u"Label70"_s, u"Field32"_s})
            Control(nombre)->Visible = false;

    if (!m_modelo)
        return;
    auto *lugar = Control<SubInforme>(u"SubReport1"_s);
    // The subreport is detached first, so a line with no tax rows does not print the previous
    // line's taxes.
    lugar->Report = nullptr;
    // The tax rows are those of IMPUESTOS whose CONTROL equals the line's control, sorted by
    // PARTIDA. The one subreport object is reused, and its data source is replaced on each line.
    FilasInforme impuestos = Filtrar(u"IMPUESTOS"_s, u"CONTROL"_s, Campo(u"control"_s));
    OrdenarPor(impuestos, u"PARTIDA"_s);
    if (!impuestos.filas.isEmpty()) {
        m_arImpuestos->DataSource = std::make_shared<OrigenFilas>(std::move(impuestos));
        lugar->Report = m_arImpuestos.get();
    }
}

void ArFactura32::CerosSinDesglose()
{
    const QString rfc = Control<CampoInforme>(u"txtRFC"_s)->Text;
    // Only the generic receivers' RFCs with DESGLOCE 0 show the subtotal, discount and IVA as
    // 0.00; any other RFC or a nonzero DESGLOCE keeps the amounts.
    if ((rfc != u"XAXX010101000" && rfc != u"XEXX010101000") || DESGLOCE != 0)
        return;
    for (const QString &nombre : {u"Field18"_s, u"Field21"_s, u"Field17"_s})
        Control<CampoInforme>(nombre)->Text = u"0.00"_s;
}

void ArFactura32::PageFooterFormat()
{
    // The issuer's seal caption is never hidden: an early page's footer
    // once hid it for good.
    if (Control<CampoInforme>(u"Field20"_s)->Text.toInt() != paginas)
        return;
    // This is reached only when the footer's page number equals the estimate. On that page the
    // amount in words, the legend, the seals and the totals are made visible.
    for (const QString &nombre : {u"Label28"_s, u"lblLetra"_s, u"Label23"_s, u"Field9"_s, u"Label35"_s,
                                  u"Field16"_s, u"Label18"_s, u"Label40"_s, u"Label19"_s, u"Label20"_s,
                                  u"txtIva"_s, u"Label5"_s, u"Field18"_s, u"Field21"_s, u"Field17"_s})
        Control(nombre)->Visible = true;
    CerosSinDesglose();
}

void ArFactura32::ReportFooterFormat()
{
    // An enabled page break sends the addenda to a new page, and hiding the page header keeps the
    // line captions off that page.
    if (Control<SaltoPagina>(u"PageBreak1"_s)->Enabled)
        PageHeader.Visible = false;
    if (m_modelo) {
        auto *lugar = Control<SubInforme>(u"SubReport2"_s);
        lugar->Report = nullptr;
        // The related documents come from the COMP_RELACIONADOS rows; with none, the subreport
        // stays detached.
        const FilasInforme *relacionados = Filas().Buscar(u"COMP_RELACIONADOS"_s);
        if (relacionados && !relacionados->filas.isEmpty()) {
            m_arRelacionados->DataSource = std::make_shared<OrigenFilas>(*relacionados);
            lugar->Report = m_arRelacionados.get();
        }
    }
    // For euro invoices, each amount is rewritten from its own data field with the euro pattern.
    if (MonedaEuro(u"FACTURAS"_s))
        for (const QString &nombre : {u"Field18"_s, u"Field21"_s, u"Field17"_s, u"Field29"_s, u"Field30"_s,
                                      u"Field31"_s, u"Field32"_s, u"Field28"_s}) {
            auto *campo = Control<CampoInforme>(nombre);
            TotalesCfdi::Reformatear(campo, Campo(campo->DataField), u"€###,###,##0.00"_s);
        }
    auto *imagen = Control<ImagenInforme>(u"imgCBB"_s);
    // The QR image is built from the PAC image field, the series, folio, table and UUID, at the
    // control's width.
    imagen->Picture = ImagenesImpreso::ImagenCBB(Campo(u"IMGCBBPAC"_s), sSerie, lFolio, u"FACTURAS"_s,
                                                 Campo(u"UUID"_s).toString(), imagen->Width);
    // The generic receiver's zeros belong to the totals themselves.
    CerosSinDesglose();
}
