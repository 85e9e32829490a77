/*
 * Builds the accounting voucher reports over rows taken from Polizas records. FilasPoliza turns
 * each record into a row keyed by lowercased column names, with tipo as a number, cargo and abono
 * as amounts, fecha as a date and other text trimmed. rpPoliza lays out a page header with titles,
 * print time and column headings, one detail line per row whose concept is indented by tipo, and
 * optionally a report-wide total. rpPolizagral reuses that layout without the report total and
 * adds a group per series with its own totals and a page break, taking page titles from its own
 * copy of the rows.
 */
#include "rpPoliza.h"

#include "PiezasInforme.h"

#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "output/ModEstandarVisor.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;
using PiezasInforme::Rotulo;

namespace {

// Ancho is the full width used by the titles and the total line; Alto is the height of one text
// line.
constexpr int Ancho = 11520;
constexpr int Alto = 220;
// The header, detail and totals all place the cargo and abono columns from these two rectangles,
// so headings, amounts and sums share the same edges.
const QRect LugarCargo(7200, 0, 2000, Alto);
const QRect LugarAbono(9400, 0, 2000, Alto);

// Amounts are right-aligned and unwrapped, so figures of different lengths end at the same right
// edge.
CampoInforme *Importe(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &dato,
                      const QString &patron)
{
    auto *campo = s.Agregar<CampoInforme>(nombre, lugar, dato, patron);
    campo->Alignment = Qt::AlignRight | Qt::AlignTop;
    campo->WordWrap = false;
    return campo;
}

// "TOTAL POLIZA" and the sums of both columns, over the group or the report.
void Totales(SeccionInforme &s, CampoInforme::Alcance alcance)
{
    s.Height = 400;
    s.Agregar<LineaInforme>(u"LineTotal"_s, LugarCargo.left(), 40, Ancho, 40);
    Rotulo(s, u"lblTotalPoliza"_s, QRect(4800, 100, 2200, Alto), u"TOTAL POLIZA"_s, true, Qt::AlignRight);
    for (const auto &[nombre, lugar, dato] : {std::tuple(u"txtTotalCargo"_s, LugarCargo, u"cargo"_s),
                                              std::tuple(u"txtTotalAbono"_s, LugarAbono, u"abono"_s)}) {
        // The sums sit 100 lower, under the rule, and use a currency pattern, while detail lines
        // use the plain pattern.
        CampoInforme *suma = Importe(s, nombre, lugar.translated(0, 100), dato, u"$#,##0.00"_s);
        suma->SummaryType = CampoInforme::Resumen::Suma;
        // The report footer passes Informe and the series footer passes Grupo.
        suma->SummaryRunning = alcance;
        suma->Font.setBold(true);
    }
}

} // namespace

namespace ModReportes {

FilasInforme FilasPoliza(const Polizas::Resultado &poliza)
{
    FilasInforme filas;
    // With no records, fixed names keep the detail fields' bindings pointing at existing columns.
    // Otherwise the first record's field names are lowercased (SERIE becomes serie) and every
    // record is read by those names.
    if (poliza.filas.isEmpty())
        filas.columnas = {u"tipo"_s, u"campo"_s, u"cargo"_s, u"abono"_s};
    else
        for (int i = 0; i < poliza.filas.first().count(); ++i)
            filas.columnas << poliza.filas.first().fieldName(i).toLower();
    for (const QSqlRecord &r : poliza.filas) {
        QVariantList fila;
        for (const QString &columna : std::as_const(filas.columnas)) {
            const QVariant v = r.value(columna);
            // A NULL stays a null QVariant in every column and is never converted.
            if (v.isNull())
                fila << QVariant();
            else if (columna == u"cargo"_s || columna == u"abono"_s)
                fila << QVariant::fromValue(ModEstandar::LeerImporte(v, 4));
            else if (columna == u"tipo"_s)
                fila << v.toInt();
            else if (columna == u"fecha"_s)
                fila << ModEstandar::LeerFecha(v);
            else
                fila << v.toString().trimmed();
        }
        filas.filas << fila;
    }
    return filas;
}

} // namespace ModReportes

// The public voucher always gets the report footer total.
rpPoliza::rpPoliza(FilasInforme filas) : rpPoliza(std::move(filas), true) {}

rpPoliza::rpPoliza(FilasInforme filas, bool totalPoliza)
{
    Caption = u"POLIZA"_s;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    PageHeader.Height = 1000;
    Label1 = Rotulo(PageHeader, u"Label1"_s, QRect(0, 0, Ancho, 300), u"POLIZA"_s, true, Qt::AlignHCenter);
    Label1->Font.setPointSize(12);
    Label2 = Rotulo(PageHeader, u"Label2"_s, QRect(0, 320, Ancho, 260), ModEstandar::NombreContribuyente, true,
                    Qt::AlignHCenter);
    // The field has no data column; ReportStart fills its text from Ahora using this pattern.
    txtFecha = PageHeader.Agregar<CampoInforme>(u"txtFecha"_s, QRect(Ancho - 3000, 620, 3000, Alto), QString(),
                                                u"m/d/yyyy h:mm:SS AM/PM"_s);
    txtFecha->Alignment = Qt::AlignRight | Qt::AlignTop;
    Rotulo(PageHeader, u"Label4"_s, QRect(Margen, 760, 3000, Alto), u"CONCEPTO"_s, true);
    Rotulo(PageHeader, u"Label5"_s, LugarCargo.translated(0, 760), u"CARGO"_s, true, Qt::AlignRight);
    Rotulo(PageHeader, u"Label6"_s, LugarAbono.translated(0, 760), u"ABONO"_s, true, Qt::AlignRight);

    Detail.Height = Alto + 20;
    Field1 = Detail.Agregar<CampoInforme>(u"Field1"_s, QRect(Margen, 0, 6000, Alto), u"campo"_s);
    Field1->WordWrap = false;
    Importe(Detail, u"Field2"_s, LugarCargo, u"cargo"_s, u"#,##0.00"_s);
    Importe(Detail, u"Field3"_s, LugarAbono, u"abono"_s, u"#,##0.00"_s);
    // A zero-sized field bound to tipo, so it takes no room in the line.
    Detail.Agregar<CampoInforme>(u"Field4"_s, QRect(0, 0, 0, 0), u"tipo"_s);
    Detail.Format = [this] {
        // At the end of the data the no-information message is shown and the indent step is
        // skipped.
        if (FinDeDatos()) {
            Mensajes::Mostrar(ModReportes::MensajeSinInformacion, Mensajes::Icono::Informacion,
                              Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
            return;
        }
        // For example, tipo 1 starts the concept at 360, while tipo 2, or a NULL tipo (read as 0),
        // starts it at 1200.
        Field1->Left = Campo(u"tipo"_s).toInt() != 1 ? Sangria : Margen;
    };

    // rpPolizagral passes false and puts its totals in each series' footer instead.
    if (totalPoliza)
        Totales(ReportFooter, CampoInforme::Alcance::Informe);
}

void rpPoliza::ReportStart()
{
    // Ahora is set when the object is constructed, unless a caller changes it before the report
    // starts.
    txtFecha->Text = Formato(Ahora, txtFecha->OutputFormat);
    ModEstandar::ConfiguraVisorReporte(*this);
}

void rpPoliza::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool, false);
}

// The base is initialized before m_filas, so the data source gets its copy before the move. The
// titles read m_filas by row index, so both must keep the same rows in the same order.
rpPolizagral::rpPolizagral(FilasInforme filas) : rpPoliza(filas, false), m_filas(std::move(filas))
{
    Caption = u"POLIZAS"_s;
    Label3 = Rotulo(PageHeader, u"Label3"_s, QRect(0, 620, 4000, Alto), QString(), true);

    GrupoInforme &g = AgregarGrupo(u"serie"_s, u"totalserie"_s, u"SERIE"_s);
    g.Encabezado.Height = Alto + 80;
    Field7 = g.Encabezado.Agregar<CampoInforme>(u"Field7"_s, QRect(0, 40, 2000, Alto), u"SERIE"_s);
    Field7->Font.setBold(true);
    Field8 = g.Encabezado.Agregar<CampoInforme>(u"Field8"_s, QRect(2200, 40, 3000, Alto), u"FECHA"_s,
                                                u"m/d/yyyy h:mm A"_s);
    // The caption stays empty until the titles lambda fills it.
    Label8 = Rotulo(PageFooter, u"Label8"_s, QRect(0, 100, Ancho, Alto), QString(), true, Qt::AlignHCenter);
    PageFooter.Height = 400;
    // The page header is formatted before the group's header, and after a
    // series' footer broke the page the current row is still that series'
    // last: the titles come from the row the page starts with.
    const auto titulos = [this](int fila) {
        const QString serie = m_filas.Valor(fila, u"SERIE"_s).toString();
        Label1->Caption = u"POLIZA FOLIO "_s + serie;
        Label3->Caption = Formato(m_filas.Valor(fila, u"FECHA"_s).toDateTime(), Field8->OutputFormat);
        Label8->Caption = u"POLIZA DE DOCUMENTO "_s + serie;
    };
    PageHeader.Format = [this, titulos] {
        // For example, if a series' footer broke the page while the current row was 4, the titles
        // come from row 5. A current row below 0 is read as row 0.
        titulos(std::max(FilaActual(), 0) + (m_siguiente ? 1 : 0));
        // Cleared so that later pages of the same series take their titles from the current row.
        m_siguiente = false;
    };
    // The group header sets the titles again from its own row, after the page header has already
    // run.
    g.Encabezado.Format = [this, titulos] { titulos(FilaActual()); };
    Totales(g.Pie, CampoInforme::Alcance::Grupo);
    g.Pie.Height += 40;
    // The footer grows by 40, and the break sits 20 above its new bottom edge.
    auto *salto = g.Pie.Agregar<SaltoPagina>(u"PageBreak1"_s, g.Pie.Height - 20);
    // Each series on its own page, and no blank page after the last.
    g.Pie.Format = [this, salto] { m_siguiente = salto->Visible = !FinDeDatos(); };
}
