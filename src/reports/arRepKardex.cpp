/*
 * Builds the kardex report. Each page gets a company header and a footer with the time and page
 * numbers. Rows are grouped by GRUPO, and each group header shows the warehouse, the article and
 * its opening stock over the column titles; a group footer counts the group's lines. ReportStart
 * and each group header's Format reset the running balance in Saldo. Each detail line's Format
 * adds or subtracts that line's CANTIDAD by the sign ModReportes::SignoTipo gives its TIPO, then
 * prints the balance in Field1.
 */
#include "arRepKardex.h"

#include "Kardex.h"
#include "PiezasInforme.h"

#include "core/base/Formato.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;
using PiezasInforme::Rotulo;

namespace {

constexpr int Ancho = 11520;
constexpr int Alto = 220;
// Pattern for stock quantities with three decimals, shared by the opening stock and the running
// balance so both read alike.
const QString PatronExistencia = u"#,###,###,##0.000"_s;

// Field1's entry has no data column and no pattern, because its text is set by hand in
// Detail.Format rather than bound to the row.
constexpr PiezasInforme::Columna Columnas[] = {
    {u"Almacen", u"txtalmacen", u"Almacen", u"", 0, 1500, false},
    {u"Concepto", u"txtconcepto", u"Concepto", u"", 1500, 900, false},
    {u"Movimiento", u"txtmovimiento", u"Movimiento", u"", 2400, 1000, false},
    {u"Referencia", u"txtReferencia", u"Referencia", u"", 3400, 1000, false},
    {u"Fecha", u"txtfecha", u"FECHA", u"dd/mm/yyyy", 4400, 1100, false},
    {u"Quien", u"txtQuien", u"Quien", u"", 5500, 1500, false},
    {u"Cantidad", u"txtexistencia", u"Cantidad", u"#,##0.00", 7000, 1300, true},
    {u"Existencia", u"Field1", u"", u"", 8300, 1500, true},
    {u"Costo Promedio", u"txtcostopromedio", u"Costo", u"$#,##0.00", 9800, 1720, true},
};

// Adds a bound field in Arial 8 that never wraps, aligned right when derecha is set. It returns
// the field so the caller can adjust it, for example by making it bold.
CampoInforme *Enlazado(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &columna,
                    const QString &patron = {}, bool derecha = false)
{
    auto *c = s.Agregar<CampoInforme>(nombre, lugar, columna, patron);
    c->Font = QFont(u"Arial"_s, 8);
    c->WordWrap = false;
    c->Alignment = (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    return c;
}

} // namespace

QString arRepKardex::Titulo(const QDate &desde, const QDate &hasta)
{
    return u"Reporte de Kardex del "_s + Formato(desde, u"dd/mm/yyyy"_s) + u" al "_s +
           Formato(hasta, u"dd/mm/yyyy"_s);
}

arRepKardex::arRepKardex(FilasInforme filas)
{
    Caption = u"Kardex del Artículo"_s;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    lblReporte = PiezasInforme::EncabezadoEmpresa(PageHeader, Ancho);
    lblEmpresa = Control<EtiquetaInforme>(u"lblEmpresa"_s);

    // One group per article in each warehouse: GRUPO carries both.
    GrupoInforme &g = AgregarGrupo(u"GrupoArticulo"_s, u"TotalArticulo"_s, u"GRUPO"_s);
    SeccionInforme &cabecera = g.Encabezado;
    cabecera.Height = 1180;
    Rotulo(cabecera, u"Label1"_s, QRect(0, 40, 900, Alto), u"Almacen:"_s, true);
    Enlazado(cabecera, u"txtAlmacenT"_s, QRect(950, 40, 4000, Alto), u"Almacen"_s)->Font.setBold(true);
    Rotulo(cabecera, u"Label2"_s, QRect(0, 300, 900, Alto), u"Artículo:"_s, true);
    Enlazado(cabecera, u"txtclave"_s, QRect(950, 300, 1800, Alto), u"articulo"_s)->Font.setBold(true);
    Enlazado(cabecera, u"txtnombrearticulo"_s, QRect(2800, 300, 5000, Alto), u"descripcion"_s)->Font.setBold(true);
    Rotulo(cabecera, u"Label12"_s, QRect(7900, 300, 1700, Alto), u"Existencia Inicial:"_s, true);
    Enlazado(cabecera, u"txtexistenciainicial"_s, QRect(9600, 300, 1920, Alto), u"ExistenciaInicial"_s, PatronExistencia,
          true)
        ->Font.setBold(true);
    Rotulo(cabecera, u"Label13"_s, QRect(0, 600, Ancho, Alto), u"Detalle de Kardex"_s, true, Qt::AlignHCenter);
    PiezasInforme::Columnas(cabecera, 900, Detail, Columnas);
    Field1 = Control<CampoInforme>(u"Field1"_s);
    // Runs before each group's lines, so a balance never carries from one article into the next.
    cabecera.Format = [this] { Saldo = Decimal(); };
    Detail.Format = [this] {
        // Past the last row there is no TIPO or CANTIDAD to read, so Saldo is left as it is.
        if (FinDeDatos())
            return;
        // A positive sign adds the quantity, a negative one subtracts it, and zero leaves the
        // balance unchanged. For example, +5 then -2 prints 5.000 then 3.000.
        const int signo = ModReportes::SignoTipo(Campo(u"TIPO"_s).toString());
        if (signo > 0)
            Saldo += CampoNumero(u"CANTIDAD"_s);
        else if (signo < 0)
            Saldo -= CampoNumero(u"CANTIDAD"_s);
        Field1->Text = Formato(Saldo, PatronExistencia);
    };

    SeccionInforme &pie = g.Pie;
    pie.Height = 360;
    Rotulo(pie, u"Label14"_s, QRect(0, 40, 2000, Alto), u"Total de movimientos:"_s, true);
    auto *total = Enlazado(pie, u"TotalMovtos"_s, QRect(2050, 40, 1000, Alto), u"movimiento"_s);
    // Counts the group's lines rather than adding up their movimiento values.
    total->SummaryType = CampoInforme::Resumen::Cuenta;
    total->Font.setBold(true);
    pie.Agregar<LineaInforme>(u"Line3"_s, 0, 320, Ancho, 320);

    lblNow = PiezasInforme::PieConHora(PageFooter, Ancho);
}

void arRepKardex::ReportStart()
{
    // Cleared again here so each run of the report starts its balance from zero.
    Saldo = Decimal();
    lblNow->Caption = PiezasInforme::Hora(Ahora);
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepKardex::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepKardex::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
