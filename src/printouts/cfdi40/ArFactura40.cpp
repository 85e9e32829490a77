#include "ArFactura40.h"

#include "ImagenesImpreso.h"

#include "core/base/Formato.h"
#include "core/db/Consulta.h"
#include "output/Reporte.h"
#include "satcatalogs/Mod_Consulta_Catalogos_V40_PDF.h"

#include <QMap>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString RfcNacional = u"XAXX010101000"_s;
const QString RfcExtranjero = u"XEXX010101000"_s;
const QString PatronPesos = u"$###,###,##0.00"_s;
const QString PatronEuros = u"€###,###,##0.00"_s;

EtiquetaInforme *Etiqueta(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                          bool negrita = false)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font.setBold(negrita);
    return e;
}

CampoInforme *CampoEn(SeccionInforme &s, const QString &nombre, const QRect &lugar,
                      const QString &columna = {}, const QString &patron = {})
{
    return s.Agregar<CampoInforme>(nombre, lugar, columna, patron);
}

template <class T> T *Derecha(T *control)
{
    control->Alignment = Qt::AlignRight | Qt::AlignTop;
    return control;
}

bool Generico(const QString &rfc)
{
    return rfc == RfcNacional || rfc == RfcExtranjero;
}

// A table's rows in the order of a numeric column; rows without a number
// keep their place after the others.
void OrdenarPor(FilasInforme &filas, const QString &columna)
{
    const int i = filas.Indice(columna);
    if (i < 0)
        return;
    std::stable_sort(filas.filas.begin(), filas.filas.end(),
                     [i](const QVariantList &a, const QVariantList &b) {
                         const std::optional<Decimal> x = NumeroDeValor(a.value(i));
                         const std::optional<Decimal> y = NumeroDeValor(b.value(i));
                         if (!x || !y)
                             return x.has_value() && !y.has_value();
                         return *x < *y;
                     });
}

// B goes under A: below it when A shows, in its place when it does not.
void Debajo(ControlInforme *b, const ControlInforme *a, bool aVisible)
{
    b->Top = aVisible ? a->Top + a->Height : a->Top;
}

// Reformats a field whose text is an amount; a text that is no number stays.
void Reformatear(CampoInforme *campo, const QVariant &valor, const QString &patron)
{
    std::optional<Decimal> numero = NumeroDeValor(valor);
    if (!numero) {
        QString texto = campo->Text;
        texto.remove(u'$').remove(u"€"_s).remove(u',').remove(u' ');
        numero = Decimal::Interpretar(texto);
    }
    if (numero)
        campo->Text = Formato(*numero, patron);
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
        if (etiqueta == u"lblColonia") {
            Derecha(Etiqueta(ReportHeader, etiqueta, QRect(8000, top, 3500, 190), texto, true));
            Derecha(CampoEn(ReportHeader, campo, QRect(7400, top + 200, 4100, 190), columna));
            continue;
        }
        Etiqueta(ReportHeader, etiqueta, QRect(8000, top, 1550, 190), texto, true);
        CampoEn(ReportHeader, campo, QRect(9550, top, 1950, 190), columna);
    }
    C<CampoInforme>(u"Field11"_s)->OutputFormat = u"yyyy-mm-ddThh:mm:ss"_s;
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

    PageHeader.Height = 300;
    auto *fondo =
        Etiqueta(PageHeader, u"LblDatosFiscalesDelTrabajador"_s, QRect(0, 0, 11520, 280), QString());
    fondo->BackColor = QColor(220, 220, 220);
    const QList<std::tuple<QString, QString, int, int>> columnas = {
        {u"Label8"_s, u"CANTIDAD"_s, 0, 900},          {u"Label66"_s, u"UNIDAD"_s, 950, 900},
        {u"Label9"_s, u"CLAVE"_s, 1900, 1200},         {u"Label10"_s, u"DESCRIPCION"_s, 3150, 4000},
        {u"Label11"_s, u"PRECIO UNIT."_s, 7200, 1400}, {u"lblDescuentoArt"_s, u"DESCUENTO"_s, 8650, 1300},
        {u"Label12"_s, u"IMPORTE"_s, 10000, 1500}};
    for (const auto &[nombre, texto, left, ancho] : columnas)
        Etiqueta(PageHeader, nombre, QRect(left, 40, ancho, 200), texto, true);

    // Eight groups without a column: each header once before the first
    // line, each footer once after the last, innermost first.
    for (const auto &[cabecera, pie] :
         {std::pair{u"GroupHeader3"_s, u"GroupFooter3"_s}, std::pair{u"GroupHeader8"_s, u"GroupFooter8"_s},
          std::pair{u"GroupHeader7"_s, u"GroupFooter7"_s}, std::pair{u"GroupHeader6"_s, u"GroupFooter6"_s},
          std::pair{u"GroupHeader5"_s, u"GroupFooter5"_s}, std::pair{u"GroupHeader4"_s, u"GroupFooter4"_s},
          std::pair{u"GroupHeader2"_s, u"GroupFooter2"_s}, std::pair{u"GroupHeader1"_s, u"GroupFooter1"_s}})
        AgregarGrupo(cabecera, pie);
    m_gf1 = Seccion(u"GroupFooter1"_s);
    m_gf2 = Seccion(u"GroupFooter2"_s);
    m_gf3 = Seccion(u"GroupFooter3"_s);
    m_gf8 = Seccion(u"GroupFooter8"_s);

    // One band per line.
    Detail.Height = 600;
    Derecha(CampoEn(Detail, u"Field27"_s, QRect(0, 0, 900, 190), u"cantidad"_s));
    CampoEn(Detail, u"Field26"_s, QRect(950, 0, 900, 190), u"UNIDAD"_s);
    CampoEn(Detail, u"Field14"_s, QRect(1900, 0, 1200, 190), u"ARTICULO"_s);
    CampoEn(Detail, u"Field15"_s, QRect(3150, 0, 4000, 190), u"DESCRIPCION"_s)->CanGrow = true;
    Derecha(CampoEn(Detail, u"txtPrecio"_s, QRect(7200, 0, 1400, 190), u"Precio"_s, u"#,##0.00##"_s));
    Derecha(CampoEn(Detail, u"txtDescuentoArt"_s, QRect(8650, 0, 1300, 190), u"descuentoart"_s));
    Derecha(CampoEn(Detail, u"Field25"_s, QRect(10000, 0, 1500, 190), u"importe"_s, u"#,##0.00"_s));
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
    Detail.Agregar<LineaInforme>(u"Line13"_s, 0, 585, 11520, 585)->LineColor = QColor(160, 160, 160);
    Detail.Format = [this] { DetailFormat(); };

    // Related CFDI and the complements' places.
    m_gf1->Height = 0;
    m_gf1->Agregar<SubInforme>(u"SubRelacionados"_s, QRect(0, 0, 11520, 0));
    m_gf1->Agregar<SubInforme>(u"SubCartaPorte"_s, QRect(0, 0, 11520, 0));
    m_gf1->Agregar<SubInforme>(u"SubIEDU"_s, QRect(0, 0, 11520, 0))->Visible = false;
    m_gf1->Format = [this] { GroupFooter1Format(); };

    // Totals, tax summary and the fiscal block.
    SeccionInforme &g2 = *m_gf2;
    g2.Height = 7140;
    g2.Agregar<LineaInforme>(u"Line5"_s, 75, 60, 11670, 60);
    g2.Agregar<FiguraInforme>(u"Shape6"_s, QRect(60, 75, 11565, 6915));
    Etiqueta(g2, u"Label28"_s, QRect(90, 120, 6855, 225), u" IMPORTE CON LETRA"_s, true);
    Etiqueta(g2, u"lblLetra"_s, QRect(135, 330, 6855, 315), u"Cantidad con Letra"_s);
    Etiqueta(g2, u"Label18"_s, QRect(8340, 135, 1440, 180), u"SUBTOTAL:"_s, true);
    Derecha(CampoEn(g2, u"Field18"_s, QRect(9960, 135, 1620, 180), u"subtotal"_s, u"$#,##0.00"_s));
    Etiqueta(g2, u"Label40"_s, QRect(8325, 345, 1455, 180), u"DESCUENTO:"_s, true);
    Derecha(CampoEn(g2, u"Field21"_s, QRect(9960, 345, 1620, 180), u"descuento"_s, u"$ #,##0.00"_s));
    Etiqueta(g2, u"Label20"_s, QRect(8325, 4500, 1440, 150), u"TOTAL:"_s, true);
    Derecha(CampoEn(g2, u"Field28"_s, QRect(9960, 4500, 1620, 180), u"total"_s, u"$#,##0.00"_s))
        ->Font.setBold(true);
    Etiqueta(g2, u"lblComprobante"_s, QRect(150, 690, 1100, 180), u"Comprobante"_s, true);
    CampoEn(g2, u"txtTipoDeComprobante"_s, QRect(1250, 690, 1100, 180), u"TipodeComprobante"_s);
    Etiqueta(g2, u"lblMoneda"_s, QRect(2385, 690, 675, 180), u"Moneda"_s, true);
    CampoEn(g2, u"txtMoneda"_s, QRect(3075, 690, 1815, 180), u"MONEDA"_s);
    Etiqueta(g2, u"lblTipoCambio"_s, QRect(4965, 690, 975, 180), u"Tipo Cambio"_s, true);
    CampoEn(g2, u"Field35"_s, QRect(6000, 705, 1110, 180), u"TipoCambio"_s);
    Etiqueta(g2, u"lblMetodoPago"_s, QRect(150, 885, 1245, 195), u"Forma de pago:"_s, true);
    CampoEn(g2, u"txtFormaPago"_s, QRect(1365, 900, 5760, 200), u"formapago"_s);
    CampoEn(g2, u"Field33"_s, QRect(135, 1125, 7305, 840), u"OBSERVACIONES"_s);
    Etiqueta(g2, u"Label98"_s, QRect(135, 1095, 945, 200), u"Num. Cta."_s)->Visible = false;
    CampoEn(g2, u"Field56"_s, QRect(1065, 1095, 6180, 200), u"NumCtaPag"_s)->Visible = false;

    Etiqueta(g2, u"lblImpuestosTrasladados"_s, QRect(7515, 630, 1215, 330), u"IMPUESTOS TRASLADADOS"_s, true);
    const QList<std::tuple<QString, QString, QString, QRect, QRect>> impuestos = {
        {u"lblTituloIvaTras"_s, u"IVA:"_s, u"txtIvaTras"_s, QRect(8775, 630, 1005, 210),
         QRect(9975, 615, 1605, 210)},
        {u"lblIvaExento"_s, u"IVA EXENTO:"_s, u"txtIvaExento"_s, QRect(8775, 855, 1005, 150),
         QRect(9975, 840, 1605, 210)},
        {u"lblTituloIepsTras"_s, u"IEPS:"_s, u"txtIepsTras"_s, QRect(8775, 1020, 1005, 225),
         QRect(9975, 1005, 1605, 210)},
        {u"lblIepsExento"_s, u"IEPS EXENTO:"_s, u"txtIepsExento"_s, QRect(8775, 1245, 1005, 180),
         QRect(9975, 1230, 1605, 210)},
        {u"lblTituloIsrTras"_s, u"ISR:"_s, u"txtIsrTras"_s, QRect(8775, 1470, 1005, 180),
         QRect(9975, 1455, 1605, 210)},
        {u"lblIsrExento"_s, u"ISR EXENTO:"_s, u"txtIsrExento"_s, QRect(8775, 1695, 1005, 270),
         QRect(9975, 1680, 1605, 210)},
        {u"lblTituloIvaRet"_s, u"IVA:"_s, u"txtIvaRet"_s, QRect(8775, 2025, 1005, 210),
         QRect(9975, 2010, 1590, 210)},
        {u"lblTituloIepsRet"_s, u"IEPS:"_s, u"txtIepsRet"_s, QRect(8775, 2220, 1005, 225),
         QRect(9975, 2205, 1590, 210)},
        {u"lblTituloIsrRet"_s, u"ISR:"_s, u"txtIsrRet"_s, QRect(8775, 2445, 1005, 270),
         QRect(9975, 2430, 1590, 210)}};
    for (const auto &[etiqueta, texto, campo, lugarEtiqueta, lugarCampo] : impuestos) {
        Etiqueta(g2, etiqueta, lugarEtiqueta, texto, true);
        auto *importe = Derecha(CampoEn(g2, campo, lugarCampo, {}, u"$#,##0.00"_s));
        if (etiqueta.endsWith(u"Exento"))
            importe->Text = u"0"_s;
    }
    Etiqueta(g2, u"lblImpuestosRetenidos"_s, QRect(7560, 2025, 1065, 360), u"IMPUESTOS RETENIDOS"_s, true);
    Etiqueta(g2, u"Label81"_s, QRect(7230, 90, 540, 180), u"TOTAL IMPUESTOS TRASLADADOS:"_s)->Visible = false;
    CampoEn(g2, u"txtTotalImpuestosTrasladados"_s, QRect(7815, 120, 390, 180), u"TotalImpuestosTrasladados"_s,
            u"$#,##0.00"_s)
        ->Visible = false;
    Etiqueta(g2, u"Label82"_s, QRect(7230, 315, 540, 180), u"TOTAL IMPUESTOS RETENIDOS"_s)->Visible = false;
    CampoEn(g2, u"txtTotalImpuestosRetenidos"_s, QRect(7815, 330, 360, 180), u"TotalImpuestosRetenidos"_s,
            u"$#,##0.00"_s)
        ->Visible = false;
    // The rate tables nothing fills: only their first rows take part in
    // closing up the summary.
    const QList<int> topsTraslados = {2760, 3000, 3195, 3435};
    const QList<int> topsRetenciones = {3645, 3840, 4035, 4230};
    for (int i = 0; i < 4; ++i) {
        const QString sufijo = i == 0 ? QString() : QString::number(i + 1);
        const QString porc = i == 0 ? QString() : QString::number(i + 1);
        const int t = topsTraslados[i];
        CampoEn(g2, u"txtDescTraslados"_s + sufijo, QRect(7515, t, 1200, 195), u"DESCTRASLADADOS"_s)
            ->Visible = false;
        CampoEn(g2, u"txtTasaTraslado"_s + sufijo, QRect(8775, t, 600, 195), u"TASATRASLADADOS"_s,
                u"#,##0.00"_s)
            ->Visible = false;
        Etiqueta(g2, u"lblporc1"_s + porc, QRect(9400, t, 200, 195), u"%"_s)->Visible = false;
        CampoEn(g2, u"txtTotalTraslados"_s + sufijo, QRect(9975, t, 1605, 195), u"IMPORTETRASLADADOS"_s,
                u"$#,##0.00"_s)
            ->Visible = false;
        const int r = topsRetenciones[i];
        CampoEn(g2, u"txtDescRetenciones"_s + sufijo, QRect(7515, r, 1200, 195), u"DESCRETENCIONES"_s)
            ->Visible = false;
        CampoEn(g2, u"txtTasaRetenciones"_s + sufijo, QRect(8775, r, 600, 195), u"TASARETENCIONES"_s,
                u"#,##0.00"_s)
            ->Visible = false;
        Etiqueta(g2, u"lblporc2"_s + porc, QRect(9400, r, 200, 195), u"%"_s)->Visible = false;
        CampoEn(g2, u"txtRetenciones"_s + sufijo, QRect(9975, r, 1605, 195), u"IMPORTERETENCIONES"_s,
                u"$#,##0.00"_s)
            ->Visible = false;
    }

    Etiqueta(g2, u"Label78"_s, QRect(2040, 4875, 1665, 255), u"Metodo de Pago:"_s, true);
    CampoEn(g2, u"txtMetodoPago"_s, QRect(3720, 4875, 5445, 255), u"MetodoPago"_s);
    auto *qr = g2.Agregar<ImagenInforme>(u"imgCBB"_s, QRect(75, 4935, 1845, 1845));
    qr->SizeMode = ImagenInforme::Ajuste::Estirar;
    Etiqueta(g2, u"Label30"_s, QRect(2010, 5130, 5910, 180), u"SELLO DIGITAL DEL EMISOR"_s, true);
    CampoEn(g2, u"Field9"_s, QRect(1980, 5310, 9615, 405), u"SELLO"_s);
    Etiqueta(g2, u"LabelSelloSat"_s, QRect(1980, 5745, 5925, 180), u"SELLO DIGITAL DEL SAT"_s, true);
    CampoEn(g2, u"FieldSelloSat"_s, QRect(1965, 5925, 9615, 405), u"SELLOSAT"_s);
    Etiqueta(g2, u"Label35"_s, QRect(1965, 6345, 5910, 180),
             u"CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"_s, true);
    CampoEn(g2, u"Field16"_s, QRect(1980, 6555, 9600, 405), u"CADENATIMBRE"_s);
    for (const QString &sello : {u"Field9"_s, u"FieldSelloSat"_s, u"Field16"_s}) {
        auto *campo = C<CampoInforme>(sello);
        campo->Font.setPointSizeF(5.5);
        campo->WrapAnywhere = true;
    }
    Etiqueta(g2, u"Label23"_s, QRect(11295, 4995, 120, 285), u"Pago en una sola exhibición"_s)->Visible =
        false;
    CampoEn(g2, u"Field41"_s, QRect(6210, 4665, 720, 195), u"NumCtaPag"_s)->Visible = false;
    g2.Agregar<SaltoPagina>(u"PageBreak1"_s, 7020)->Enabled = false;
    g2.Format = [this] { GroupFooter2Format(); };

    // The driver's optional footers, hidden until it shows them.
    SeccionInforme &g4 = *Seccion(u"GroupFooter4"_s);
    g4.Visible = false;
    g4.Height = 3000;
    CampoEn(g4, u"Field19"_s, QRect(0, 0, 11520, 200), u"ADDENDA"_s)->Visible = false;
    CampoEn(g4, u"Field34"_s, QRect(0, 0, 11520, 200))->Visible = false;
    g4.Agregar<FiguraInforme>(u"Shape4"_s, QRect(0, 200, 11520, 2750));
    g4.Agregar<FiguraInforme>(u"Shape5"_s, QRect(60, 260, 11400, 2630));
    Etiqueta(g4, u"Label42"_s, QRect(150, 320, 1500, 260), u"PAGARÉ"_s, true)->Font.setPointSize(10);
    Etiqueta(g4, u"Label44"_s, QRect(8000, 320, 1200, 200), u"BUENO POR"_s, true);
    Etiqueta(g4, u"IMPPAGARE"_s, QRect(9200, 320, 2200, 200), {});
    Etiqueta(g4, u"Label47"_s, QRect(150, 620, 300, 200), u"EN"_s, true);
    Etiqueta(g4, u"Label43"_s, QRect(450, 620, 3000, 200), {});
    Etiqueta(g4, u"Label48"_s, QRect(3500, 620, 300, 200), u"A"_s, true);
    Etiqueta(g4, u"FECHAPAGA"_s, QRect(3800, 620, 1600, 200), {});
    Etiqueta(g4, u"Label72"_s, QRect(5450, 620, 400, 200), u"DE"_s, true);
    Etiqueta(g4, u"ANIPAGA"_s, QRect(5850, 620, 800, 200), {});
    Etiqueta(g4, u"Label45"_s, QRect(150, 900, 6400, 200),
             u"DEBO(EMOS) Y PAGARÉ(MOS) INCONDICIONALMENTE POR ESTE PAGARÉ A LA ORDEN DE"_s);
    Etiqueta(g4, u"Label46"_s, QRect(6600, 900, 4800, 200), {});
    Etiqueta(g4, u"Label73"_s, QRect(150, 1150, 3000, 200), {});
    Etiqueta(g4, u"Label50"_s, QRect(3200, 1150, 700, 200), u"EL DÍA"_s, true);
    Etiqueta(g4, u"DIAPAGARE"_s, QRect(3900, 1150, 2500, 200), {});
    Etiqueta(g4, u"Label51"_s, QRect(150, 1400, 1500, 200), u"LA CANTIDAD DE:"_s, true);
    Etiqueta(g4, u"IMPAGARE"_s, QRect(1650, 1400, 2000, 200), {});
    Etiqueta(g4, u"Label49"_s, QRect(3700, 1400, 7700, 200), {});
    Etiqueta(g4, u"Label52"_s, QRect(150, 1650, 8900, 400),
             u"VALOR RECIBIDO A MI (NUESTRA) ENTERA SATISFACCIÓN. ESTE PAGARÉ ES MERCANTIL Y ESTÁ REGIDO POR "
             u"LA LEY "
             u"GENERAL DE TÍTULOS Y OPERACIONES DE CRÉDITO; DE NO PAGARSE A SU VENCIMIENTO CAUSARÁ INTERESES "
             u"MORATORIOS AL"_s);
    Etiqueta(g4, u"LBLPORINT"_s, QRect(9100, 1650, 900, 200), {});
    Etiqueta(g4, u"Label62"_s, QRect(10000, 1650, 1400, 200), u"% MENSUAL"_s, true);
    Etiqueta(g4, u"Label63"_s, QRect(9100, 1850, 900, 200), u"PLAZO:"_s, true);
    Etiqueta(g4, u"LBLPPLAZO"_s, QRect(10000, 1850, 1400, 200), {});
    Etiqueta(g4, u"Label53"_s, QRect(150, 2100, 1100, 200), u"NOMBRE:"_s, true);
    Etiqueta(g4, u"Label54"_s, QRect(1250, 2100, 5000, 200), {});
    Etiqueta(g4, u"Label55"_s, QRect(6300, 2100, 2000, 200), {});
    Etiqueta(g4, u"Label56"_s, QRect(150, 2300, 1100, 200), u"DOMICILIO:"_s, true);
    Etiqueta(g4, u"Label57"_s, QRect(1250, 2300, 5000, 200), {});
    Etiqueta(g4, u"Label58"_s, QRect(150, 2500, 1100, 200), u"COLONIA:"_s, true);
    Etiqueta(g4, u"Label59"_s, QRect(1250, 2500, 5000, 200), {});
    g4.Agregar<LineaInforme>(u"Line3"_s, 6500, 2600, 8800, 2600);
    Etiqueta(g4, u"Label61"_s, QRect(6500, 2630, 2300, 200), u"ACEPTO (AMOS)"_s, true);
    g4.Agregar<LineaInforme>(u"Line4"_s, 9000, 2600, 11300, 2600);
    Etiqueta(g4, u"Label60"_s, QRect(9000, 2630, 2300, 200), u"F I R M A   A V A L"_s, true);

    SeccionInforme &g5 = *Seccion(u"GroupFooter5"_s);
    g5.Visible = false;
    g5.Height = 300;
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

    m_gf3->Visible = false;
    m_gf3->Height = 0;
    m_gf3->Agregar<SubInforme>(u"SubAddenda"_s, QRect(0, 0, 11520, 0))->Visible = false;
    m_gf3->Format = [this] { GroupFooter3Format(); };

    PageFooter.Height = 300;
    Etiqueta(PageFooter, u"Label34"_s, QRect(0, 60, 7000, 200),
             u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s, true);
    auto *pagina = Derecha(CampoEn(PageFooter, u"Field20"_s, QRect(10300, 60, 550, 200)));
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Etiqueta(PageFooter, u"Label64"_s, QRect(10870, 60, 100, 200), u"/"_s);
    CampoEn(PageFooter, u"Field24"_s, QRect(10990, 60, 530, 200))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    PageFooter.Format = [this] { PageFooterFormat(); };

    // Beyond the right edge of the page: nothing of it prints.
    ReportFooter.Visible = false;
    ReportFooter.Height = 1400;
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
        top += 220;
    }

    m_arImpuestos = std::make_unique<ArImpuestosPartida>();
    m_arAduanales = std::make_unique<ArDatosAduanales>();
    m_arRelacionados = std::make_unique<ArDocRelacionados>();
}

void ArFactura40::ReportStart()
{
    InformeDocumento::ReportStart();
    m_lineas = 0;
    m_complemento.clear();
    m_catalogos.clear();
    paginas = 0;
    // The last page of a run hides the column captions for what follows.
    PageHeader.Visible = true;
}

QString ArFactura40::Catalogo(const QString &tabla, const QString &clave)
{
    const QString valor = clave.trimmed();
    if (valor.isEmpty())
        return {};
    const QString llave = tabla + u'\n' + valor;
    const auto it = m_catalogos.constFind(llave);
    if (it != m_catalogos.constEnd())
        return *it;
    ErrorBD error;
    const QString texto =
        Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(tabla, u"Clave"_s, valor, &error);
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
    const QString cp = Campo(u"LugarExpedicion"_s).toString().trimmed();
    if (!cp.isEmpty()) {
        Consulta q(u"SELECT CIUDAD, ESTADO FROM SUCURSALES WHERE CP = ? ORDER BY SUCURSAL LIMIT 1"_s);
        q << cp;
        if (!q.Ejecutar()) {
            Cancelar(q.Error());
            return;
        }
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
        const QString periodicidad = global->Valor(0, u"PERIODICIDAD"_s).toString();
        const QString meses = global->Valor(0, u"MESES"_s).toString();
        C<CampoInforme>(u"txtAnio"_s)->Text = global->Valor(0, u"AÑO"_s).toString();
        C<CampoInforme>(u"txtPeriodicidad"_s)->Text = Catalogo(u"CAT_PERIODICIDAD"_s, periodicidad);
        C<CampoInforme>(u"txtMeses"_s)->Text = Catalogo(u"CAT_MESES"_s, meses);
    }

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
    paginas = registros > 16 ? std::ceil(registros / 16.0) : 1;

    // The print rows carry no addenda: the fiscal block stays on its page.
    auto *salto = C<SaltoPagina>(u"PageBreak1"_s);
    const QVariant addenda = Campo(u"ADDENDA"_s);
    const bool sinAddenda = addenda.isNull() || addenda.toString().isEmpty();
    salto->Enabled = !sinAddenda;
    if (sinAddenda) {
        auto *campo = C(u"Field19"_s);
        campo->Visible = false;
        campo->Height = 0;
    }

    // A line of free text prints no quantity, price or amount.
    const Decimal cantidad = CampoNumero(u"CANTIDAD"_s);
    if (cantidad.EsCero() && CampoNumero(u"PRECIO"_s).EsCero()) {
        C<CampoInforme>(u"Field27"_s)->Text.clear();
        C<CampoInforme>(u"txtPrecio"_s)->Text.clear();
        C<CampoInforme>(u"Field25"_s)->Text.clear();
    }
    if (cantidad.EsCero() && CampoNumero(u"importe"_s).EsCero()) {
        C<CampoInforme>(u"Field27"_s)->Text.clear();
        C<CampoInforme>(u"Field25"_s)->Text.clear();
    }

    const QVariant descuento = Campo(u"DESCRIPDESCUENTO"_s);
    if (!descuento.isNull())
        C<EtiquetaInforme>(u"Label40"_s)->Caption = descuento.toString();
    const QVariant letra = Campo(u"LETRA"_s);
    if (!letra.isNull()) {
        C<EtiquetaInforme>(u"lblLetra"_s)->Caption = letra.toString();
        if (C(u"ANIPAGA"_s)->Visible)
            C<EtiquetaInforme>(u"Label49"_s)->Caption = letra.toString();
    }

    // The property account has a place and no layout: it prints blank.
    const bool predial = HayColumna(u"clavepredial"_s);
    const bool conPredial = predial && !Campo(u"clavepredial"_s).toString().isEmpty();
    C(u"SubClavPredial"_s)->Visible = !predial || conPredial;
    Detail.Height = predial && !conPredial ? 585 : 600;

    auto *unidad = C<CampoInforme>(u"txtClaveUnidad"_s);
    unidad->Text = Catalogo(u"CAT_CLAVEUNIDAD"_s, unidad->Text);
    auto *producto = C<CampoInforme>(u"txtClaveProdServ"_s);
    producto->Text = Catalogo(u"CAT_CLAVEPRODSERV"_s, producto->Text);
    const QString objeto = Campo(u"OBJETOIMP"_s).toString();
    C<CampoInforme>(u"txtObjetoImp"_s)->Text = Catalogo(u"CAT_OBJETOIMP"_s, objeto);

    // Each line shows only its own taxes and customs data: a place not
    // filled here prints nothing.
    const QVariant control = Campo(u"control"_s);
    auto *lugarImpuestos = C<SubInforme>(u"SubImpuestos"_s);
    lugarImpuestos->Report = nullptr;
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
    if (Reporte::Detallado == 1 && DAduanales == 1) {
        FilasInforme aduanas = Filtrar(u"DATOSADUANALES"_s, u"CONTROL"_s, control);
        if (!aduanas.filas.isEmpty()) {
            m_arAduanales->DataSource = std::make_shared<OrigenFilas>(std::move(aduanas));
            lugarAduanas->Report = m_arAduanales.get();
        }
    }

    m_complemento = Campo(u"complemento"_s).toString();
    ++m_lineas;
}

void ArFactura40::GroupFooter1Format()
{
    auto *relacionados = C<SubInforme>(u"SubRelacionados"_s);
    relacionados->Report = nullptr;
    const FilasInforme *filas = Filas().Buscar(u"COMP_RELACIONADOS"_s);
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
    const QString tabla = TipoDeComprobante == u"E" ? u"NOTASCRED"_s : u"FACTURAS"_s;
    const FilasInforme *cabecera = Filas().Buscar(tabla);
    QVariant moneda;
    if (cabecera && !cabecera->filas.isEmpty())
        moneda = cabecera->Valor(0, u"MONEDA"_s);
    else
        moneda = Campo(u"MONEDA"_s);
    const QString m = moneda.toString().trimmed();
    // The authority's code EUR is the euro too.
    return m == u"Euro" || m == u"EUROS" || m == u"E" || m == u"EUR";
}

void ArFactura40::GroupFooter2Format()
{
    auto *salto = C<SaltoPagina>(u"PageBreak1"_s);
    if (salto->Enabled)
        PageHeader.Visible = false;

    const bool euro = MonedaEuro();
    if (euro)
        for (const QString &nombre : {u"Field18"_s, u"Field21"_s, u"Field17"_s, u"Field29"_s, u"Field30"_s,
                                      u"Field31"_s, u"Field32"_s, u"Field28"_s,
                                      u"txtTotalImpuestosRetenidos"_s, u"txtTotalImpuestosTrasladados"_s}) {
            auto *campo = C<CampoInforme>(nombre);
            Reformatear(campo, Campo(campo->DataField), PatronEuros);
        }

    // The tax rows count when their tax is a catalog code or name.
    QStringList conocidos;
    {
        Consulta q(u"SELECT C_IMPUESTO, DESCRIPCION FROM CAT_IMPUESTO"_s);
        if (!q.Ejecutar()) {
            Cancelar(q.Error());
            return;
        }
        while (q.Siguiente())
            conocidos << q.Valor(0).toString() << q.Valor(1).toString();
    }
    enum { Iva, Ieps, Isr, Impuestos };
    const auto cual = [](const QString &impuesto, bool contiene) {
        if (contiene ? (impuesto.contains(u"IVA"_s) || impuesto.contains(u"002"_s))
                     : (impuesto == u"IVA" || impuesto == u"002"))
            return int(Iva);
        if (impuesto == u"IEPS" || impuesto == u"003")
            return int(Ieps);
        if (impuesto == u"ISR" || impuesto == u"001")
            return int(Isr);
        return -1;
    };
    Decimal trasladado[Impuestos], retenido[Impuestos];
    bool visto[Impuestos] = {}, exento[Impuestos] = {}, ceroRetenido[Impuestos] = {};
    // Withheld amounts of one tax add up, whether stored by name or code.
    QMap<QString, Decimal> retenciones;
    if (const FilasInforme *filas = Filas().Buscar(u"IMPUESTOS"_s)) {
        const int iTipo = filas->Indice(u"RETENCIONOTRASLADO"_s), iImpuesto = filas->Indice(u"IMPUESTO"_s),
                  iFactor = filas->Indice(u"TIPOFACTOR"_s), iImporte = filas->Indice(u"IMPORTE"_s);
        for (const QVariantList &fila : filas->filas) {
            const QVariant impuesto = fila.value(iImpuesto);
            if (impuesto.isNull() || !conocidos.contains(impuesto.toString()))
                continue;
            const QString tipo = fila.value(iTipo).toString();
            const Decimal importe = NumeroDeValor(fila.value(iImporte)).value_or(Decimal());
            if (tipo == u"Traslado") {
                const QVariant factor = fila.value(iFactor);
                const int i = cual(impuesto.toString(), true);
                if (i < 0 || factor.isNull())
                    continue;
                if (factor.toString() == u"Exento") {
                    exento[i] = true;
                } else {
                    trasladado[i] += importe;
                    visto[i] = true;
                }
            } else if (tipo == u"Retencion") {
                retenciones[impuesto.toString()] += importe;
            }
        }
    }
    for (auto it = retenciones.cbegin(); it != retenciones.cend(); ++it) {
        const int i = cual(it.key(), false);
        if (i < 0)
            continue;
        if (it.value().EsCero() && retenido[i].EsCero())
            ceroRetenido[i] = true;
        else
            retenido[i] += it.value();
    }

    const QString patron = euro ? PatronEuros : PatronPesos;
    const QStringList titulosTras = {u"lblTituloIvaTras"_s, u"lblTituloIepsTras"_s, u"lblTituloIsrTras"_s};
    const QStringList camposTras = {u"txtIvaTras"_s, u"txtIepsTras"_s, u"txtIsrTras"_s};
    const QStringList titulosRet = {u"lblTituloIvaRet"_s, u"lblTituloIepsRet"_s, u"lblTituloIsrRet"_s};
    const QStringList camposRet = {u"txtIvaRet"_s, u"txtIepsRet"_s, u"txtIsrRet"_s};
    const QStringList titulosExento = {u"lblIvaExento"_s, u"lblIepsExento"_s, u"lblIsrExento"_s};
    const QStringList camposExento = {u"txtIvaExento"_s, u"txtIepsExento"_s, u"txtIsrExento"_s};
    for (int i = 0; i < Impuestos; ++i) {
        const bool tras = !trasladado[i].EsCero() || visto[i];
        const bool ret = !retenido[i].EsCero() || ceroRetenido[i];
        C(titulosTras[i])->Visible = tras;
        C(camposTras[i])->Visible = tras;
        C<CampoInforme>(camposTras[i])->Text = Formato(trasladado[i], patron);
        C(titulosRet[i])->Visible = ret;
        C(camposRet[i])->Visible = ret;
        C<CampoInforme>(camposRet[i])->Text = Formato(retenido[i], patron);
        C(titulosExento[i])->Visible = exento[i];
        C(camposExento[i])->Visible = exento[i];
        C<CampoInforme>(camposExento[i])->Text = Formato(Decimal(), patron);
    }

    // Close up the rows that show, one under the other.
    const auto fila = [this](const QString &etiqueta, const QString &campo, const QString &etiquetaAnterior,
                             const QString &campoAnterior) {
        const ControlInforme *anterior = C(etiquetaAnterior);
        Debajo(C(etiqueta), anterior, anterior->Visible);
        Debajo(C(campo), C(campoAnterior), anterior->Visible);
    };
    fila(u"lblIvaExento"_s, u"txtIvaExento"_s, u"lblTituloIvaTras"_s, u"txtIvaTras"_s);
    fila(u"lblTituloIepsTras"_s, u"txtIepsTras"_s, u"lblIvaExento"_s, u"txtIvaExento"_s);
    fila(u"lblIepsExento"_s, u"txtIepsExento"_s, u"lblTituloIepsTras"_s, u"txtIepsTras"_s);
    fila(u"lblTituloIsrTras"_s, u"txtIsrTras"_s, u"lblIepsExento"_s, u"txtIepsExento"_s);
    fila(u"lblIsrExento"_s, u"txtIsrExento"_s, u"lblTituloIsrTras"_s, u"txtIsrTras"_s);
    const ControlInforme *isrExento = C(u"lblIsrExento"_s);
    for (const QString &nombre : {u"lblImpuestosRetenidos"_s, u"lblTituloIvaRet"_s, u"txtIvaRet"_s})
        C(nombre)->Top = isrExento->Top + isrExento->Height;
    C(u"lblImpuestosRetenidos"_s)->Visible = C(u"lblTituloIvaRet"_s)->Visible ||
                                             C(u"lblTituloIepsRet"_s)->Visible ||
                                             C(u"lblTituloIsrRet"_s)->Visible;
    fila(u"lblTituloIepsRet"_s, u"txtIepsRet"_s, u"lblTituloIvaRet"_s, u"txtIvaRet"_s);
    fila(u"lblTituloIsrRet"_s, u"txtIsrRet"_s, u"lblTituloIepsRet"_s, u"txtIepsRet"_s);
    const ControlInforme *isrRet = C(u"lblTituloIsrRet"_s);
    for (const QString &nombre :
         {u"txtDescTraslados"_s, u"txtTasaTraslado"_s, u"lblporc1"_s, u"txtTotalTraslados"_s})
        Debajo(C(nombre), isrRet, isrRet->Visible);
    const ControlInforme *descTraslados = C(u"txtDescTraslados"_s);
    for (const QString &nombre :
         {u"txtDescRetenciones"_s, u"txtTasaRetenciones"_s, u"lblporc2"_s, u"txtRetenciones"_s})
        Debajo(C(nombre), descTraslados, descTraslados->Visible);
    const ControlInforme *descRetenciones = C(u"txtDescRetenciones"_s);
    for (const QString &nombre : {u"Label20"_s, u"Field28"_s}) {
        Debajo(C(nombre), descRetenciones, descRetenciones->Visible);
        C(nombre)->Top += 50;
    }

    // The observations, when there are any, push the fiscal block down.
    auto *observaciones = C<CampoInforme>(u"Field33"_s);
    const bool conObservaciones = !observaciones->Text.trimmed().isEmpty();
    observaciones->Height = conObservaciones ? 840 : 0;
    const ControlInforme *total = C(u"Field28"_s);
    int ancla = total->Top + total->Height;
    if (conObservaciones)
        ancla = qMax(ancla, observaciones->Top + observaciones->Height);

    for (const auto &[campo, tabla] :
         {std::pair{u"txtFormaPago"_s, u"CAT_FORMAPAGO"_s},
          std::pair{u"txtMetodoPago"_s, u"CAT_METODOPAGO"_s}, std::pair{u"txtMoneda"_s, u"CAT_MONEDA"_s},
          std::pair{u"txtTipoDeComprobante"_s, u"CAT_TIPODECOMPROBANTE"_s}}) {
        auto *c = C<CampoInforme>(campo);
        if (!c->Text.isEmpty())
            c->Text = Catalogo(tabla, c->Text);
    }

    // The fiscal footer under the totals and the observations.
    C(u"Label78"_s)->Top = ancla + 90;
    C(u"txtMetodoPago"_s)->Top = ancla + 90;
    const QStringList pila = {u"Label78"_s,       u"Label30"_s, u"Field9"_s, u"LabelSelloSat"_s,
                              u"FieldSelloSat"_s, u"Label35"_s, u"Field16"_s};
    for (int i = 1; i < pila.size(); ++i) {
        const ControlInforme *anterior = C(pila[i - 1]);
        C(pila[i])->Top = anterior->Top + anterior->Height;
    }
    C(u"imgCBB"_s)->Top = C(u"Label78"_s)->Top + 60;
    const ControlInforme *cadena = C(u"Field16"_s);
    auto *marco = C(u"Shape6"_s);
    marco->Height = cadena->Top + cadena->Height + 200;
    m_gf2->Height = marco->Top + marco->Height + 30;

    ImagenQR();
    CerosSinDesglose();
}

void ArFactura40::ImagenQR()
{
    auto *imagen = C<ImagenInforme>(u"imgCBB"_s);
    const QString tabla = TipoDeComprobante == u"E"   ? u"NOTASCRED"_s
                          : TipoDeComprobante == u"I" ? u"FACTURAS"_s
                                                      : QString();
    imagen->Picture = ImagenesImpreso::ImagenCBB(Campo(u"IMGCBBPAC"_s), sSerie, lFolio, tabla,
                                                 Campo(u"UUID"_s).toString(), imagen->Width);
}

void ArFactura40::CerosSinDesglose()
{
    if (!Generico(C<CampoInforme>(u"txtRFC"_s)->Text) || DESGLOCE != 0)
        return;
    for (const QString &nombre : {u"Field18"_s, u"Field21"_s, u"Field17"_s}) {
        auto *campo = C<CampoInforme>(nombre);
        campo->Text = u"0.00"_s;
        campo->Visible = true;
    }
}

void ArFactura40::GroupFooter3Format()
{
    m_gf3->Height = INCLUIRADDENDA == 1 ? 200 : 0;
}

void ArFactura40::GroupFooter8Format()
{
    // A promotion without a picture takes no room.
    auto *promocion = C<ImagenInforme>(u"ImgPromocion"_s);
    const bool conImagen = promocion->Visible && !promocion->Picture.isNull() && promocion->Height > 0;
    m_gf8->Height = conImagen ? promocion->Top + promocion->Height : 0;
}

void ArFactura40::PageFooterFormat()
{
    if (registros == m_lineas)
        PageHeader.Visible = false;
    // The issuer's seal caption stays on every page: hiding it on an early
    // page footer once hid it on the last page too.
    const int pagina = C<CampoInforme>(u"Field20"_s)->Text.toInt();
    if (pagina != paginas)
        return;
    for (const QString &nombre :
         {u"Label28"_s, u"lblLetra"_s, u"Field9"_s, u"Label35"_s, u"Field16"_s, u"Label18"_s, u"Label40"_s,
          u"Label20"_s, u"Label19"_s, u"txtIva"_s, u"Label5"_s})
        C(nombre)->Visible = true;
    CerosSinDesglose();
    for (const QString &nombre : {u"Field18"_s, u"Field21"_s, u"Field17"_s})
        C(nombre)->Visible = true;
}

void RegistrarArFactura40()
{
    Reporte::RegistrarInforme(u"ArFactura40"_s, [] { return std::make_shared<ArFactura40>(); });
}
