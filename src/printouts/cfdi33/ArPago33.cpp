/*
 * Builds the printed CFDI 3.3 payment receipt. ReportStart swaps the data source for one row per
 * payment, made by FilasPorPago. For each payment, DetailFormat shows or hides the bank and chain
 * blocks, sizes the section with AltoPago and attaches the settled documents that Pagados picks
 * through the reused m_arPagados. The group footer adds the related CFDI. ReportFooterFormat
 * finishes the fiscal block with the QR and the seals frame.
 */
#include "ArPago33.h"

#include "core/base/Formato.h"
#include "printouts/cfdi40/ImagenesImpreso.h"
#include "printouts/cfdi40/ImpresoPagos40.h"
#include "printouts/cfdi40/PiezasImpreso.h"

using namespace Qt::StringLiterals;
using namespace PiezasImpreso;

namespace {

// When all fields of one of these lists have blank text, its block is hidden.
const QStringList Banco = {u"Field68"_s, u"Field69"_s, u"Field70"_s, u"Field71"_s, u"Field72"_s};
const QStringList Cadena = {u"Field79"_s, u"Field80"_s, u"Field81"_s, u"Field82"_s};

} // namespace

namespace Impreso33 {

int AltoPago(bool conBanco, bool conCadena)
{
    // For example, bank data without a chain gives 2085, and a chain without bank data still gives
    // 1230.
    if (!conBanco)
        return 1230;
    return conCadena ? 3075 : 2085;
}

FilasInforme FilasPorPago(const FilasDocumento &filas)
{
    // Without a RECEPCION_PAGOS table, or when that table is empty, the print rows come back
    // unchanged.
    const FilasInforme *pagos = filas.Buscar(u"RECEPCION_PAGOS"_s);
    if (!pagos || pagos->filas.isEmpty())
        return filas.impresion;
    FilasInforme r;
    r.columnas = filas.impresion.columnas;
    r.columnas << u"CONTROL_RP"_s;
    // Print row e is paired with payment e, up to the shorter of the two counts: 2 payments and 6
    // print rows give 2 rows, each ending with its payment's CONTROL_RP.
    for (int e = 0; e < pagos->filas.size() && e < filas.impresion.filas.size(); ++e) {
        QVariantList fila = filas.impresion.filas.at(e);
        fila << pagos->Valor(e, u"CONTROL_RP"_s);
        r.filas << fila;
    }
    return r;
}

FilasInforme Pagados(const FilasDocumento &filas, const QVariant &control, bool primero)
{
    FilasInforme r;
    const FilasInforme *pagados = filas.Buscar(u"PAGOS_DETDR"_s);
    // Without PAGOS_DETDR the result has neither columns nor rows.
    if (!pagados)
        return r;
    r.columnas = pagados->columnas;
    const FilasInforme *pagos = filas.Buscar(u"RECEPCION_PAGOS"_s);
    QList<QString> controles;
    if (pagos)
        for (int e = 0; e < pagos->filas.size(); ++e)
            if (!pagos->Valor(e, u"CONTROL_RP"_s).isNull())
                controles << pagos->Valor(e, u"CONTROL_RP"_s).toString();
    // The linking test covers every document before any filtering, so each payment of a receipt
    // uses the same rule.
    bool ligados = false;
    for (int i = 0; i < pagados->filas.size(); ++i)
        ligados = ligados || controles.contains(pagados->Valor(i, u"CONTROL_RP"_s).toString());
    for (int i = 0; i < pagados->filas.size(); ++i) {
        const QVariant suyo = pagados->Valor(i, u"CONTROL_RP"_s);
        // When linked, a document belongs only to the payment whose CONTROL_RP has the same text,
        // and a null on either side matches nothing. When unlinked, every document goes to the
        // call with primero true, so for three unlinked documents the first payment gets all three
        // and the others get none.
        const bool esDelPago =
            ligados ? !suyo.isNull() && !control.isNull() && suyo.toString() == control.toString() : primero;
        if (esDelPago)
            r.filas << pagados->filas.at(i);
    }
    return r;
}

} // namespace Impreso33

// m_arPagados is owned here and reused: each payment replaces its data source.
ArPago33::ArPago33(const QString &titulo) : m_arPagados(std::make_unique<ArDocRelPagos>())
{
    Caption = u"Recepción de pago"_s;
    Impreso33::Encabezado(*this, {titulo, u"Label79"_s, u"Field83"_s, u"Label125"_s, u"Field53"_s});
    PageHeader.Height = 0;
    GrupoInforme &g1 = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    g1.Encabezado.Height = 0;

    // One payment: its data, its bank's and its chain's, and the documents
    // it settles below.
    Detail.Height = 3075;
    Detail.Agregar<LineaInforme>(u"Line22"_s, 0, 0, 0, 3120);
    Detail.Agregar<LineaInforme>(u"Line23"_s, 11400, 0, 11400, 3120);
    auto *titulo123 =
        Etiqueta(Detail, u"Label123"_s, QRect(0, 0, 11400, 220), u"DATOS DE RECEPCION DE PAGO"_s, true);
    titulo123->BackColor = QColor(220, 220, 220);
    titulo123->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Rows 280 to 740 hold the general data, 1230 to 1690 the bank data, and 2085 the chain data;
    // each caption is 3000 wide and its field starts at left + 3050.
    const QList<std::tuple<QString, QString, QString, QString, int, int>> datos = {
        {u"Label113"_s, u"FECHA DE PAGO:"_s, u"Field73"_s, u"FECHAPAGO"_s, 100, 280},
        {u"Label114"_s, u"FORMA DE PAGO:"_s, u"Field78"_s, u"FORMADEPAGOP"_s, 5800, 280},
        {u"Label117"_s, u"MONTO:"_s, u"Field74"_s, u"MONTO"_s, 100, 510},
        {u"Label115"_s, u"MONEDA:"_s, u"Field75"_s, u"MONEDAP"_s, 5800, 510},
        {u"Label116"_s, u"TIPO DE CAMBIO:"_s, u"Field76"_s, u"TIPOCAMBIOP"_s, 100, 740},
        {u"Label118"_s, u"NUMERO DE OPERACION:"_s, u"Field77"_s, u"NUMOPERACION"_s, 5800, 740},
        {u"Label108"_s, u"RFC EMISOR CTA. ORDENANTE:"_s, u"Field68"_s, u"RFCEMISORCTAORD"_s, 100, 1230},
        {u"Label110"_s, u"CTA. ORDENANTE:"_s, u"Field70"_s, u"CTAORDENANTE"_s, 5800, 1230},
        {u"Label111"_s, u"RFC EMISOR CTA. BENEFICIARIO:"_s, u"Field71"_s, u"RFCEMISORCTABEN"_s, 100, 1460},
        {u"Label112"_s, u"CTA. BENEFICIARIO:"_s, u"Field72"_s, u"CTABENEFICIARIO"_s, 5800, 1460},
        {u"Label109"_s, u"NOMBRE BANCO ORD EXTRANJERO:"_s, u"Field69"_s, u"NOMBANEXTORD"_s, 100, 1690},
        {u"Label119"_s, u"TIPO CADENA DE PAGO:"_s, u"Field79"_s, u"TIPOCADPAGO"_s, 100, 2085},
        {u"Label120"_s, u"CERTIFICADO DE PAGO:"_s, u"Field80"_s, u"CERTPAGO"_s, 5800, 2085}};
    for (const auto &[etiqueta, texto, campo, columna, left, top] : datos) {
        Etiqueta(Detail, etiqueta, QRect(left, top, 3000, 200), texto, true);
        CampoEn(Detail, campo, QRect(left + 3050, top, 2500, 200), columna);
    }
    dynamic_cast<CampoInforme *>(Detail.Control(u"Field73"_s))->OutputFormat = u"yyyy-mm-ddThh:mm:ss"_s;
    // Line24 separates the general data from the bank block, and Line21 separates the bank block
    // from the chain block.
    Detail.Agregar<LineaInforme>(u"Line24"_s, 0, 1155, 11400, 1155);
    Detail.Agregar<LineaInforme>(u"Line21"_s, 0, 2010, 11400, 2010);
    Etiqueta(Detail, u"Label121"_s, QRect(100, 2315, 5500, 200),
             u"CADENA ORIGINAL DEL COMPROBANTE DE PAGO:"_s, true);
    Etiqueta(Detail, u"Label122"_s, QRect(5800, 2315, 5500, 200), u"SELLO DEL PAGO:"_s, true);
    for (const auto &[campo, columna, left] :
         {std::tuple{u"Field81"_s, u"CADPAGO"_s, 100}, std::tuple{u"Field82"_s, u"SELLOPAGO"_s, 5800}}) {
        auto *c = CampoEn(Detail, campo, QRect(left, 2515, 5500, 500), columna);
        c->Font.setPointSize(6);
        c->WrapAnywhere = true;
    }
    // The documents' place starts with no height; DetailFormat moves it to the payment's height.
    Detail.Agregar<SubInforme>(u"SubReportPagosRel"_s, QRect(0, 3075, 11400, 0));
    Detail.Format = [this] { DetailFormat(); };

    g1.Pie.Height = 0;
    g1.Pie.Agregar<LineaInforme>(u"Line25"_s, 0, 0, 11400, 0);
    g1.Pie.Agregar<SubInforme>(u"SubReportRelacionados"_s, QRect(0, 0, 11400, 0));
    // Line25 shows only when Relacionados gave the footer a height, that is, when related CFDI
    // were attached.
    g1.Pie.Format = [this, &g1] {
        Relacionados(g1.Pie, u"SubReportRelacionados"_s, false);
        Control(u"Line25"_s)->Visible = g1.Pie.Height > 0;
    };

    // The legend and "n/N" print on every page.
    Impreso33::PiePagina(PageFooter);

    ImpresoPagos40::BloqueFiscal(ReportFooter);
    // The page break is laid out disabled.
    ReportFooter.Agregar<SaltoPagina>(u"PageBreak1"_s, 3255)->Enabled = false;
    Pagare(ReportFooter, 3650);
    Etiqueta(ReportFooter, u"LBLGARANTIA"_s, QRect(0, 6900, 11400, 550), {})->CanGrow = true;
    ReportFooter.Agregar<ImagenInforme>(u"IMGCUPON"_s, QRect(0, 7500, 11400, 1400))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    Etiqueta(ReportFooter, u"LBLSERVICIO"_s, QRect(0, 8950, 11400, 450), {})->CanGrow = true;
    ReportFooter.Agregar<ImagenInforme>(u"ImgPromocion"_s, QRect(0, 9500, 11400, 1350))->SizeMode =
        ImagenInforme::Ajuste::Zoom;
    ReportFooter.Height = 3570;
    ReportFooter.Format = [this] { ReportFooterFormat(); };
}

void ArPago33::ReportStart()
{
    Informe33::ReportStart();
    // One band per payment, whatever lines the receipt has.
    DataSource = std::make_shared<OrigenFilas>(Impreso33::FilasPorPago(Filas()));
}

void ArPago33::DetailFormat()
{
    auto *monto = Control<CampoInforme>(u"Field74"_s);
    // A MONTO that is not a number leaves the field's text untouched.
    if (const std::optional<Decimal> valor = NumeroDeValor(Campo(u"MONTO"_s)))
        monto->Text = Formato(*valor, u"$###,###,###,##0.00####"_s);

    // True when every listed field's text, trimmed, is empty.
    const auto vacios = [this](const QStringList &campos) {
        for (const QString &c : campos)
            if (!Control<CampoInforme>(c)->Text.trimmed().isEmpty())
                return false;
        return true;
    };
    const bool conBanco = !vacios(Banco);
    // A chain needs bank data: chain fields without bank data stay hidden.
    const bool conCadena = conBanco && !vacios(Cadena);
    // Each payment shows its own rows: what one hid the next may show.
    for (const QString &c : Banco)
        Control(c)->Visible = conBanco;
    for (const QString &e :
         {u"Label108"_s, u"Label109"_s, u"Label110"_s, u"Label111"_s, u"Label112"_s, u"Line24"_s})
        Control(e)->Visible = conBanco;
    for (const QString &c : Cadena)
        Control(c)->Visible = conCadena;
    for (const QString &e : {u"Label119"_s, u"Label120"_s, u"Label121"_s, u"Label122"_s, u"Line21"_s})
        Control(e)->Visible = conCadena;
    // The side lines are stretched to the section's height: with bank data only, they run from 0
    // to 2085.
    const int alto = Impreso33::AltoPago(conBanco, conCadena);
    for (const QString &l : {u"Line22"_s, u"Line23"_s}) {
        auto *linea = Control<LineaInforme>(l);
        linea->Mover(linea->X1, 0, linea->X2, alto);
    }

    auto *lugar = Control<SubInforme>(u"SubReportPagosRel"_s);
    lugar->Top = alto;
    // The place is cleared first, so documents attached for one payment never carry over to the
    // next.
    lugar->Report = nullptr;
    // Only the first payment row receives the unlinked documents.
    FilasInforme pagados = Impreso33::Pagados(Filas(), Campo(u"CONTROL_RP"_s), FilaActual() == 0);
    if (!pagados.filas.isEmpty()) {
        m_arPagados->DataSource = std::make_shared<OrigenFilas>(std::move(pagados));
        lugar->Report = m_arPagados.get();
    }
    // A filled place adds 10 so the section can grow from inside: with bank data only and
    // documents, the height is 2085 + 10 = 2095.
    Detail.Height = alto + (lugar->Report ? 10 : 0);

    // The amount in words goes to Label49 only while ANIPAGA shows and LETRA is not null.
    if (Control(u"ANIPAGA"_s)->Visible && !Campo(u"LETRA"_s).isNull())
        Control<EtiquetaInforme>(u"Label49"_s)->Caption = Campo(u"LETRA"_s).toString();
}

void ArPago33::ReportFooterFormat()
{
    // The height stays the driver's: it reaches the lowest item it shows.
    auto *metodo = Control<CampoInforme>(u"Field43"_s);
    // The payment method prints in upper case.
    metodo->Text = metodo->Text.toUpper();
    auto *imagen = Control<ImagenInforme>(u"imgCBB"_s);
    // The QR is rebuilt on every footer with the PAGOS_FAC table and the fixed AnchoQR width.
    imagen->Picture = ImagenesImpreso::ImagenCBB(Campo(u"IMGCBBPAC"_s), sSerie, lFolio, u"PAGOS_FAC"_s,
                                                 Campo(u"UUID"_s).toString(), ImpresoPagos40::AnchoQR);
    ImpresoPagos40::AjustarMarcoSellos(*this);
}
