#include "arRepRegistrodeCompra.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "output/ModEstandarVisor.h"

using namespace Qt::StringLiterals;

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

EtiquetaInforme *Rotulo(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita = false, Qt::Alignment alineacion = Qt::AlignLeft)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font = QFont(u"Arial"_s, 8, negrita ? QFont::Bold : QFont::Normal);
    e->Alignment = alineacion | Qt::AlignTop;
    return e;
}

} // namespace

QString arRepRegistrodeCompra::Titulo(const QDate &desde, const QDate &hasta)
{
    return u"Reporte de Registro de Compras del "_s + Formato(desde, u"dd/mm/yyyy"_s) + u"  al  "_s +
           Formato(hasta, u"dd/mm/yyyy"_s);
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

    PageFooter.Height = 400;
    PageFooter.Agregar<LineaInforme>(u"Line4"_s, 0, 40, Ancho, 40);
    Rotulo(PageFooter, u"Label10"_s, QRect(0, 100, 700, Alto), u"Página"_s);
    auto *pagina = PageFooter.Agregar<CampoInforme>(u"txtPage"_s, QRect(750, 100, 400, Alto));
    pagina->Alignment = Qt::AlignRight | Qt::AlignTop;
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Rotulo(PageFooter, u"Label11"_s, QRect(1200, 100, 300, Alto), u"de"_s);
    PageFooter.Agregar<CampoInforme>(u"txtPageCount"_s, QRect(1550, 100, 400, Alto))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    lblNow = Rotulo(PageFooter, u"lblNow"_s, QRect(7800, 100, 3720, Alto), QString(), false, Qt::AlignRight);
}

void arRepRegistrodeCompra::ReportStart()
{
    lblNow->Caption = Formato(Ahora, u"dd/MMM/yyyy hh:mm:ss"_s);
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
