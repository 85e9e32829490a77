/*
 * Lays out the issued-documents report: a page header of captions, one group per SERIE value, a
 * detail band per document and a report footer of general totals. Every column's position comes
 * from the Columnas table. Enlazado places both detail fields and summary fields by table index,
 * so captions, values and totals line up. The series sums come from Suma fields in the group
 * footer, not from Detail_Format. The general totals are added by hand in Detail_Format from
 * active documents only and written out by ReportFooter_BeforePrint.
 */
#include "ARREPDOC.h"

#include "ModReportes.h"

#include "core/base/Formato.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

namespace {

const QString PatronImporte = u"$#,##0.00"_s;

// Left edge and width of each column, in twips, across the landscape page.
struct Columna {
    const char16_t *titulo;
    int x;
    int ancho;
    bool importe;
};
// Each x is the previous x plus its width: FECHA is at 0 + 600, SERIE at 600 + 1000, and TOTAL
// ends at 13800 + 1300 = 15100, which equals Ancho. Changing one width means shifting every x
// after it.
constexpr Columna Columnas[] = {
    {u"STATUS", 0, 600, false},     {u"FECHA", 600, 1000, false},    {u"SERIE", 1600, 600, false},
    {u"FOLIO", 2200, 700, false},   {u"UUID", 2900, 3000, false},    {u"CLIENTE", 5900, 2600, false},
    {u"COSTO", 8500, 1100, true},   {u"SUBTOTAL", 9600, 1100, true}, {u"DESC.", 10700, 1000, true},
    {u"IVA", 11700, 1100, true},    {u"IVA RET", 12800, 1000, true}, {u"TOTAL", 13800, 1300, true},
};
constexpr int Ancho = 15100;
constexpr int Alto = 200;

// columna indexes Columnas directly with no check, so it must be 0 to 11.
QRect Lugar(int columna, int y = 0)
{
    return QRect(Columnas[columna].x, y, Columnas[columna].ancho, Alto);
}

// Only amount columns are right aligned. An empty dato gives an unbound field whose Text is set by
// hand, as the report footer totals do.
CampoInforme *Enlazado(SeccionInforme &s, const QString &nombre, int columna, const QString &dato,
                    const QString &patron = {})
{
    auto *c = s.Agregar<CampoInforme>(nombre, Lugar(columna), dato, patron);
    c->Font = QFont(u"Arial"_s, 7);
    c->WordWrap = false;
    if (Columnas[columna].importe)
        c->Alignment = Qt::AlignRight | Qt::AlignTop;
    return c;
}

} // namespace

ARREPDOC::ARREPDOC(FilasInforme filas)
{
    Caption = u"Reporte Mensual"_s;
    Orientation = QPageLayout::Landscape;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    PageHeader.Height = 800;
    lblTitulo = PageHeader.Agregar<EtiquetaInforme>(u"lblTitulo"_s, QRect(0, 0, Ancho, 320),
                                                    u"Reporte de Documentos Emitidos"_s);
    lblTitulo->Font.setPointSize(12);
    lblTitulo->Font.setBold(true);
    lblTitulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 400, Ancho, 400);
    for (int i = 0; i < int(std::size(Columnas)); ++i) {
        // Captions are named Label1 to Label12 by index and sit at y 480, below the rule at 400.
        auto *e = PageHeader.Agregar<EtiquetaInforme>(u"Label"_s + QString::number(i + 1), Lugar(i, 480),
                                                      QString::fromUtf16(Columnas[i].titulo));
        e->Font = QFont(u"Arial"_s, 7, QFont::Bold);
        if (Columnas[i].importe)
            e->Alignment = Qt::AlignRight | Qt::AlignTop;
    }

    // One group is keyed on the SERIE field. Its header shows the series name and its footer the
    // series sums.
    GrupoInforme &g = AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"SERIE"_s);
    g.Encabezado.Height = 240;
    auto *serie = g.Encabezado.Agregar<CampoInforme>(u"Field9"_s, QRect(0, 0, 2000, 220), u"SERIE"_s);
    serie->Font.setBold(true);

    Detail.Height = Alto + 20;
    // Field8 is kept so Detail_Format can write "A" or "C" into it on each row.
    Field8 = Enlazado(Detail, u"Field8"_s, 0, u"STATUS"_s);
    // This report prints dates month first.
    Enlazado(Detail, u"Field7"_s, 1, u"FECHA"_s, u"mm/dd/yyyy"_s);
    Enlazado(Detail, u"Field3"_s, 2, u"SERIE"_s);
    Enlazado(Detail, u"Field2"_s, 3, u"FOLIO"_s);
    Enlazado(Detail, u"Field15"_s, 4, u"UUID"_s);
    Enlazado(Detail, u"Field1"_s, 5, u"NOMBRE"_s);
    Enlazado(Detail, u"txtcosto"_s, 6, u"COSTO"_s, PatronImporte);
    Enlazado(Detail, u"txtSubtotal"_s, 7, u"SUBTOTAL"_s, PatronImporte);
    Enlazado(Detail, u"TxtDesc"_s, 8, u"DESCUENTO"_s, PatronImporte);
    Enlazado(Detail, u"txtIVA"_s, 9, u"IVA"_s, PatronImporte);
    Enlazado(Detail, u"txtIVARET"_s, 10, u"IVARET"_s, PatronImporte);
    Enlazado(Detail, u"txtTotal"_s, 11, u"TOTAL"_s, PatronImporte);
    Detail.Format = [this] { Detail_Format(); };

    SeccionInforme &pie = g.Pie;
    pie.Height = 300;
    auto *rotulo = pie.Agregar<EtiquetaInforme>(u"Label13"_s, QRect(2200, 40, 2400, Alto), u"*TOTALES DE LA SERIE:"_s);
    rotulo->Font = QFont(u"Arial"_s, 7, QFont::Bold);
    auto *serieFin = pie.Agregar<CampoInforme>(u"Field14"_s, QRect(4650, 40, 1200, Alto), u"SERIE"_s);
    serieFin->Font = QFont(u"Arial"_s, 7, QFont::Bold);
    const struct {
        const char16_t *nombre;
        int columna;
        const char16_t *dato;
    } sumas[] = {{u"txtTCostoSerie", 6, u"COSTO"}, {u"Field10", 7, u"SUBTOTAL"}, {u"Field20", 8, u"DESCUENTO"},
                 {u"Field11", 9, u"IVA"},          {u"Field19", 10, u"IVARET"}, {u"Field12", 11, u"TOTAL"}};
    // Each sum sits under its amount column, moved down to y 40 in the 300-high group footer and
    // made bold. Its Suma summary type makes it show a sum of its data field.
    for (const auto &s : sumas) {
        auto *c = Enlazado(pie, QString::fromUtf16(s.nombre), s.columna, QString::fromUtf16(s.dato), PatronImporte);
        c->Top = 40;
        c->Font.setBold(true);
        c->SummaryType = CampoInforme::Resumen::Suma;
    }

    ReportFooter.Height = 400;
    ReportFooter.Agregar<LineaInforme>(u"Line2"_s, 0, 40, Ancho, 40);
    auto *general = ReportFooter.Agregar<EtiquetaInforme>(u"Label14"_s, QRect(5900, 120, 2400, Alto), u"TOTAL GENERAL:"_s);
    general->Font = QFont(u"Arial"_s, 7, QFont::Bold);
    // These totals are unbound and sit at y 120 under columns 6 to 11. Their text comes only from
    // ReportFooter_BeforePrint.
    const auto total = [this](const QString &nombre, int columna) {
        auto *c = Enlazado(ReportFooter, nombre, columna, QString());
        c->Top = 120;
        c->Font.setBold(true);
        return c;
    };
    TCosto = total(u"TCosto"_s, 6);
    TSubtotal = total(u"TSubtotal"_s, 7);
    Tdesc = total(u"Tdesc"_s, 8);
    TIVA = total(u"TIVA"_s, 9);
    TIVARET = total(u"TIVARET"_s, 10);
    TTotal = total(u"TTotal"_s, 11);
    ReportFooter.Format = [this] { ReportFooter_BeforePrint(); };
}

// Every band gets its colour, so a white one follows a cancelled one; a
// cancelled document stays out of the general totals.
void ARREPDOC::Detail_Format()
{
    // The status is compared as text with ModReportes::Cancelado. The early return skips all six
    // running sums, but the row still prints its amounts.
    if (Campo(u"STATUS"_s).toString() == ModReportes::Cancelado) {
        Detail.BackColor = ColorCancelado;
        Field8->Text = u"C"_s;
        return;
    }
    Field8->Text = u"A"_s;
    Detail.BackColor = Qt::white;
    m_subtotal += CampoNumero(u"SUBTOTAL"_s);
    m_descuento += CampoNumero(u"DESCUENTO"_s);
    m_iva += CampoNumero(u"IVA"_s);
    m_ivaRet += CampoNumero(u"IVARET"_s);
    m_total += CampoNumero(u"TOTAL"_s);
    m_costo += CampoNumero(u"COSTO"_s);
}

void ARREPDOC::ReportFooter_BeforePrint()
{
    // This relies on every detail row having gone through Detail_Format, so each running sum is
    // complete.
    TSubtotal->Text = Formato(m_subtotal, PatronImporte);
    Tdesc->Text = Formato(m_descuento, PatronImporte);
    TIVA->Text = Formato(m_iva, PatronImporte);
    TIVARET->Text = Formato(m_ivaRet, PatronImporte);
    TTotal->Text = Formato(m_total, PatronImporte);
    TCosto->Text = Formato(m_costo, PatronImporte);
}

void ARREPDOC::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void ARREPDOC::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}
