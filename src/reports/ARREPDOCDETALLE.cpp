/*
 * Prints the issued-documents report with each document's line items beneath it. The constructor
 * splits the line rows into one FilasInforme per document, keyed by Tipo, Serie and Folio.
 * Detail_Format then hands the matching set to a subreport laid out by ARDetalleFactura. Active
 * documents add to the subtotal, IVA and total, which ReportFooter_BeforePrint writes out. Both
 * the main bands and the line-item bands are built by the Columnas helper, which pairs each
 * caption with a field at the same x.
 */
#include "ARREPDOCDETALLE.h"

#include "ARREPDOC.h"
#include "ModReportes.h"

#include "core/base/Formato.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

namespace {

const QString PatronImporte = u"$#,##0.00"_s;
constexpr int Ancho = 15100;
constexpr int Alto = 200;

// The parts are joined with the 0x1F separator so they cannot run together. The constructor and
// Detail_Format must build the key the same way, or no document finds its lines.
QString Llave(const QVariant &tipo, const QVariant &serie, const QVariant &folio)
{
    return tipo.toString() + u'\x1f' + serie.toString() + u'\x1f' + folio.toString();
}

struct Columna {
    const char16_t *titulo;
    const char16_t *control;
    const char16_t *dato;
    int x;
    int ancho;
    const char16_t *patron;
};

// A caption over each column and a field under it, amounts to the right.
void Columnas(SeccionInforme &titulos, int y, SeccionInforme &detalle, std::initializer_list<Columna> columnas)
{
    int n = 1;
    for (const Columna &c : columnas) {
        const QString patron = QString::fromUtf16(c.patron);
        // Alignment is inferred from the pattern. One starting with '$' or '#' is numeric and goes
        // right; an empty pattern goes left.
        const Qt::Alignment lado = (patron.startsWith(u'$') || patron.startsWith(u'#') ? Qt::AlignRight
                                                                                          : Qt::AlignLeft) |
                                   Qt::AlignTop;
        // Caption numbering restarts at Label1 on each call.
        auto *e = titulos.Agregar<EtiquetaInforme>(u"Label"_s + QString::number(n++), QRect(c.x, y, c.ancho, Alto),
                                                   QString::fromUtf16(c.titulo));
        e->Font = QFont(u"Arial"_s, 7, QFont::Bold);
        e->Alignment = lado;
        auto *f = detalle.Agregar<CampoInforme>(QString::fromUtf16(c.control), QRect(c.x, 0, c.ancho, Alto),
                                                QString::fromUtf16(c.dato), patron);
        f->Font = QFont(u"Arial"_s, 7);
        f->WordWrap = false;
        f->Alignment = lado;
    }
}

} // namespace

// This is the line-item layout the subreport prints: captions once in the report header and one
// line per item in the detail band. The first column starts at x 1200.
ARDetalleFactura::ARDetalleFactura()
{
    ReportHeader.Height = Alto + 40;
    Detail.Height = Alto + 20;
    Columnas(ReportHeader, 0, Detail,
             {{u"ARTICULO", u"Field1", u"ARTICULO", 1200, 1800, u""},
              {u"DESCRIPCION", u"Field2", u"DESCRIPCION", 3100, 5200, u""},
              {u"PARTIDA", u"Field3", u"PARTIDA", 8400, 900, u"#0"},
              {u"CANTIDAD", u"Field4", u"CANTIDAD", 9400, 1400, u"#,##0.00"},
              {u"PRECIO U.", u"Field5", u"PRECIO", 10900, 1800, u"$#,##0.00"},
              {u"IMPORTE", u"Field6", u"IMPORTE", 12800, 2000, u"$#,##0.00"}});
}

ARREPDOCDETALLE::ARREPDOCDETALLE(FilasInforme filas, const FilasInforme &lineas)
{
    Caption = u"Reporte Mensual"_s;
    Orientation = QPageLayout::Landscape;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));
    // Line rows keyed (F, A, 10), (F, A, 10) and (F, A, 11) give two sets, one of two rows and one
    // of one. Each set carries the full column list.
    for (int i = 0; i < lineas.filas.size(); ++i) {
        // operator[] creates an empty set the first time a key appears.
        FilasInforme &propias = m_lineas[Llave(lineas.Valor(i, u"Tipo"_s), lineas.Valor(i, u"Serie"_s),
                                               lineas.Valor(i, u"Folio"_s))];
        propias.columnas = lineas.columnas;
        propias.filas.append(lineas.filas.at(i));
    }

    PageHeader.Height = 800;
    auto *titulo = PageHeader.Agregar<EtiquetaInforme>(u"lblTitulo"_s, QRect(0, 0, Ancho, 320),
                                                       u"Reporte de Documentos Emitidos"_s);
    titulo->Font.setPointSize(12);
    titulo->Font.setBold(true);
    titulo->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 400, Ancho, 400);
    Columnas(PageHeader, 480, Detail,
             {{u"STATUS", u"Field8", u"STATUS", 0, 600, u""},
              {u"FECHA", u"Field7", u"FECHA", 600, 1100, u"dd/mm/yyyy"},
              {u"SERIE", u"Field3", u"SERIE", 1700, 700, u""},
              {u"FOLIO", u"Field2", u"FOLIO", 2400, 800, u""},
              {u"CLIENTE", u"Field1", u"NOMBRE", 3200, 4600, u""},
              {u"COSTO", u"txtcosto", u"COSTO", 7800, 1700, u"$#,##0.00"},
              {u"SUBTOTAL", u"txtSubtotal", u"SUBTOTAL", 9500, 1800, u"$#,##0.00"},
              {u"IVA", u"txtIVA", u"IVA", 11300, 1700, u"$#,##0.00"},
              {u"TOTAL", u"txtTotal", u"TOTAL", 13000, 2100, u"$#,##0.00"}});
    // Field8 is fetched back by name because Columnas does not return the fields it creates.
    // dynamic_cast gives null if that control is not a CampoInforme.
    Field8 = dynamic_cast<CampoInforme *>(Detail.Control(u"Field8"_s));
    // The band grows from 220 to 240 after its fields are placed. The subreport starts just below
    // them at y 220, with zero height.
    Detail.Height = Alto + 40;
    SubReporteDetFac = Detail.Agregar<SubInforme>(u"SubReporteDetFac"_s, QRect(0, Alto + 20, Ancho, 0));
    Detail.Format = [this] { Detail_Format(); };

    ReportFooter.Height = 400;
    ReportFooter.Agregar<LineaInforme>(u"Line2"_s, 0, 40, Ancho, 40);
    auto *general = ReportFooter.Agregar<EtiquetaInforme>(u"Label20"_s, QRect(5900, 120, 1900, Alto), u"TOTAL GENERAL:"_s);
    general->Font = QFont(u"Arial"_s, 7, QFont::Bold);
    const auto total = [this](const QString &nombre, int x, int ancho) {
        auto *c = ReportFooter.Agregar<CampoInforme>(nombre, QRect(x, 120, ancho, Alto));
        c->Font = QFont(u"Arial"_s, 7, QFont::Bold);
        c->Alignment = Qt::AlignRight | Qt::AlignTop;
        return c;
    };
    // The x values and widths repeat those of the SUBTOTAL, IVA and TOTAL columns, so moving a
    // column means changing these too.
    TSubtotal = total(u"TSubtotal"_s, 9500, 1800);
    TIVA = total(u"TIVA"_s, 11300, 1700);
    TTotal = total(u"TTotal"_s, 13000, 2100);
    ReportFooter.Format = [this] { ReportFooter_BeforePrint(); };
}

void ARREPDOCDETALLE::Detail_Format()
{
    // Finds this document's items with the same three fields the constructor keyed them by. The
    // main rows therefore need Tipo, Serie and Folio as well.
    const auto propias = m_lineas.constFind(Llave(Campo(u"Tipo"_s), Campo(u"Serie"_s), Campo(u"Folio"_s)));
    if (propias != m_lineas.cend()) {
        // m_detalle is one report reused for every document. Only its DataSource is replaced, with
        // a source built from this document's set.
        m_detalle.DataSource = std::make_shared<OrigenFilas>(*propias);
        SubReporteDetFac->Report = &m_detalle;
    }
    // The items are attached before the cancelled check, so a cancelled document still lists its
    // lines. Only the running sums skip it.
    if (Campo(u"STATUS"_s).toString() == ModReportes::Cancelado) {
        Detail.BackColor = ARREPDOC::ColorCancelado;
        Field8->Text = u"C"_s;
        return;
    }
    Field8->Text = u"A"_s;
    Detail.BackColor = Qt::white;
    // Only the subtotal, IVA and total are summed here. COSTO prints per row but has no general
    // total.
    m_subtotal += CampoNumero(u"SUBTOTAL"_s);
    m_iva += CampoNumero(u"IVA"_s);
    m_total += CampoNumero(u"TOTAL"_s);
}

void ARREPDOCDETALLE::ReportFooter_BeforePrint()
{
    // These are the sums from the active documents, formatted with the same currency pattern as
    // the rows.
    TSubtotal->Text = Formato(m_subtotal, PatronImporte);
    TIVA->Text = Formato(m_iva, PatronImporte);
    TTotal->Text = Formato(m_total, PatronImporte);
}

void ARREPDOCDETALLE::ReportStart()
{
    ModEstandar::ConfiguraVisorReporte(*this);
}

void ARREPDOCDETALLE::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}
