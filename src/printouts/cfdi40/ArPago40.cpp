/*
 * Lays out and fills the printed payment receipt. The constructor places every control: issuer,
 * fiscal identifiers and receiver in the report header; one band per line with its amounts and SAT
 * keys; a hidden CONTROL_RP field driving the group; the payments sub-report in GroupFooter2;
 * related CFDI in GroupFooter1; "n/N" in the page footer; and the fiscal block plus the driver's
 * optional footers in the report footer. Each section's Format lambda then rewrites the texts at
 * print time. GroupFooter2 rebuilds m_pagos's rows on every footer. GroupFooter1 creates the
 * related-CFDI sub-report once and reuses it. ReportFooter_Format shrinks the footer to AltoPie,
 * so only the fiscal block prints.
 */
#include "ArPago40.h"

#include "ArDocRelacionados.h"
#include "ImagenesImpreso.h"
#include "ImpresoPagos40.h"

#include "core/db/Consulta.h"
#include "output/NotaPagare.h"
#include "output/Reporte.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

namespace {

// Output pattern for quantities and money in the detail: six fixed decimals plus up to two
// optional ones.
const QString Cantidad = u"#,##0.000000##"_s;
// Report footer height set at print time. Controls from y 2700 down (Field34, Field19, the
// promissory note, guarantee, coupon, service, promotion) lie below it and do not print.
constexpr int AltoPie = 2620;

// A caption and its field in one row of the header.
template <class Dentro>
CampoInforme *Dato(Dentro &dentro, const QString &etiqueta, const QString &texto, const QRect &lugarEtiqueta,
                   const QString &campo, const QRect &lugarCampo, const QString &columna = {})
{
    Rotulo(dentro, etiqueta, lugarEtiqueta, texto)->Font.setBold(true);
    auto *c = Valor(dentro, campo, lugarCampo);
    c->DataField = columna;
    return c;
}

} // namespace

// m_pagos is the payments sub-report, built against this receipt. It gets its rows later, in
// GroupFooter2_Format.
ArPago40::ArPago40() : m_pagos(*this)
{
    // Issuer block: the driver fills the picture and the five lines.
    ReportHeader.Height = 4920;
    auto *logo = ReportHeader.Agregar<ImagenInforme>(u"Image2"_s, QRect(0, 0, 2400, 1300));
    logo->SizeMode = ImagenInforme::Ajuste::Zoom;
    const QStringList emisor{u"Label15"_s, u"Label39"_s, u"Label16"_s, u"Label17"_s, u"Label33"_s};
    // The first issuer line sits at y 0, 280 high, in 10 pt. Line i sits at 60 + 230·i, 220 high:
    // i = 1 gives 290, and i = 4 gives 980.
    for (int i = 0; i < emisor.size(); ++i) {
        auto *e = Rotulo(ReportHeader, emisor[i], QRect(2500, i == 0 ? 0 : 60 + 230 * i, 5000, i == 0 ? 280 : 220),
                         QString(), true);
        if (i == 0)
            e->Font.setPointSize(10);
    }
    auto *titulo = Rotulo(ReportHeader, u"lblFactura"_s, QRect(7700, 0, 3700, 300), u"RECEPCION DE PAGO"_s, true);
    titulo->Font.setPointSize(12);
    struct Derecha {
        const char16_t *etiqueta, *texto, *campo, *columna, *patron;
    };
    // Caption/value pairs down the right column, 420 apart from y 330: 330, 750, 1170, 1590, 2010
    // and 2430.
    const Derecha derecha[] = {
        {u"lblColonia", u"FOLIO FISCAL", u"txtFolio", u"UUID", nullptr},
        {u"lblFechaEmision", u"FECHA EMISION", u"Field11", u"FECHA", u"yyyy-mm-ddThh:mm:ss"},
        {u"Label74", u"CERTIFICACION", u"Field38", u"FECHATIMBRADO", nullptr},
        {u"Label76", u"SERIE - FOLIO", u"Field3", u"SERIE", nullptr},
        {u"lblNoCertificado", u"NO. CERTIFICADO", u"Field5", u"certificado", nullptr},
        {u"Label75", u"SERIE CERT. SAT", u"Field39", u"certificadoSAT", nullptr},
    };
    int top = 330;
    for (const Derecha &d : derecha) {
        Rotulo(ReportHeader, QString::fromUtf16(d.etiqueta), QRect(7700, top, 3700, 200), QString::fromUtf16(d.texto),
               true);
        // The series takes half the width, right-aligned (7700 to 9550). Field40 with the Folio
        // column starts 50 further, at 9600, so series and folio read as one value.
        const bool serie = QStringView(d.campo) == u"Field3";
        auto *c = Valor(ReportHeader, QString::fromUtf16(d.campo), QRect(7700, top + 200, serie ? 1850 : 3700, 200),
                        serie ? Qt::AlignRight : Qt::AlignHCenter);
        c->DataField = QString::fromUtf16(d.columna);
        if (d.patron)
            c->OutputFormat = QString::fromUtf16(d.patron);
        if (serie)
            Valor(ReportHeader, u"Field40"_s, QRect(9600, top + 200, 1800, 200))->DataField = u"Folio"_s;
        top += 420;
    }
    // Left-column rows put a caption 2000 wide at x 0 and its value at 2050, 5500 wide. Rows are
    // 220 apart from y 1450.
    const auto izquierda = [this](const QString &etiqueta, const QString &texto, const QString &campo,
                                  const QString &columna, int y) {
        return Dato(ReportHeader, etiqueta, texto, QRect(0, y, 2000, 210), campo, QRect(2050, y, 5500, 210), columna);
    };
    izquierda(u"Label77"_s, u"Regimen fiscal:"_s, u"txtRegimen"_s, u"Regimen"_s, 1450);
    izquierda(u"lblExpedidoen"_s, u"Lugar de Expedicion:"_s, u"txtExpedidoEn"_s, u"LugarExpedicion"_s, 1670);
    // Sucursal and FacAtrAdquirente get no column. ReportHeader_Format fills the latter from
    // VARSIS.
    izquierda(u"Label97"_s, u"Sucursal:"_s, u"Field55"_s, QString(), 1890);
    izquierda(u"lblFacAtrAdquierente"_s, u"FacAtrAdquirente:"_s, u"txtFacAtrAdquierente"_s, QString(), 2110);
    izquierda(u"Label13"_s, u"AÑO Y NO. APROBACION"_s, u"Field4"_s, u"aniono"_s, 2330);
    // The approval year and number are built but hidden from the start.
    Control(u"Label13"_s)->Visible = Control(u"Field4"_s)->Visible = false;

    // Receiver block.
    ReportHeader.Agregar<FiguraInforme>(u"Shape3"_s, QRect(0, 2900, 11400, 1900));
    auto *generales = Rotulo(ReportHeader, u"Label79"_s, QRect(0, 2900, 11400, 220), u"DATOS GENERALES"_s, true);
    generales->BackColor = QColor(220, 220, 220);
    // The value starts 50 past the caption's right edge. For example, x 100 with a 1900 caption
    // puts the field at 2050.
    const auto receptor = [this](const QString &etiqueta, const QString &texto, const QString &campo,
                                 const QString &columna, int x, int y, int anchoEtiqueta, int anchoCampo) {
        return Dato(ReportHeader, etiqueta, texto, QRect(x, y, anchoEtiqueta, 210), campo,
                    QRect(x + anchoEtiqueta + 50, y, anchoCampo, 210), columna);
    };
    receptor(u"Label36"_s, u"NOMBRE    :"_s, u"txtNombre"_s, u"Nombre"_s, 100, 3150, 1900, 9200);
    receptor(u"Label37"_s, u"DIRECCION:"_s, u"txtDireccion"_s, u"Direccion"_s, 100, 3370, 1900, 9200);
    receptor(u"Label71"_s, u"COLONIA :"_s, u"txtColonia"_s, u"Colonia"_s, 100, 3590, 1900, 4800);
    receptor(u"lblCP"_s, u"C.P.:"_s, u"txtCP"_s, u"CP"_s, 7000, 3590, 1200, 3100);
    receptor(u"Label38"_s, u"CIUDAD      :"_s, u"txtCiudad"_s, u"Ciudad"_s, 100, 3810, 1900, 2500);
    // State and delegation share the city row without captions of their own.
    Valor(ReportHeader, u"txtEstado"_s, QRect(4600, 3810, 2300, 210))->DataField = u"Estado"_s;
    Valor(ReportHeader, u"Field22"_s, QRect(7000, 3810, 4300, 210))->DataField = u"delegacion"_s;
    receptor(u"lblRFC"_s, u"RFC    :"_s, u"txtRFC"_s, u"RFC"_s, 100, 4030, 1900, 4800);
    receptor(u"Label41"_s, u"PAIS:"_s, u"Field23"_s, u"PAIS"_s, 7000, 4030, 1200, 3100);
    receptor(u"Label95"_s, u"RESIDENCIA FISCAL     :"_s, u"txtResidenciaFiscal"_s, u"RESIDENCIAFISCAL"_s, 100, 4250,
             1900, 4800);
    receptor(u"Label125"_s, u"USO CFDI :"_s, u"txtUsoCFDI"_s, u"USOCFDI"_s, 7000, 4250, 1200, 3100);
    receptor(u"lblRegimenFiscalReceptor"_s, u"REG. FISC. REC.:"_s, u"txtRegimenFiscalReceptor"_s,
             u"REGIMENFISCALRECEPTOR"_s, 100, 4470, 1900, 9200);
    // The rule sits at 4880, just inside the 4920 header height.
    ReportHeader.Agregar<LineaInforme>(u"Line12"_s, 0, 4880, 11400, 4880);
    ReportHeader.Format = [this] { ReportHeader_Format(); };

    // One group over the receipt: the grouping column is not a print column.
    GrupoInforme &g1 = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"CONTROL_RP"_s);
    GrupoInforme &g2 = AgregarGrupo(u"GroupHeader2"_s, u"GroupFooter2"_s);

    // Detail rows: captions at 0, values at 240, keys at 480, tax object at 700, and the
    // sub-report at 930, all within 1050.
    Detail.Height = 1050;
    auto *fondo = Rotulo(Detail, u"Label129"_s, QRect(0, 0, 11400, 220), QString());
    fondo->BackColor = QColor(220, 220, 220);
    struct Columna {
        const char16_t *etiqueta, *texto, *campo, *dato;
        int left, ancho;
        bool importe;
    };
    const Columna columnas[] = {
        {u"Label131", u"CANTIDAD", u"txtCantidad", u"cantidad", 0, 1300, true},
        {u"Label132", u"UNIDAD", u"Field89", u"UNIDAD", 1350, 1150, false},
        {u"Label133", u"CLAVE", u"Field85", u"ARTICULO", 2550, 1250, false},
        {u"Label134", u"DESCRIPCION", u"Field86", u"DESCRIPCION", 3850, 3100, false},
        {u"Label135", u"PRECIO UNIT.", u"txtPrecio", u"Precio", 7000, 1450, true},
        {u"Label136", u"DESCUENTO", u"Field87", u"DESCUENTO", 8500, 1400, true},
        {u"Label130", u"IMPORTE", u"txtImporte", u"importe", 9950, 1450, true},
    };
    for (const Columna &c : columnas) {
        Rotulo(Detail, QString::fromUtf16(c.etiqueta), QRect(c.left, 0, c.ancho, 220), QString::fromUtf16(c.texto), true);
        auto *campo = Valor(Detail, QString::fromUtf16(c.campo), QRect(c.left, 240, c.ancho, 210),
                            c.importe ? Qt::AlignRight : Qt::AlignLeft);
        campo->DataField = QString::fromUtf16(c.dato);
        if (c.importe)
            campo->OutputFormat = Cantidad;
    }
    Control<CampoInforme>(u"Field86"_s)->CanGrow = true;
    Dato(Detail, u"Label127"_s, u"Clave Unidad:"_s, QRect(0, 480, 1300, 210), u"txtClaveUnidad"_s,
         QRect(1350, 480, 4000, 210), u"CLAVEUNIDAD"_s);
    Dato(Detail, u"Label128"_s, u"Clave Prod. Serv:"_s, QRect(5500, 480, 1500, 210), u"txtClaveProdServ"_s,
         QRect(7050, 480, 4350, 210), u"CLAVEPRODSERV"_s);
    Dato(Detail, u"Label126"_s, u"Objeto Imp:"_s, QRect(0, 700, 1300, 210), u"txtObjetoImp"_s,
         QRect(1350, 700, 4000, 210));
    // The grouping column is bound here, hidden, so the detail carries CONTROL_RP for
    // GroupHeader1/GroupFooter1.
    auto *control = Valor(Detail, u"txtControl_RP"_s, QRect(5500, 700, 1000, 210));
    control->DataField = u"CONTROL_RP"_s;
    control->Visible = false;
    Detail.Agregar<SubInforme>(u"SubReportPagosRel"_s, QRect(0, 930, 11400, 100));
    Detail.Format = [this] { Detail_Format(); };

    // Both group headers have zero height; only the footers print.
    g1.Encabezado.Height = 0;
    g2.Encabezado.Height = 0;
    g2.Pie.Height = 285;
    g2.Pie.Agregar<SubInforme>(u"SubComplementoPagos"_s, QRect(0, 0, 11400, 285));
    g2.Pie.Format = [this] { GroupFooter2_Format(); };
    // The height is 120 to the sub-report's top plus its 375. GroupFooter1_Format collapses it to
    // 0 when there are no related CFDI.
    g1.Pie.Height = 495;
    g1.Pie.Agregar<LineaInforme>(u"Line13"_s, 0, 60, 11400, 60);
    g1.Pie.Agregar<SubInforme>(u"SubReportRelacionados"_s, QRect(0, 120, 11400, 375));
    g1.Pie.Format = [this] { GroupFooter1_Format(); };

    PageFooter.Height = 300;
    Rotulo(PageFooter, u"Label34"_s, QRect(0, 50, 8000, 220), u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s)
        ->Font.setBold(true);
    // Current page number, "/", total pages: "n/N" on every page.
    auto *pagina = Valor(PageFooter, u"Field20"_s, QRect(10200, 50, 400, 220), Qt::AlignRight);
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Rotulo(PageFooter, u"Label64"_s, QRect(10620, 50, 150, 220), u"/"_s);
    Valor(PageFooter, u"Field24"_s, QRect(10780, 50, 400, 220))->SummaryType = CampoInforme::Resumen::TotalPaginas;

    // Fiscal footer: everything the receipt prints lies above AltoPie.
    ReportFooter.Height = 11010;
    BloqueFiscal(ReportFooter);

    // Below the cut: what the driver prepares on every printed document and
    // this receipt never prints.
    ReportFooter.Agregar<SaltoPagina>(u"PageBreak1"_s, 3255)->Enabled = false;
    Valor(ReportFooter, u"Field34"_s, QRect(0, 2700, 11400, 200));
    Valor(ReportFooter, u"Field19"_s, QRect(0, 2950, 11400, 200))->DataField = u"ADDENDA"_s;
    NotaPagare::Construir(ReportFooter, 3100);
    Rotulo(ReportFooter, u"LBLGARANTIA"_s, QRect(0, 6000, 11400, 1400), QString());
    ReportFooter.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 7500, 11400, 1400))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    Rotulo(ReportFooter, u"LBLSERVICIO"_s, QRect(0, 9000, 11400, 900), QString());
    ReportFooter.Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 9950, 11400, 1000))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    ReportFooter.Format = [this] { ReportFooter_Format(); };
}

// txtExpedidoEn holds the issuing postal code. When it is not blank, the city and state of the
// first branch with that CP (ordered by SUCURSAL) are appended after " - ", separated by ", ".
// With no matching branch, the code stays as is.
void ArPago40::ReportHeader_Format()
{
    auto *expedido = Control<CampoInforme>(u"txtExpedidoEn"_s);
    const QString cp = expedido->Text.trimmed();
    if (!cp.isEmpty()) {
        Consulta sucursal(u"SELECT CIUDAD, ESTADO FROM SUCURSALES WHERE CP = ? ORDER BY SUCURSAL"_s);
        sucursal << cp;
        if (sucursal.Ejecutar() && sucursal.Siguiente())
            expedido->Text = expedido->Text + u" - "_s + Texto(sucursal.Valor(0)) + u", "_s + Texto(sucursal.Valor(1));
    }
    Consulta varsis(u"SELECT FACATRADQUIRENTE FROM VARSIS"_s);
    // If VARSIS yields no row, the acquirer attribute keeps its construction state: visible with
    // empty text. Otherwise its caption and field show only when the value is non-empty.
    if (varsis.Ejecutar() && varsis.Siguiente()) {
        const QString atributo = Texto(varsis.Valor(0));
        Control(u"lblFacAtrAdquierente"_s)->Visible = Control(u"txtFacAtrAdquierente"_s)->Visible = !atributo.isEmpty();
        Control<CampoInforme>(u"txtFacAtrAdquierente"_s)->Text = atributo;
    }
    const QList<QPair<QString, QString>> catalogos{{u"txtRegimen"_s, u"CAT_REGIMENFISCAL"_s},
                                                   {u"txtRegimenFiscalReceptor"_s, u"CAT_REGIMENFISCAL"_s},
                                                   {u"txtUsoCFDI"_s, u"CAT_USOCFDI"_s}};
    // Each fiscal key is replaced by whatever Catalogo returns for it from its SAT table.
    for (const auto &[campo, tabla] : catalogos) {
        auto *c = Control<CampoInforme>(campo);
        c->Text = Catalogo(tabla, c->Text);
    }
    // QR built from IMGCBBPAC, the series, the folio, the "PAGOS_FAC" kind and the UUID, at
    // AnchoQR.
    Control<ImagenInforme>(u"imgCBB"_s)->Picture = ImagenesImpreso::ImagenCBB(
        Campo(u"IMGCBBPAC"_s), sSerie, lFolio, u"PAGOS_FAC"_s, Texto(Campo(u"UUID"_s)), AnchoQR);
}

void ArPago40::Detail_Format()
{
    // Recomputed on every detail format, before the end-of-data check. Up to 16 records gives 1;
    // more divides registros by 16 through std::ceil.
    m_paginas = registros > 16 ? std::ceil(registros / 16) : 1;
    // At end of data there is no current row, so no field is rewritten.
    if (FinDeDatos())
        return;
    const Decimal cantidad = CampoNumero(u"CANTIDAD"_s);
    // A null CANTIDAD never counts as zero, so a missing quantity never blanks anything.
    const bool cantidadCero = !Campo(u"CANTIDAD"_s).isNull() && cantidad.EsCero();
    // Zero quantity and zero price blank quantity, price and amount.
    if (cantidadCero && !Campo(u"PRECIO"_s).isNull() && CampoNumero(u"PRECIO"_s).EsCero()) {
        for (const QString &campo : {u"txtCantidad"_s, u"txtPrecio"_s, u"txtImporte"_s})
            Control<CampoInforme>(campo)->Text.clear();
    }
    // Zero quantity with zero amount blanks quantity and amount but keeps the price. For example,
    // CANTIDAD 0, PRECIO 5, importe 0 prints only the price.
    if (cantidadCero && !Campo(u"importe"_s).isNull() && CampoNumero(u"importe"_s).EsCero()) {
        for (const QString &campo : {u"txtCantidad"_s, u"txtImporte"_s})
            Control<CampoInforme>(campo)->Text.clear();
    }
    for (const auto &[campo, tabla] : {QPair<QString, QString>{u"txtClaveUnidad"_s, u"CAT_CLAVEUNIDAD"_s},
                                       QPair<QString, QString>{u"txtClaveProdServ"_s, u"CAT_CLAVEPRODSERV"_s}}) {
        auto *c = Control<CampoInforme>(campo);
        c->Text = Catalogo(tabla, c->Text);
    }
    // txtObjetoImp has no DataField, so it is filled here from the ObjetoImp column through
    // CAT_OBJETOIMP.
    Control<CampoInforme>(u"txtObjetoImp"_s)->Text = Catalogo(u"CAT_OBJETOIMP"_s, Texto(Campo(u"ObjetoImp"_s)));
}

// The payments rows are rebuilt from ArSubPagos::Pagos on every footer, so each receipt's footer
// shows what that call returns at that moment.
void ArPago40::GroupFooter2_Format()
{
    auto *lugar = Control<SubInforme>(u"SubComplementoPagos"_s);
    m_pagos.DataSource = std::make_shared<OrigenFilas>(ArSubPagos::Pagos(*this));
    lugar->Report = &m_pagos;
}

// When there are no related CFDI, the footer shrinks to 0 and both it and the sub-report are
// hidden.
void ArPago40::GroupFooter1_Format()
{
    auto *lugar = Control<SubInforme>(u"SubReportRelacionados"_s);
    auto *pie = Seccion(u"GroupFooter1"_s);
    // Cleared first, so a footer hidden for this group never keeps the previous group's
    // sub-report.
    lugar->Report = nullptr;
    const FilasInforme *relacionados = Filas().Buscar(u"COMP_RELACIONADOS"_s);
    const bool hay = relacionados && !relacionados->filas.isEmpty();
    lugar->Visible = hay;
    pie->Height = hay ? 495 : 0;
    pie->Visible = hay;
    if (!hay)
        return;
    // The invoice's list of related CFDI, the same on every document.
    if (!m_relacionados)
        m_relacionados = std::make_unique<ArDocRelacionados>();
    m_relacionados->DataSource = std::make_shared<OrigenFilas>(*relacionados);
    lugar->Report = m_relacionados.get();
}

void ArPago40::ReportFooter_Format()
{
    // Shrinking here leaves the fiscal block printed and drops everything from y 2700 down.
    ReportFooter.Height = AltoPie;
    auto *metodo = Control<CampoInforme>(u"Field43"_s);
    // The payment method prints in upper case.
    metodo->Text = metodo->Text.toUpper();
    AjustarMarcoSellos(*this);
}

void RegistrarArPago40()
{
    // Each creation under "ArPago40" returns a new receipt instance.
    Reporte::RegistrarInforme(u"ArPago40"_s, [] { return std::make_shared<ArPago40>(); });
}
