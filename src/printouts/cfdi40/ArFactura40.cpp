/*
 * Builds the printed invoice or credit note layout in its constructor and fills it through one
 * Format handler per section as the report runs. ReportStart resets the state of each run: the
 * line count, the last complement, the catalog cache, the page estimate and the zero flag.
 * DetailFormat counts lines and estimates the pages at 16 lines each. PageFooterFormat compares
 * that estimate with the printed page number to reveal the totals' captions and, for a generic RFC
 * without breakdown, sets m_ceros. The footer handlers that run after it then write 0.00 into the
 * tax fields. Catalog texts are cached per table and key for the run, and any failed read cancels
 * the report.
 */
#include "ArFactura40.h"

#include "PiezasImpreso.h"
#include "TotalesCfdi.h"

#include "core/base/Formato.h"
#include "core/db/Consulta.h"
#include "output/Reporte.h"
#include "satcatalogs/Mod_Consulta_Catalogos_V40_PDF.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using namespace PiezasImpreso;

namespace {

// Generico is true only for an exact match with one of these two values: surrounding spaces or
// lower case make it false.
const QString RfcNacional = u"XAXX010101000"_s;
const QString RfcExtranjero = u"XEXX010101000"_s;

bool Generico(const QString &rfc)
{
    return rfc == RfcNacional || rfc == RfcExtranjero;
}

} // namespace

ArFactura40::ArFactura40()
{
    Caption = u"Factura"_s;

    // Report header: issuer, title and fiscal identifiers, receiver, and
    // the global-invoice block below the normal height.
    ReportHeader.Height = 5625;
    auto *logo = ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 2300, 1300));
    logo->SizeMode = ImagenInforme::Ajuste::Zoom;
    Etiqueta(ReportHeader, u"Label15"_s, QRect(2400, 0, 5500, 260), u"EMPRESA"_s, true)
        ->Font.setPointSize(10);
    Etiqueta(ReportHeader, u"Label39"_s, QRect(2400, 280, 5500, 200), u"CONTRIBUYENTE"_s);
    Etiqueta(ReportHeader, u"Label16"_s, QRect(2400, 490, 5500, 200), u"DIRECCION"_s);
    Etiqueta(ReportHeader, u"Label17"_s, QRect(2400, 700, 5500, 200), u"CIUDAD"_s);
    Etiqueta(ReportHeader, u"Label33"_s, QRect(2400, 910, 5500, 200), u"RFC"_s);
    auto *titulo =
        Derecha(Etiqueta(ReportHeader, u"lblFactura"_s, QRect(8000, 0, 3500, 300), u"FACTURA"_s, true));
    titulo->Font.setPointSize(12);
    const QList<std::tuple<QString, QString, QString, QString, int>> fiscales = {
        {u"lblColonia"_s, u"FOLIO FISCAL"_s, u"txtFolio"_s, u"UUID"_s, 320},
        {u"lblFechaEmision"_s, u"FECHA EMISION"_s, u"Field11"_s, u"FECHA"_s, 720},
        {u"Label74"_s, u"CERTIFICACION"_s, u"Field38"_s, u"FECHATIMBRADO"_s, 920},
        {u"Label76"_s, u"SERIE - FOLIO"_s, u"Field3"_s, u"SERIE"_s, 1120},
        {u"lblNoCertificado"_s, u"NO. CERTIFICADO"_s, u"Field5"_s, u"certificado"_s, 1320},
        {u"Label75"_s, u"SERIE CERT. SAT"_s, u"Field39"_s, u"certificadoSAT"_s, 1520}};
    for (const auto &[etiqueta, texto, campo, columna, top] : fiscales) {
        // Only the folio fiscal gets a right-aligned caption with its value on a row of its own,
        // 200 lower, starting at 7400 and 4100 wide. The other identifiers sit beside their
        // captions, which start at 8000.
        if (etiqueta == u"lblColonia") {
            Derecha(Etiqueta(ReportHeader, etiqueta, QRect(8000, top, 3500, 190), texto, true));
            Derecha(CampoEn(ReportHeader, campo, QRect(7400, top + 200, 4100, 190), columna));
            continue;
        }
        Etiqueta(ReportHeader, etiqueta, QRect(8000, top, 1550, 190), texto, true);
        CampoEn(ReportHeader, campo, QRect(9550, top, 1950, 190), columna);
    }
    // Field11 is bound to FECHA; this output format prints the date and the time joined by a T.
    C<CampoInforme>(u"Field11"_s)->OutputFormat = u"yyyy-mm-ddThh:mm:ss"_s;
    // Field3 narrows to 600 so the series and Field40's folio, which starts at 10150, share the
    // SERIE - FOLIO row.
    C<CampoInforme>(u"Field3"_s)->Width = 600;
    CampoEn(ReportHeader, u"Field40"_s, QRect(10150, 1120, 1350, 190), u"Folio"_s);
    Etiqueta(ReportHeader, u"Label13"_s, QRect(8000, 1720, 1550, 190), u"AÑO Y NO. APROBACION"_s)->Visible =
        false;
    CampoEn(ReportHeader, u"Field4"_s, QRect(9550, 1720, 1950, 190), u"aniono"_s)->Visible = false;

    Etiqueta(ReportHeader, u"Label77"_s, QRect(0, 1400, 1400, 190), u"Regimen fiscal:"_s, true);
    CampoEn(ReportHeader, u"txtRegimen"_s, QRect(1400, 1400, 6500, 190), u"Regimen"_s);
    Etiqueta(ReportHeader, u"lblExpedidoen"_s, QRect(0, 1600, 1700, 190), u"Lugar de Expedicion:"_s, true);
    CampoEn(ReportHeader, u"txtExpedidoEn"_s, QRect(1700, 1600, 6200, 190), u"LugarExpedicion"_s);
    Etiqueta(ReportHeader, u"lblFacAtrAdquierente"_s, QRect(0, 1800, 1700, 190), u"FacAtrAdquirente:"_s,
             true);
    // This field has no bound column; ReportHeaderFormat writes it from VARSIS and hides it when
    // the value is empty.
    CampoEn(ReportHeader, u"txtFacAtrAdquierente"_s, QRect(1700, 1800, 3000, 190));
    Etiqueta(ReportHeader, u"Label97"_s, QRect(4800, 1800, 900, 190), u"Sucursal:"_s, true)->Visible = false;
    CampoEn(ReportHeader, u"Field55"_s, QRect(5700, 1800, 2200, 190))->Visible = false;

    auto *banda =
        Etiqueta(ReportHeader, u"Label79"_s, QRect(0, 2100, 11520, 220), u"DATOS GENERALES"_s, true);
    banda->BackColor = QColor(220, 220, 220);
    banda->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportHeader.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 2100, 11520, 2600));
    const QList<std::tuple<QString, QString, int, int>> receptor = {
        {u"Label36"_s, u"NOMBRE    :"_s, 100, 2380},
        {u"Label37"_s, u"DIRECCION:"_s, 100, 2600},
        {u"Label71"_s, u"COLONIA :"_s, 100, 2820},
        {u"lblCP"_s, u"C.P.:"_s, 6000, 2820},
        {u"Label38"_s, u"CIUDAD      :"_s, 100, 3040},
        {u"lblRFC"_s, u"RFC    :"_s, 100, 3260},
        {u"Label41"_s, u"PAIS:"_s, 4500, 3260},
        {u"lblRegimenFiscalReceptor"_s, u"REG. FISC. REC.:"_s, 100, 3480},
        {u"Label96"_s, u"USO CFDI :"_s, 100, 3700},
        {u"Label95"_s, u"RESIDENCIA FISCAL :"_s, 100, 3920}};
    // The two long captions take a wider place, their values further right.
    const auto ancho = [](const QString &nombre) {
        return nombre == u"Label95" || nombre == u"lblRegimenFiscalReceptor" ? 1700 : 1300;
    };
    for (const auto &[nombre, texto, left, top] : receptor)
        Etiqueta(ReportHeader, nombre, QRect(left, top, ancho(nombre), 200), texto, true);
    CampoEn(ReportHeader, u"txtNombre"_s, QRect(1400, 2380, 10000, 200), u"Nombre"_s);
    CampoEn(ReportHeader, u"txtDireccion"_s, QRect(1400, 2600, 10000, 200), u"Direccion"_s);
    CampoEn(ReportHeader, u"txtColonia"_s, QRect(1400, 2820, 4500, 200), u"Colonia"_s);
    C<EtiquetaInforme>(u"lblCP"_s)->Width = 600;
    CampoEn(ReportHeader, u"txtCP"_s, QRect(6600, 2820, 1500, 200), u"CP"_s);
    CampoEn(ReportHeader, u"txtCiudad"_s, QRect(1400, 3040, 3000, 200), u"Ciudad"_s);
    CampoEn(ReportHeader, u"txtEstado"_s, QRect(4500, 3040, 3000, 200), u"Estado"_s);
    CampoEn(ReportHeader, u"Field22"_s, QRect(7600, 3040, 3800, 200), u"delegacion"_s);
    CampoEn(ReportHeader, u"txtRFC"_s, QRect(1400, 3260, 3000, 200), u"RFC"_s);
    C<EtiquetaInforme>(u"Label41"_s)->Width = 700;
    CampoEn(ReportHeader, u"Field23"_s, QRect(5200, 3260, 2000, 200), u"PAIS"_s);
    CampoEn(ReportHeader, u"txtRegimenFiscalReceptor"_s, QRect(1800, 3480, 9600, 200),
            u"REGIMENFISCALRECEPTOR"_s);
    CampoEn(ReportHeader, u"txtUsoCFDI"_s, QRect(1400, 3700, 10000, 200), u"USOCFDI"_s);
    CampoEn(ReportHeader, u"txtResidenciaFiscal"_s, QRect(1800, 3920, 9600, 200), u"RESIDENCIAFISCAL"_s);
    ReportHeader.Agregar<LineaInforme>(u"Line12"_s, 0, 4800, 11520, 4800);
    Etiqueta(ReportHeader, u"lblInformacionGlobal"_s, QRect(0, 4900, 3000, 200), u"Información Global"_s,
             true);
    Etiqueta(ReportHeader, u"Label101"_s, QRect(0, 5150, 1300, 200), u"PERIOCIDAD"_s, true);
    CampoEn(ReportHeader, u"txtPeriodicidad"_s, QRect(1300, 5150, 2500, 200));
    Etiqueta(ReportHeader, u"Label102"_s, QRect(3900, 5150, 800, 200), u"MESES"_s, true);
    CampoEn(ReportHeader, u"txtMeses"_s, QRect(4700, 5150, 2500, 200), u"Meses"_s);
    Etiqueta(ReportHeader, u"Label103"_s, QRect(7300, 5150, 600, 200), u"AÑO"_s, true);
    CampoEn(ReportHeader, u"txtAnio"_s, QRect(7900, 5150, 1200, 200), u"Periodicidad"_s);
    ReportHeader.Format = [this] { ReportHeaderFormat(); };

    Columnas(PageHeader, u"lblDescuentoArt"_s);

    // Eight groups without a column: each header once before the first
    // line, each footer once after the last, innermost first.
    for (const auto &[cabecera, pie] :
         {std::pair{u"GroupHeader3"_s, u"GroupFooter3"_s}, std::pair{u"GroupHeader8"_s, u"GroupFooter8"_s},
          std::pair{u"GroupHeader7"_s, u"GroupFooter7"_s}, std::pair{u"GroupHeader6"_s, u"GroupFooter6"_s},
          std::pair{u"GroupHeader5"_s, u"GroupFooter5"_s}, std::pair{u"GroupHeader4"_s, u"GroupFooter4"_s},
          std::pair{u"GroupHeader2"_s, u"GroupFooter2"_s}, std::pair{u"GroupHeader1"_s, u"GroupFooter1"_s}})
        AgregarGrupo(cabecera, pie);
    // These four footers are kept as members because their Format handlers change their height or
    // contents. The other footers are looked up by name only while they are built.
    m_gf1 = Seccion(u"GroupFooter1"_s);
    m_gf2 = Seccion(u"GroupFooter2"_s);
    m_gf3 = Seccion(u"GroupFooter3"_s);
    m_gf8 = Seccion(u"GroupFooter8"_s);

    // One band per line.
    Detail.Height = 600;
    FilaLinea(Detail);
    Etiqueta(Detail, u"Label99"_s, QRect(950, 205, 1400, 180), u"CLAVE UNIDAD"_s, true);
    CampoEn(Detail, u"txtClaveUnidad"_s, QRect(2400, 205, 3050, 180), u"CLAVEUNIDAD"_s);
    Etiqueta(Detail, u"Label100"_s, QRect(5500, 205, 1750, 180), u"CLAVE PROD SERV"_s, true);
    CampoEn(Detail, u"txtClaveProdServ"_s, QRect(7300, 205, 4200, 180), u"CLAVEPRODSERV"_s);
    Etiqueta(Detail, u"lblObjetoImp"_s, QRect(950, 395, 1000, 180), u"Objeto Imp:"_s, true);
    CampoEn(Detail, u"txtObjetoImp"_s, QRect(1950, 395, 5000, 180), u"OBJETOIMP"_s);
    // Empty places take no room; a filled one pushes what lies below it.
    Detail.Agregar<SubInforme>(u"SubImpuestos"_s, QRect(950, 585, 9000, 0));
    Detail.Agregar<SubInforme>(u"SubAduanales"_s, QRect(950, 585, 6000, 0));
    Detail.Agregar<SubInforme>(u"SubClavPredial"_s, QRect(950, 585, 6000, 0));
    // The rule at 585 stays inside the band whether DetailFormat sets its height to 585 or 600.
    Detail.Agregar<LineaInforme>(u"Line13"_s, 0, 585, 11520, 585)->LineColor = QColor(160, 160, 160);
    Detail.Format = [this] { DetailFormat(); };

    // Related CFDI and the complements' places.
    m_gf1->Height = 0;
    m_gf1->Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11520, 0));
    m_gf1->Agregar<SubInforme>(u"SubCartaPorte"_s, QRect(0, 0, 11520, 0));
    // Hidden at design. GroupFooter1Format shows it only when the last line's complement is IEDU.
    m_gf1->Agregar<SubInforme>(u"SubIEDU"_s, QRect(0, 0, 11520, 0))->Visible = false;
    m_gf1->Format = [this] { GroupFooter1Format(); };

    // Totals, tax summary and the fiscal block.
    SeccionInforme &g2 = *m_gf2;
    // Four of these fields, the voucher type, currency, payment form and payment method, are later
    // replaced with catalog texts in GroupFooter2Format.
    TotalesCfdi::Construir(g2, {u"txtTipoDeComprobante"_s, u"txtMoneda"_s, u"txtFormaPago"_s, u"formapago"_s,
                                u"txtMetodoPago"_s});
    g2.Format = [this] { GroupFooter2Format(); };

    // The driver's optional footers, hidden until it shows them.
    SeccionInforme &g4 = *Seccion(u"GroupFooter4"_s);
    g4.Visible = false;
    g4.Height = 3000;
    PiezasImpreso::Pagare(g4);

    SeccionInforme &g5 = *Seccion(u"GroupFooter5"_s);
    g5.Visible = false;
    g5.Height = 300;
    // CanGrow lets the guarantee text run past its 250 height when the text is long.
    Etiqueta(g5, u"LBLGARANTIA"_s, QRect(0, 50, 11520, 250), {})->CanGrow = true;
    SeccionInforme &g6 = *Seccion(u"GroupFooter6"_s);
    g6.Visible = false;
    g6.Height = 1500;
    g6.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 0, 11520, 1500))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    SeccionInforme &g7 = *Seccion(u"GroupFooter7"_s);
    g7.Visible = false;
    g7.Height = 300;
    Etiqueta(g7, u"LBLSERVICIO"_s, QRect(0, 50, 11520, 250), {})->CanGrow = true;
    m_gf8->Height = 1500;
    m_gf8->Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 0, 11520, 1500))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    m_gf8->Format = [this] { GroupFooter8Format(); };

    // GroupFooter3Format later sets this footer's height to 200 only when INCLUIRADDENDA is 1;
    // otherwise the height stays 0.
    m_gf3->Visible = false;
    m_gf3->Height = 0;
    m_gf3->Agregar<SubInforme>(u"SubAddenda"_s, QRect(0, 0, 11520, 0))->Visible = false;
    m_gf3->Format = [this] { GroupFooter3Format(); };

    PageFooter.Height = 300;
    Etiqueta(PageFooter, u"Label34"_s, QRect(0, 60, 7000, 200),
             u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s, true);
    // Field20 carries the page number. PageFooterFormat reads it back as text and compares it with
    // paginas.
    auto *pagina = Derecha(CampoEn(PageFooter, u"Field20"_s, QRect(10300, 60, 550, 200)));
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Etiqueta(PageFooter, u"Label64"_s, QRect(10870, 60, 100, 200), u"/"_s);
    CampoEn(PageFooter, u"Field24"_s, QRect(10990, 60, 530, 200))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    PageFooter.Format = [this] { PageFooterFormat(); };

    // Beyond the right edge of the page: nothing of it prints.
    ReportFooter.Visible = false;
    ReportFooter.Format = [this] { ReportFooterFormat(); };
    ReportFooter.Height = 1400;
    // Other handlers reach some of these controls by name: PageFooterFormat shows Label5, Label19
    // and txtIva, and Field17 is both formatted with the totals and zeroed in ReportFooterFormat.
    const QList<std::tuple<QString, QString, QString, QString, QString>> ocultos = {
        {u"Label5"_s, u"IVA"_s, u"txtIva"_s, u"porcentajeiva"_s, u"##0"_s},
        {u"Label19"_s, u"IMPUESTO"_s, u"Field17"_s, u"totalimpuesto"_s, u"$#,##0.00"_s},
        {u"Label67"_s, u"RET. ISR"_s, u"Field29"_s, u"RETISR"_s, u"$#,##0.00"_s},
        {u"Label68"_s, u"RETENCION 1"_s, u"Field30"_s, u"RETENCION1"_s, u"$#,##0.00"_s},
        {u"Label69"_s, u"RETENCION 2"_s, u"Field31"_s, u"RETENCION2"_s, u"$#,##0.00"_s},
        {u"Label70"_s, u"IEPS"_s, u"Field32"_s, u"IEPS"_s, u"$#,##0.00"_s}};
    int top = 0;
    for (const auto &[etiqueta, texto, campo, columna, patron] : ocultos) {
        Etiqueta(ReportFooter, etiqueta, QRect(12300, top, 1000, 200), texto);
        CampoEn(ReportFooter, campo, QRect(13300, top, 1500, 200), columna, patron);
        // Rows step by 220, so the sixth row runs from 1100 to 1300, inside the 1400-high band.
        top += 220;
    }

    // Each sub-report is built once and reused: lines and footers only swap its DataSource and
    // point a place at it.
    m_arImpuestos = std::make_unique<ArImpuestosPartida>();
    m_arAduanales = std::make_unique<ArDatosAduanales>();
    m_arRelacionados = std::make_unique<ArDocRelacionados>();
}

void ArFactura40::ReportStart()
{
    // The base start runs first and the resets follow it. A second run of the same object
    // therefore starts with no cached catalog texts, no counted lines, a page estimate of 0 and
    // m_ceros off.
    InformeDocumento::ReportStart();
    m_lineas = 0;
    m_complemento.clear();
    m_catalogos.clear();
    paginas = 0;
    m_ceros = false;
    // The last page of a run hides the column captions for what follows,
    // and shows the single-payment legend to the totals that follow it.
    PageHeader.Visible = true;
    // Label23 is hidden at every start; only the footer of the estimated last page shows it again.
    C(u"Label23"_s)->Visible = false;
}

QString ArFactura40::Catalogo(const QString &tabla, const QString &clave)
{
    // The key is trimmed first; a blank key returns empty text without a query and without a cache
    // entry.
    const QString valor = clave.trimmed();
    if (valor.isEmpty())
        return {};
    // The newline keeps table and key apart in the cache. Without it, table A with key BC and
    // table AB with key C would share the key ABC.
    const QString llave = tabla + u'\n' + valor;
    const auto it = m_catalogos.constFind(llave);
    if (it != m_catalogos.constEnd())
        return *it;
    ErrorBD error;
    const QString texto =
        Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(tabla, u"Clave"_s, valor, &error);
    // On a failed read the report cancels and nothing is cached. A successful read is cached even
    // when its text is empty.
    if (error.hay()) {
        Cancelar(error);
        return {};
    }
    m_catalogos.insert(llave, texto);
    return texto;
}

void ArFactura40::ReportHeaderFormat()
{
    // Place of issue: the postal code, and the city and state of the
    // branch that has it.
    auto *expedido = C<CampoInforme>(u"txtExpedidoEn"_s);
    // The postal code is trimmed before the lookup. When several branches share it, the one with
    // the lowest SUCURSAL wins.
    const QString cp = Campo(u"LugarExpedicion"_s).toString().trimmed();
    if (!cp.isEmpty()) {
        Consulta q(u"SELECT CIUDAD, ESTADO FROM SUCURSALES WHERE CP = ? ORDER BY SUCURSAL LIMIT 1"_s);
        q << cp;
        if (!q.Ejecutar()) {
            Cancelar(q.Error());
            return;
        }
        // City and state are appended to what the bound field already shows, giving CODE - CITY,
        // STATE. With no matching branch the code prints alone.
        if (q.Siguiente())
            expedido->Text =
                expedido->Text + u" - "_s + q.Valor(0).toString() + u", "_s + q.Valor(1).toString();
    }

    // Title from the voucher type: the global invoice is the one to the
    // public at large.
    auto *titulo = C<EtiquetaInforme>(u"lblFactura"_s);
    const QString tipo = Campo(u"TipodeComprobante"_s).toString();
    if (tipo == u"I") {
        TipoDeComprobante = tipo;
        // Both tests compare the bound texts exactly, so a name in other case or with trailing
        // spaces keeps the plain FACTURA title.
        const bool global = Generico(C<CampoInforme>(u"txtRFC"_s)->Text) &&
                            C<CampoInforme>(u"txtNombre"_s)->Text == u"PUBLICO EN GENERAL";
        titulo->Caption = global ? u"FACTURA GLOBAL"_s : u"FACTURA"_s;
    } else if (tipo == u"E") {
        TipoDeComprobante = tipo;
        titulo->Caption = u"NOTA DE CRÉDITO"_s;
    }

    // The issuer's attribute of the acquirer, when the company has one.
    Consulta v(u"SELECT FACATRADQUIRENTE FROM VARSIS LIMIT 1"_s);
    if (!v.Ejecutar()) {
        Cancelar(v.Error());
        return;
    }
    // With no VARSIS row, the caption and the field keep their design visibility and text.
    if (v.Siguiente()) {
        const QString atributo = v.Valor(0).toString();
        C(u"lblFacAtrAdquierente"_s)->Visible = !atributo.isEmpty();
        auto *campo = C<CampoInforme>(u"txtFacAtrAdquierente"_s);
        campo->Visible = !atributo.isEmpty();
        campo->Text = atributo;
    }

    // The global-invoice block shows only for a global invoice.
    ReportHeader.Height = 4880;
    const FilasInforme *global = Filas().Buscar(u"INFORMACIONGLOBAL"_s);
    if (global && !global->filas.isEmpty()) {
        ReportHeader.Height = 5625;
        // Only the first INFORMACIONGLOBAL row is read; the year prints as stored, while the
        // periodicity and months go through their catalogs.
        const QString periodicidad = global->Valor(0, u"PERIODICIDAD"_s).toString();
        const QString meses = global->Valor(0, u"MESES"_s).toString();
        C<CampoInforme>(u"txtAnio"_s)->Text = global->Valor(0, u"AÑO"_s).toString();
        C<CampoInforme>(u"txtPeriodicidad"_s)->Text = Catalogo(u"CAT_PERIODICIDAD"_s, periodicidad);
        C<CampoInforme>(u"txtMeses"_s)->Text = Catalogo(u"CAT_MESES"_s, meses);
    }

    // Each of these fields holds a bound key; a non-empty one is replaced by its catalog text, and
    // an empty one stays empty.
    for (const auto &[campo, tabla] :
         {std::pair{u"txtRegimen"_s, u"CAT_REGIMENFISCAL"_s},
          std::pair{u"txtRegimenFiscalReceptor"_s, u"CAT_REGIMENFISCAL"_s},
          std::pair{u"txtUsoCFDI"_s, u"CAT_USOCFDI"_s}, std::pair{u"txtResidenciaFiscal"_s, u"CAT_PAIS"_s}}) {
        auto *c = C<CampoInforme>(campo);
        if (!c->Text.isEmpty())
            c->Text = Catalogo(tabla, c->Text);
    }
}

void ArFactura40::DetailFormat()
{
    // For example, 16 lines give 1 page, 17 give ceil(17 / 16) = 2 and 33 give 3. The value is
    // recomputed on every line but depends only on registros.
    paginas = registros > 16 ? std::ceil(registros / 16.0) : 1;

    RotulosDeLinea(*this);

    // The property account has a place and no layout: it prints blank.
    const bool predial = HayColumna(u"clavepredial"_s);
    const bool conPredial = predial && !Campo(u"clavepredial"_s).toString().isEmpty();
    // Without the clavepredial column the place stays visible and the band keeps 600. With the
    // column but an empty key, the place hides and the band shrinks to 585, the position of the
    // rule.
    C(u"SubClavPredial"_s)->Visible = !predial || conPredial;
    Detail.Height = predial && !conPredial ? 585 : 600;

    auto *unidad = C<CampoInforme>(u"txtClaveUnidad"_s);
    // These fields already hold their bound keys. Catalogo replaces each key with its description,
    // or with empty text when the key is blank.
    unidad->Text = Catalogo(u"CAT_CLAVEUNIDAD"_s, unidad->Text);
    auto *producto = C<CampoInforme>(u"txtClaveProdServ"_s);
    producto->Text = Catalogo(u"CAT_CLAVEPRODSERV"_s, producto->Text);
    const QString objeto = Campo(u"OBJETOIMP"_s).toString();
    C<CampoInforme>(u"txtObjetoImp"_s)->Text = Catalogo(u"CAT_OBJETOIMP"_s, objeto);

    // Each line shows only its own taxes and customs data: a place not
    // filled here prints nothing.
    const QVariant control = Campo(u"control"_s);
    auto *lugarImpuestos = C<SubInforme>(u"SubImpuestos"_s);
    // The tax sub-report object is shared by all lines, so the place is cleared on each line
    // before this line's rows are chosen.
    lugarImpuestos->Report = nullptr;
    // Taxes print only when the trimmed OBJETOIMP is 02. The line's IMPUESTOS rows are those whose
    // CONTROL equals this line's control, ordered by PARTIDA.
    if (objeto.trimmed() == u"02") {
        FilasInforme impuestos = Filtrar(u"IMPUESTOS"_s, u"CONTROL"_s, control);
        OrdenarPor(impuestos, u"PARTIDA"_s);
        if (!impuestos.filas.isEmpty()) {
            m_arImpuestos->DataSource = std::make_shared<OrigenFilas>(std::move(impuestos));
            lugarImpuestos->Report = m_arImpuestos.get();
        }
    }
    auto *lugarAduanas = C<SubInforme>(u"SubAduanales"_s);
    lugarAduanas->Report = nullptr;
    // Customs data need both the global Detallado setting and DAduanales to be 1.
    if (Reporte::Detallado == 1 && DAduanales == 1) {
        FilasInforme aduanas = Filtrar(u"DATOSADUANALES"_s, u"CONTROL"_s, control);
        if (!aduanas.filas.isEmpty()) {
            m_arAduanales->DataSource = std::make_shared<OrigenFilas>(std::move(aduanas));
            lugarAduanas->Report = m_arAduanales.get();
        }
    }

    // Each line overwrites it, so GroupFooter1Format sees only the last line's complement.
    m_complemento = Campo(u"complemento"_s).toString();
    // PageFooterFormat compares this count with registros to tell when every line has been
    // printed.
    ++m_lineas;
}

void ArFactura40::GroupFooter1Format()
{
    auto *relacionados = C<SubInforme>(u"SubRelacionados"_s);
    relacionados->Report = nullptr;
    const FilasInforme *filas = Filas().Buscar(u"COMP_RELACIONADOS"_s);
    // DRelacionados must be 1; otherwise the place stays empty even when the document has related
    // CFDI.
    if (DRelacionados == 1 && filas && !filas->filas.isEmpty()) {
        m_arRelacionados->DataSource = std::make_shared<OrigenFilas>(*filas);
        relacionados->Report = m_arRelacionados.get();
    }
    // A place grows only from inside its section: an empty footer takes
    // no room, a filled one a line that the related CFDI push down.
    m_gf1->Height = relacionados->Report ? 10 : 0;
    // No layout prints these complements yet; their places stay empty.
    C(u"SubIEDU"_s)->Visible = m_complemento == u"IEDU";
}

bool ArFactura40::MonedaEuro() const
{
    // A credit note reads its currency from NOTASCRED and every other type from FACTURAS. When
    // that table has no rows, the current row's MONEDA is used instead.
    const QString tabla = TipoDeComprobante == u"E" ? u"NOTASCRED"_s : u"FACTURAS"_s;
    const FilasInforme *cabecera = Filas().Buscar(tabla);
    QVariant moneda;
    if (cabecera && !cabecera->filas.isEmpty())
        moneda = cabecera->Valor(0, u"MONEDA"_s);
    else
        moneda = Campo(u"MONEDA"_s);
    return TotalesCfdi::EsEuro(moneda);
}

void ArFactura40::GroupFooter2Format()
{
    auto *salto = C<SaltoPagina>(u"PageBreak1"_s);
    // When PageBreak1 is enabled, the page header is hidden, so the pages after the break show no
    // column captions.
    if (salto->Enabled)
        PageHeader.Visible = false;

    // The tax rows count when their tax is a catalog code or name.
    const QString tablaQR = TipoDeComprobante == u"E"   ? u"NOTASCRED"_s
                            : TipoDeComprobante == u"I" ? u"FACTURAS"_s
                                                        : QString();
    // tablaQR is empty for every type except E and I.
    ErrorBD error;
    if (!TotalesCfdi::Formatear(*this, *m_gf2, MonedaEuro(),
                                {u"Field18"_s, u"Field21"_s, u"Field17"_s, u"Field29"_s, u"Field30"_s, u"Field31"_s,
                                 u"Field32"_s, u"Field28"_s, u"txtTotalImpuestosRetenidos"_s,
                                 u"txtTotalImpuestosTrasladados"_s},
                                u"txtMetodoPago"_s, tablaQR, error)) {
        // A failed Formatear cancels the report and skips the catalog replacements below.
        Cancelar(error);
        return;
    }

    for (const auto &[campo, tabla] :
         {std::pair{u"txtFormaPago"_s, u"CAT_FORMAPAGO"_s},
          std::pair{u"txtMetodoPago"_s, u"CAT_METODOPAGO"_s}, std::pair{u"txtMoneda"_s, u"CAT_MONEDA"_s},
          std::pair{u"txtTipoDeComprobante"_s, u"CAT_TIPODECOMPROBANTE"_s}}) {
        auto *c = C<CampoInforme>(campo);
        if (!c->Text.isEmpty())
            c->Text = Catalogo(tabla, c->Text);
    }

    // The fields took their columns again: what the footer wrote must be
    // written once more.
    CerosSinDesglose({u"Field18"_s, u"Field21"_s});
}

bool ArFactura40::SinDesglose() const
{
    // The RFC is read from the header field's text, so the same exact-match rule as the
    // global-invoice title applies.
    return Generico(C<CampoInforme>(u"txtRFC"_s)->Text) && DESGLOCE == 0;
}

void ArFactura40::CerosSinDesglose(const QStringList &campos)
{
    // Does nothing until PageFooterFormat on the estimated last page has set m_ceros; after that
    // it writes 0.00 into each named field.
    if (!m_ceros)
        return;
    for (const QString &nombre : campos)
        C<CampoInforme>(nombre)->Text = u"0.00"_s;
}

void ArFactura40::ReportFooterFormat()
{
    // Field17 lives in the hidden report footer, so it is zeroed here with the other footers that
    // run after the last page footer.
    CerosSinDesglose({u"Field17"_s});
}

void ArFactura40::GroupFooter3Format()
{
    // The addenda footer takes 200 only when INCLUIRADDENDA is 1; any other value leaves it with
    // no room.
    m_gf3->Height = INCLUIRADDENDA == 1 ? 200 : 0;
}

void ArFactura40::GroupFooter8Format()
{
    // A promotion without a picture takes no room.
    auto *promocion = C<ImagenInforme>(u"ImgPromocion"_s);
    // The image must be visible, loaded and taller than 0. The footer then ends at the picture's
    // bottom: Top 0 and Height 1500 give 1500.
    const bool conImagen = promocion->Visible && !promocion->Picture.isNull() && promocion->Height > 0;
    m_gf8->Height = conImagen ? promocion->Top + promocion->Height : 0;
}

void ArFactura40::PageFooterFormat()
{
    // Once every line has been formatted, the later pages show no column captions.
    if (registros == m_lineas)
        PageHeader.Visible = false;
    // The issuer's seal caption stays on every page: hiding it on an early
    // page footer once hid it on the last page too.
    const int pagina = C<CampoInforme>(u"Field20"_s)->Text.toInt();
    // Only the footer whose page number equals the estimate goes on. With 20 lines paginas is 2,
    // so page 1's footer returns here and page 2's reveals the totals.
    if (pagina != paginas)
        return;
    // These captions and fields are shown only here, on the estimated last page.
    for (const QString &nombre :
         {u"Label28"_s, u"lblLetra"_s, u"Label23"_s, u"Field9"_s, u"Label35"_s, u"Field16"_s, u"Label18"_s,
          u"Label40"_s, u"Label20"_s, u"Label19"_s, u"txtIva"_s, u"Label5"_s})
        C(nombre)->Visible = true;
    // Only the totals formatted after this footer print the zeros: a
    // document whose totals fit on the estimated last page printed them
    // before it, with its amounts.
    m_ceros = SinDesglose();
    // These three fields are zeroed now, when m_ceros is set, and made visible. The footers
    // formatted after this one zero them again through m_ceros.
    const QStringList ceros = {u"Field18"_s, u"Field21"_s, u"Field17"_s};
    CerosSinDesglose(ceros);
    for (const QString &nombre : ceros)
        C(nombre)->Visible = true;
}

void RegistrarArFactura40()
{
    // Registers the layout as ArFactura40, with a factory that builds a new report for each print.
    Reporte::RegistrarInforme(u"ArFactura40"_s, [] { return std::make_shared<ArFactura40>(); });
}
