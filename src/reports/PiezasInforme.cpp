#include "PiezasInforme.h"

#include "core/base/Formato.h"

using namespace Qt::StringLiterals;

namespace PiezasInforme {

EtiquetaInforme *Rotulo(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita, Qt::Alignment alineacion)
{
    auto *e = s.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    e->Font = QFont(u"Arial"_s, 8, negrita ? QFont::Bold : QFont::Normal);
    e->Alignment = alineacion | Qt::AlignTop;
    return e;
}

QString TituloRango(const QString &titulo, const QDate &desde, const QDate &hasta)
{
    return titulo + u" del "_s + Formato(desde, u"dd/mm/yyyy"_s) + u"  al  "_s + Formato(hasta, u"dd/mm/yyyy"_s);
}

EtiquetaInforme *PieConHora(SeccionInforme &pie, int ancho)
{
    constexpr int Alto = 220;
    pie.Height = 400;
    pie.Agregar<LineaInforme>(u"LinePie"_s, 0, 40, ancho, 40);
    Rotulo(pie, u"lblPagina"_s, QRect(0, 100, 700, Alto), u"Página"_s);
    auto *pagina = pie.Agregar<CampoInforme>(u"txtPage"_s, QRect(750, 100, 400, Alto));
    pagina->Alignment = Qt::AlignRight | Qt::AlignTop;
    pagina->SummaryType = CampoInforme::Resumen::NumeroPagina;
    Rotulo(pie, u"lblDe"_s, QRect(1200, 100, 300, Alto), u"de"_s);
    pie.Agregar<CampoInforme>(u"txtPageCount"_s, QRect(1550, 100, 400, Alto))->SummaryType =
        CampoInforme::Resumen::TotalPaginas;
    return Rotulo(pie, u"lblNow"_s, QRect(ancho - 3720, 100, 3720, Alto), QString(), false, Qt::AlignRight);
}

QString Hora(const QDateTime &ahora)
{
    return Formato(ahora, u"dd/MMM/yyyy hh:mm:ss"_s);
}

} // namespace PiezasInforme
