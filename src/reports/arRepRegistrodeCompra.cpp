#include "arRepRegistrodeCompra.h"

#include "PiezasInforme.h"

#include "core/db/Conexion.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;
using PiezasInforme::Rotulo;

namespace {

constexpr int Ancho = 11520;
constexpr int Alto = 220;

struct Columna {
    const char16_t *titulo;
    const char16_t *nombre;
    const char16_t *dato;
    const char16_t *patron;
    int x;
    int ancho;
};
constexpr Columna Columnas[] = {
    {u"Folio Registro", u"txtArticulo", u"Folio", u"", 0, 1300},
    {u"Status", u"txtsatus", u"Status", u"", 1300, 1300},
    {u"Fecha Registro", u"txtFechaReg", u"Fecha", u"dd/mm/yyyy", 2600, 1500},
    {u"Fecha Factura Proveedor", u"txtFechaFactProveedor", u"FechaFactura", u"dd/mm/yyyy", 4100, 2200},
    {u"Plazo", u"txtPlazo", u"Plazo", u"", 6300, 800},
    {u"Fecha Vencimiento", u"txtFechaVencimiento", u"FechaVencimiento", u"dd/mm/yyyy", 7100, 1800},
    {u"Total", u"Field3", u"total", u"$#,##0.00", 8900, 2620},
};


} // namespace

QString arRepRegistrodeCompra::Titulo(const QDate &desde, const QDate &hasta)
{
    return PiezasInforme::TituloRango(u"Reporte de Registro de Compras"_s, desde, hasta);
}

arRepRegistrodeCompra::arRepRegistrodeCompra(FilasInforme filas)
{
    Caption = u"Reporte Registro de Compras"_s;
    DataSource = std::make_shared<OrigenFilas>(std::move(filas));

    PageHeader.Height = 760;
    lblEmpresa = Rotulo(PageHeader, u"lblEmpresa"_s, QRect(0, 0, Ancho, 300), ModEstandar::NombreContribuyente, true,
                        Qt::AlignHCenter);
    lblEmpresa->Font.setPointSize(12);
    PageHeader.Agregar<LineaInforme>(u"Line1"_s, 0, 360, Ancho, 360);
    PageHeader.Agregar<LineaInforme>(u"Line2"_s, 0, 420, Ancho, 420);
    lblReporte = Rotulo(PageHeader, u"lblReporte"_s, QRect(0, 480, Ancho, 260), QString(), true, Qt::AlignHCenter);
    PageHeader.Format = [this] { lblEmpresa->Caption = ModEstandar::NombreContribuyente; };

    GrupoInforme &g = AgregarGrupo(u"GrupoArticulo"_s, u"TotalArticulo"_s, u"PROVEEDOR"_s);
    g.Encabezado.Height = 860;
    Rotulo(g.Encabezado, u"Label1"_s, QRect(0, 40, 1100, Alto), u"Proveedor:"_s, true);
    auto *nombre = g.Encabezado.Agregar<CampoInforme>(u"txtNombreProv"_s, QRect(1150, 40, 8000, Alto), u"Nombre"_s);
    nombre->Font.setBold(true);
    Rotulo(g.Encabezado, u"Label2"_s, QRect(0, 320, Ancho, Alto), u"Detalle de Registro de Compras"_s, true,
           Qt::AlignHCenter);
    Detail.Height = Alto + 20;
    for (int i = 0; i < int(std::size(Columnas)); ++i) {
        const Columna &c = Columnas[i];
        const Qt::Alignment alineacion = i == 6 ? Qt::AlignRight : Qt::AlignLeft;
        Rotulo(g.Encabezado, u"Label"_s + QString::number(i + 3), QRect(c.x, 600, c.ancho, Alto),
               QString::fromUtf16(c.titulo), true, alineacion);
        auto *campo = Detail.Agregar<CampoInforme>(QString::fromUtf16(c.nombre), QRect(c.x, 0, c.ancho, Alto),
                                                   QString::fromUtf16(c.dato), QString::fromUtf16(c.patron));
        campo->WordWrap = false;
        campo->Alignment = alineacion | Qt::AlignTop;
    }
    g.Pie.Height = 120;
    g.Pie.Agregar<LineaInforme>(u"Line3"_s, 0, 40, Ancho, 40);

    lblNow = PiezasInforme::PieConHora(PageFooter, Ancho);
}

void arRepRegistrodeCompra::ReportStart()
{
    lblNow->Caption = PiezasInforme::Hora(Ahora);
    ModEstandar::ConfiguraVisorReporte(*this);
}

void arRepRegistrodeCompra::ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool)
{
    ModEstandar::AtenderHerramientaVisor(visor, Tool);
}

void arRepRegistrodeCompra::KeyPress(VisorReporte &visor, int &KeyAscii)
{
    ModEstandar::AtenderTeclaVisor(visor, KeyAscii);
}
