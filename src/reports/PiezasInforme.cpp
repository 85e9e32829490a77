/*
 * Builds the pieces that the cash-cut, purchases and inventory layouts share: captions, column
 * lists, a dated title, the page footer and the company header. Each helper adds controls to the
 * SeccionInforme it is given and sets that section's Height, with every measure in twips. The
 * labels returned (lblNow, lblReporte) are left empty, and the caller fills them, for instance
 * with Hora.
 */
#include "PiezasInforme.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace PiezasInforme {

EtiquetaInforme *Rotulo(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita, Qt::Alignment alineacion)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font = QFont(u"Arial"_s, 8, negrita ? QFont::Bold : QFont::Normal);
    // Every caption is top-aligned, whatever horizontal alignment is asked for.
    e->Alignment = alineacion | Qt::AlignTop;
    return e;
}

void Columnas(SeccionInforme &encabezado, int y, SeccionInforme &detalle, std::span<const Columna> columnas)
{
    constexpr int Alto = 220;
    // Each detail line is 240 twips: a 220-twip field plus a 20-twip gap.
    detalle.Height = Alto + 20;
    for (int i = 0; i < int(columnas.size()); ++i) {
        const Columna &c = columnas[i];
        const Qt::Alignment alineacion = c.derecha ? Qt::AlignRight : Qt::AlignLeft;
        // Captions are numbered from Label3, so column 0 is Label3 and column 2 is Label5.
        Rotulo(encabezado, u"Label"_s + QString::number(i + 3), QRect(c.x, y, c.ancho, Alto),
               QString::fromUtf16(c.titulo), true, alineacion)
            ->WordWrap = false;
        auto *campo = detalle.Agregar<CampoInforme>(QString::fromUtf16(c.nombre), QRect(c.x, 0, c.ancho, Alto),
                                                    QString::fromUtf16(c.dato), QString::fromUtf16(c.patron));
        campo->WordWrap = false;
        campo->Alignment = alineacion | Qt::AlignTop;
    }
}

QString TituloRango(const QString &titulo, const QDate &desde, const QDate &hasta)
{
    // The result is titulo, " del ", the first day, "  al  " with two spaces on each side, then
    // the last day.
    return titulo + u" del "_s + Formato(desde, u"dd/mm/yyyy"_s) + u"  al  "_s + Formato(hasta, u"dd/mm/yyyy"_s);
}

EtiquetaInforme *PieConHora(SeccionInforme &pie, int ancho, int arriba)
{
    constexpr int Alto = 220;
    const int y = arriba + 100;
    // With arriba 0, the rule sits at 40, the captions at 100, and the section is 400 twips high.
    pie.Height = arriba + 400;
    pie.Agregar<LineaInforme>(u"LinePie"_s, 0, arriba + 40, ancho, arriba + 40);
    Rotulo(pie, u"lblPagina"_s, QRect(0, y, 700, Alto), u"Página"_s);
    auto *pagina = pie.Agregar<CampoInforme>(u"txtPage"_s, QRect(750, y, 400, Alto));
    pagina->Alignment = Qt::AlignRight | Qt::AlignTop;
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Rotulo(pie, u"lblDe"_s, QRect(1200, y, 300, Alto), u"de"_s);
    // The engine fills the page number and the page count through SummaryType; no text is set
    // here.
    pie.Agregar<CampoInforme>(u"txtPageCount"_s, QRect(1550, y, 400, Alto))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    // lblNow is 3720 twips wide against the right edge; with ancho 11520 it starts at 7800.
    return Rotulo(pie, u"lblNow"_s, QRect(ancho - 3720, y, 3720, Alto), QString(), false, Qt::AlignRight);
}

EtiquetaInforme *EncabezadoEmpresa(SeccionInforme &encabezado, int ancho)
{
    encabezado.Height = 760;
    EtiquetaInforme *empresa = Rotulo(encabezado, u"lblEmpresa"_s, QRect(0, 0, ancho, 300),
                                      ModEstandar::NombreContribuyente, true, Qt::AlignHCenter);
    empresa->Font.setPointSize(12);
    encabezado.Agregar<LineaInforme>(u"Line1"_s, 0, 360, ancho, 360);
    encabezado.Agregar<LineaInforme>(u"Line2"_s, 0, 420, ancho, 420);
    // Format re-reads NombreContribuyente each time the header is formatted, so each page shows
    // the current value, not the one from build time.
    encabezado.Format = [empresa] { empresa->Caption = ModEstandar::NombreContribuyente; };
    // The title sits from 480 to 740 twips, inside the 760-twip header.
    return Rotulo(encabezado, u"lblReporte"_s, QRect(0, 480, ancho, 260), QString(), true, Qt::AlignHCenter);
}

QString Hora(const QDateTime &ahora)
{
    return Formato(ahora, u"dd/MMM/yyyy hh:mm:ss"_s);
}

} // namespace PiezasInforme
