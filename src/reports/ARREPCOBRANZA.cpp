/*
 * Builds the collections reports from one description. The ArCobranza constructor lays out a page
 * header, a detail band and a report footer from a Miembro's title, customer flag, cancelled
 * status and column list, and the three subclasses differ only in the Miembro they pass. As rows
 * print, Detail_Format marks cancelled rows and adds the active ones into m_abono, m_totalFac and
 * m_saldos. ReportFooter_BeforePrint then turns those sums into the footer texts, so it needs
 * every detail row formatted first. The column positions found while laying out the detail band
 * also place the footer totals.
 */
#include "ARREPCOBRANZA.h"

#include "ModReportes.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

namespace {

// The currency format shared by the amount columns, their footer totals and the balance line.
const QString PatronImporte = u"$#,##0.00"_s;
// The full width across the landscape page, in the same units as the column widths. It is used for
// the centred labels and the rules.
constexpr int Ancho = 15100;
constexpr int Alto = 200;
constexpr int AnchoStatus = 600;

// Only these three data fields count as amounts. They get right alignment and the currency
// pattern, and the footer totals sit under them.
bool EsImporte(const QString &dato)
{
    return dato == u"TOTALFAC"_s || dato == u"ABONO"_s || dato == u"SALDOFAC"_s;
}

// The 7-point Arial used for every column caption and field. Bold is used for captions and totals.
QFont Letra(bool negrita = false)
{
    return QFont(u"Arial"_s, 7, negrita ? QFont::Bold : QFont::Normal);
}

} // namespace

ArCobranza::ArCobranza(const Miembro &m, FilasInforme filas) : m_cancelado(m.cancelado)
{
    Caption = u"Reporte Mensual"_s;
    Orientation = QPageLayout::Landscape;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    // Without the customer block the captions move up into its place.
    const int arriba = m.conCliente ? 0 : 500;
    // With the customer block, the header is 1500 high, the rule is at 1180 and the captions are
    // at 1240. Without it, arriba is 500, so the header is 1000, the rule is at 680 and the
    // captions are at 740.
    PageHeader.Height = 1500 - arriba;
    lblEmpresa = PageHeader.Agregar<EtiquetaInforme>(u"lblEmpresa"_s, QRect(0, 0, Ancho, 300),
                                                     ModEstandar::NombreContribuyente);
    lblEmpresa->Font.setPointSize(11);
    lblEmpresa->Font.setBold(true);
    lblEmpresa->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    lblTitulo = PageHeader.Agregar<EtiquetaInforme>(u"lblTitulo"_s, QRect(0, 320, Ancho, 280), m.titulo);
    lblTitulo->Font.setPointSize(10);
    lblTitulo->Font.setBold(true);
    lblTitulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    auto *lblCliente = PageHeader.Agregar<EtiquetaInforme>(u"lblCliente"_s, QRect(0, 680, 900, 220), u"Cliente:"_s);
    lblCliente->Font.setBold(true);
    auto *txtCliente = PageHeader.Agregar<CampoInforme>(u"txtCliente"_s, QRect(950, 680, 9000, 220), u"CONTRIBUYENTE"_s);
    auto *txtDireccion =
        PageHeader.Agregar<CampoInforme>(u"txtDireccion"_s, QRect(950, 920, 9000, 220), u"DIRECCION"_s);
    // The customer labels are added in both cases and are only hidden when conCliente is false.
    lblCliente->Visible = txtCliente->Visible = txtDireccion->Visible = m.conCliente;
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 1180 - arriba, Ancho, 1180 - arriba);
    // The hook that blanks the street is installed only when the customer block shows.
    if (m.conCliente)
        PageHeader.Format = [this] { PageHeader_Format(); };

    Detail.Height = Alto + 20;
    // The STATUS caption sits in the page header at x 0. Its field txtStatus sits under it in the
    // detail band, and the data columns start right after it, at AnchoStatus.
    auto *status = PageHeader.Agregar<EtiquetaInforme>(u"Label1"_s, QRect(0, 1240 - arriba, AnchoStatus, Alto),
                                                     u"STATUS"_s);
    status->Font = Letra(true);
    txtStatus = Detail.Agregar<CampoInforme>(u"txtStatus"_s, QRect(0, 0, AnchoStatus, Alto), u"ESTATUS"_s);
    txtStatus->Font = Letra();
    QHash<QString, QRect> lugares;
    // x walks left to right, and each column starts where the previous one ended. For
    // ARREPCOBRANZA, FOLIOPAG starts at 600, FECHA at 1700 and FORMAPAGO at 3000.
    int x = AnchoStatus;
    // Caption labels are numbered from Label2, because Label1 is the STATUS caption.
    int n = 2;
    for (const Columna &c : m.columnas) {
        const QString dato = QString::fromUtf16(c.dato);
        const bool importe = EsImporte(dato);
        const Qt::Alignment alineacion = (importe ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        auto *titulo = PageHeader.Agregar<EtiquetaInforme>(u"Label"_s + QString::number(n++),
                                                           QRect(x, 1240 - arriba, c.ancho, Alto),
                                                           QString::fromUtf16(c.titulo));
        titulo->Font = Letra(true);
        titulo->Alignment = alineacion;
        // Amounts get the currency pattern and FECHA prints day first. Every other field gets no
        // pattern.
        auto *campo = Detail.Agregar<CampoInforme>(QString::fromUtf16(c.control), QRect(x, 0, c.ancho, Alto), dato,
                                                   importe ? PatronImporte
                                                   : dato == u"FECHA"_s ? u"dd/mm/yyyy"_s
                                                                        : QString());
        campo->Font = Letra();
        campo->WordWrap = false;
        campo->Alignment = alineacion;
        // Each data field's rectangle is kept so the footer can place its totals under the
        // matching column. A data field listed twice keeps its later rectangle.
        lugares.insert(dato, QRect(x, 0, c.ancho, Alto));
        x += c.ancho;
    }
    Detail.Format = [this] { Detail_Format(); };

    ReportFooter.Height = 700;
    ReportFooter.Agregar<LineaInforme>(u"Line2"_s, 0, 40, Ancho, 40);
    const auto total = [&](const QString &nombre, const QString &dato) {
        // Each member lists TOTALFAC, ABONO and SALDOFAC, so every total finds its column. An
        // unlisted field would get an empty rectangle from value().
        auto *c = ReportFooter.Agregar<CampoInforme>(nombre, lugares.value(dato).translated(0, 100));
        c->Font = Letra(true);
        c->Alignment = Qt::AlignRight | Qt::AlignTop;
        return c;
    };
    txtTTotalFac = total(u"txtTTotalFac"_s, u"TOTALFAC"_s);
    txtTTotalAbono = total(u"txtTTotalAbono"_s, u"ABONO"_s);
    txtTTotalSaldo = total(u"txtTTotalSaldo"_s, u"SALDOFAC"_s);
    const QRect saldo = lugares.value(u"SALDOFAC"_s);
    // The caption is 1400 wide and ends 100 left of the SALDOFAC column. In ARREPCOBRANZA,
    // SALDOFAC starts at 12900, so the caption spans 11400 to 12800.
    auto *lblSaldo = ReportFooter.Agregar<EtiquetaInforme>(u"LblSaldo"_s, QRect(saldo.x() - 1500, 400, 1400, Alto),
                                                           u"Saldo Total:"_s);
    lblSaldo->Font = Letra(true);
    lblSaldo->Alignment = Qt::AlignRight | Qt::AlignTop;
    // This is the footer's second line, 400 down, under the SALDOFAC column.
    txtSaldoTotal = ReportFooter.Agregar<CampoInforme>(u"txtSaldoTotal"_s, saldo.translated(0, 400));
    txtSaldoTotal->Font = Letra(true);
    txtSaldoTotal->Alignment = Qt::AlignRight | Qt::AlignTop;
    ReportFooter.Format = [this] { ReportFooter_BeforePrint(); };
}

// For all customers the rows name no customer: the header names none.
void ArCobranza::PageHeader_Format()
{
    // Only the street needs clearing, because the name field already reads empty.
    if (Campo(u"CONTRIBUYENTE"_s).toString().isEmpty())
        Control<CampoInforme>(u"txtDireccion"_s)->Text.clear();
}

void ArCobranza::Detail_Format()
{
    // ESTATUS is compared as text with the member's cancelled value. The early return keeps a
    // cancelled row out of all three sums.
    if (Campo(u"ESTATUS"_s).toString() == m_cancelado) {
        Detail.BackColor = ColorCancelado;
        txtStatus->Text = u"C"_s;
        return;
    }
    // The text and colour are set again on each active row, so a previous cancelled row's red band
    // and "C" do not carry over.
    txtStatus->Text = u"A"_s;
    Detail.BackColor = Qt::white;
    // Every active row's payment counts, including repeated rows of one invoice.
    m_abono += CampoNumero(u"ABONO"_s);
    // An invoice on several rows (one a payment) counts its total once and
    // keeps the balance of its last row.
    const QString factura = Campo(u"SERIEFAC"_s).toString() + u'\x1f' + Campo(u"FOLIOFAC"_s).toString();
    // The key joins series and folio with the 0x1F separator, so series "A1" with folio "2" and
    // series "A" with folio "12" stay apart. Only the first row of an invoice adds its total.
    if (!m_saldos.contains(factura))
        m_totalFac += CampoNumero(u"TOTALFAC"_s);
    // Later rows overwrite the balance. For invoice A-7 with total 1000 on rows paying 300 then
    // 200, with balances 700 and 500, m_totalFac gains 1000, m_abono gains 500 and m_saldos keeps
    // 500.
    m_saldos.insert(factura, CampoNumero(u"SALDOFAC"_s));
}

void ArCobranza::ReportFooter_BeforePrint()
{
    // Adds up the last balance of each invoice seen among the active rows.
    Decimal saldo;
    for (const Decimal &s : std::as_const(m_saldos))
        saldo += s;
    txtTTotalFac->Text = Formato(m_totalFac, PatronImporte);
    txtTTotalAbono->Text = Formato(m_abono, PatronImporte);
    txtTTotalSaldo->Text = Formato(saldo, PatronImporte);
    // Saldo Total is billed minus paid, worked from the two running sums and not from m_saldos. In
    // the example above, 1000 - 500 = 500.
    txtSaldoTotal->Text = Formato(m_totalFac - m_abono, PatronImporte);
}

void ArCobranza::ReportStart()
{
    // Viewer setup and toolbar handling are delegated to the shared ModEstandar helpers.
    ModEstandar::ConfiguraVisorReporte(*this);
}

void ArCobranza::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

// This member shows the customer block and marks rows whose ESTATUS equals PagoCancelado. It has
// no customer column.
ARREPCOBRANZA::ARREPCOBRANZA(FilasInforme filas)
    : ArCobranza({u"Reporte de Cobranza"_s,
                  true,
                  ModReportes::PagoCancelado,
                  {{u"FOLIOPAG", u"txtFolioPag", u"FOLIOPAG", 1100},
                   {u"FECHA", u"txtFecha", u"FECHA", 1300},
                   {u"FORMA DE PAGO", u"txtFormaPag", u"FORMAPAGO", 2600},
                   {u"MONEDA", u"txtMoneda", u"MONEDA", 1200},
                   {u"SERIE FAC", u"txtSerieFac", u"SERIEFAC", 1100},
                   {u"FOLIO FAC", u"txtFolioFac", u"FOLIOFAC", 1200},
                   {u"TOTAL FAC", u"txtTotalFac", u"TOTALFAC", 1900},
                   {u"ABONO", u"txtAbono", u"ABONO", 1900},
                   {u"SALDO FAC", u"txtSaldoFac", u"SALDOFAC", 2000}}},
                 std::move(filas))
{
}

// This member has no customer block. Instead, each row's customer name is the first column, and
// the other widths are narrowed to fit it.
ARREPCOBRANZATODOS::ARREPCOBRANZATODOS(FilasInforme filas)
    : ArCobranza({u"Reporte de Cobranza"_s,
                  false,
                  ModReportes::PagoCancelado,
                  {{u"CLIENTE", u"Field1", u"NOMBRE", 2800},
                   {u"FOLIOPAG", u"txtFolioPag", u"FOLIOPAG", 900},
                   {u"FECHA", u"txtFecha", u"FECHA", 1100},
                   {u"FORMA DE PAGO", u"txtFormaPag", u"FORMAPAGO", 1800},
                   {u"MONEDA", u"txtMoneda", u"MONEDA", 900},
                   {u"SERIE FAC", u"txtSerieFac", u"SERIEFAC", 900},
                   {u"FOLIO FAC", u"txtFolioFac", u"FOLIOFAC", 1000},
                   {u"TOTAL FAC", u"txtTotalFac", u"TOTALFAC", 1700},
                   {u"ABONO", u"txtAbono", u"ABONO", 1700},
                   {u"SALDO FAC", u"txtSaldoFac", u"SALDOFAC", 1700}}},
                 std::move(filas))
{
}

// This member has no customer block, and a row is cancelled when its ESTATUS equals
// ReciboCancelado. It adds the payment's series and UUID columns.
ARREPCOBRANZAPAG::ARREPCOBRANZAPAG(FilasInforme filas)
    : ArCobranza({u"Reporte de Recibos de Pagos"_s,
                  false,
                  ModReportes::ReciboCancelado,
                  {{u"FECHA", u"txtFecha", u"FECHA", 1000},
                   {u"FOLIO", u"txtFolioPag", u"FOLIOPAG", 700},
                   {u"SERIE", u"Field2", u"SERIEPAG", 600},
                   {u"UUID", u"Field3", u"UUID", 2900},
                   {u"CLIENTE", u"Field1", u"NOMBRE", 2100},
                   {u"FORMA PAGO", u"txtFormaPag", u"FORMAPAGO", 1500},
                   {u"MONEDA", u"txtMoneda", u"MONEDA", 800},
                   {u"SERIE F.", u"txtSerieFac", u"SERIEFAC", 700},
                   {u"FOLIO F.", u"txtFolioFac", u"FOLIOFAC", 700},
                   {u"TOTAL F.", u"txtTotalFac", u"TOTALFAC", 1200},
                   {u"ABONO", u"txtAbono", u"ABONO", 1200},
                   {u"SALDO FAC", u"txtSaldoFac", u"SALDOFAC", 1200}}},
                 std::move(filas))
{
}
