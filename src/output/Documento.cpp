#include "Documento.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace {

// A picture's size on paper, in twips, from the resolution it carries; one
// without any is taken at the screen's 96 dots an inch.
QSizeF TamanoImpreso(const QImage &imagen)
{
    const double porPulgadaX = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() * 0.0254 : 96.0;
    const double porPulgadaY = imagen.dotsPerMeterY() > 0 ? imagen.dotsPerMeterY() * 0.0254 : 96.0;
    return {imagen.width() * 1440.0 / porPulgadaX, imagen.height() * 1440.0 / porPulgadaY};
}

QPen Trazo(const ElementoDocumento &elemento)
{
    if (elemento.grosor <= 0 || !elemento.borde.isValid())
        return Qt::NoPen;
    QPen trazo(elemento.borde);
    trazo.setWidthF(elemento.grosor);
    trazo.setJoinStyle(Qt::MiterJoin);
    return trazo;
}

// The painter works in twips here: a font sized in twips (twenty to the
// point) prints at the same size, and breaks its lines at the same words, on
// the screen, the printer and every file, whatever their resolution.
QFont LetraEnTwips(const QFont &letra)
{
    QFont enTwips(letra);
    const double puntos = letra.pointSizeF() > 0 ? letra.pointSizeF() : (letra.pixelSize() > 0 ? letra.pixelSize() * 0.75 : 10.0);
    enTwips.setPixelSize(qMax(1, qRound(puntos * 20)));
    return enTwips;
}

void DibujarElemento(QPainter &pintor, const ElementoDocumento &elemento)
{
    const QRectF lugar(elemento.lugar);
    switch (elemento.tipo) {
    case ElementoDocumento::Tipo::Texto: {
        if (elemento.fondo.isValid())
            pintor.fillRect(lugar, elemento.fondo);
        // An empty field draws nothing: no font, pen or clip to set.
        if (elemento.texto.isEmpty())
            break;
        int banderas = static_cast<int>(elemento.alineacion);
        if (elemento.ajustarEnCualquierParte)
            banderas |= Qt::TextWrapAnywhere;
        else if (elemento.ajustar)
            banderas |= Qt::TextWordWrap;
        const QFont letra = LetraEnTwips(elemento.letra);
        pintor.setFont(letra);
        pintor.setPen(elemento.color.isValid() ? elemento.color : QColor(Qt::black));
        // Most texts sit on one line inside their box: only one that could
        // spill over needs a clip, which costs every page a state change.
        const QFontMetricsF medida(letra);
        if (!elemento.texto.contains(u'\n') && medida.height() <= lugar.height() &&
            medida.horizontalAdvance(elemento.texto) <= lugar.width()) {
            pintor.drawText(lugar, banderas, elemento.texto);
            break;
        }
        pintor.save();
        pintor.setClipRect(lugar, Qt::IntersectClip);
        pintor.drawText(lugar, banderas, elemento.texto);
        pintor.restore();
        break;
    }
    case ElementoDocumento::Tipo::Linea:
        pintor.setPen(Trazo(elemento));
        pintor.drawLine(lugar.topLeft(), lugar.bottomRight());
        break;
    case ElementoDocumento::Tipo::Rectangulo:
        pintor.setPen(Trazo(elemento));
        pintor.setBrush(elemento.fondo.isValid() ? QBrush(elemento.fondo) : QBrush(Qt::NoBrush));
        pintor.drawRect(lugar);
        pintor.setBrush(Qt::NoBrush);
        break;
    case ElementoDocumento::Tipo::Imagen:
        if (!elemento.imagen.isNull())
            pintor.drawImage(lugar, elemento.imagen);
        break;
    }
}

} // namespace

QSizeF TamanoPapel(const Documento &documento)
{
    QSizeF tamano(documento.tamano);
    // The size may be given as the paper stands in its box: a landscape
    // page is drawn wider than tall either way.
    if (documento.orientacion == QPageLayout::Landscape && tamano.width() < tamano.height())
        tamano.transpose();
    return tamano;
}

void DibujarPagina(QPainter &pintor, const Documento &documento, int pagina, const QRectF &destino)
{
    const QSizeF papel = TamanoPapel(documento);
    if (papel.isEmpty() || destino.isEmpty())
        return;
    pintor.save();
    pintor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    pintor.translate(destino.topLeft());
    pintor.scale(destino.width() / papel.width(), destino.height() / papel.height());
    const QRectF hoja(QPointF(0, 0), papel);
    pintor.setClipRect(hoja, Qt::IntersectClip);
    pintor.fillRect(hoja, Qt::white);

    if (!documento.marcaDeAgua.isNull()) {
        QRectF marca(QPointF(0, 0), TamanoImpreso(documento.marcaDeAgua));
        marca.moveCenter(hoja.center());
        pintor.drawImage(marca, documento.marcaDeAgua);
    }
    if (pagina >= 0 && pagina < documento.paginas.size())
        for (const ElementoDocumento &elemento : documento.paginas.at(pagina).elementos)
            DibujarElemento(pintor, elemento);
    pintor.restore();
}
