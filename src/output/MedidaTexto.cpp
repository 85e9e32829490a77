/*
 * Measures text in twips by running QFontMetricsF against a one-pixel image whose resolution is
 * 1440 dots an inch, so one device unit is one twip. Both measures first swap the font through
 * LetraFija.
 */
#include "MedidaTexto.h"

#include "core/base/Letras.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace MedidaTexto {

namespace {

// 1440 dots an inch in dots a metre, the resolution QImage keeps.
constexpr int PuntosPorMetro = 56693;

const QImage &Lienzo()
{
    // Built once and shared; only its resolution matters, so one pixel is enough.
    static const QImage lienzo = [] {
        QImage imagen(1, 1, QImage::Format_ARGB32_Premultiplied);
        imagen.setDotsPerMeterX(PuntosPorMetro);
        imagen.setDotsPerMeterY(PuntosPorMetro);
        return imagen;
    }();
    return lienzo;
}

int Flags(bool ajustar, bool cualquierParte)
{
    if (cualquierParte)
        return Qt::TextWrapAnywhere;
    return ajustar ? Qt::TextWordWrap : 0;
}

} // namespace

QFont LetraFija(const QFont &letra)
{
    QFont fija = letra;
    fija.setFamilies({Letras::Sustituto(letra.family())});
    // NoFontMerging stops missing glyphs being taken from other fonts, which would change the
    // measure.
    fija.setStyleStrategy(QFont::NoFontMerging);
    return fija;
}

int Alto(const QString &texto, const QFont &letra, int ancho, bool ajustar, bool cualquierParte)
{
    const QFontMetricsF metricas(LetraFija(letra), &Lienzo());
    // Empty text still measures one line's height.
    if (texto.isEmpty())
        return int(std::ceil(metricas.height()));
    // The 1e7 height leaves the box open downward; a width below 1 is raised to 1.
    const QRectF caja = metricas.boundingRect(QRectF(0, 0, qMax(ancho, 1), 1e7), Flags(ajustar, cualquierParte), texto);
    return int(std::ceil(caja.height()));
}

int Ancho(const QString &texto, const QFont &letra)
{
    const QFontMetricsF metricas(LetraFija(letra), &Lienzo());
    return int(std::ceil(metricas.horizontalAdvance(texto)));
}

} // namespace MedidaTexto
