/*
 * Writes a document as one HTML page in which each document page is a fixed-size white box and
 * each item an absolutely placed div or img inside it, with every position converted from twips to
 * CSS pixels by Px. Html builds the body first and writes each non-null image as its own PNG file
 * as it goes. It then writes the shared styles, either to a separate .css file or inline, and
 * writes the .html file last. Any failed write stops the export at once, and files already written
 * stay on disk.
 */
#include "Exportar.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace Exportar {

namespace {

// Twips as CSS pixels (96 to the inch), which browsers print at their size.
QString Px(double twips)
{
    // A twip is 1/1440 inch and a CSS pixel 1/96, so one pixel is 15 twips: 1440 twips, one inch,
    // gives "96.0px".
    return QString::number(twips / 15.0, 'f', 1) + QStringLiteral("px");
}

// Pages are relative boxes so that items can be placed absolutely inside them. .texto keeps blanks
// and line breaks and clips what overflows, .ajustado also wraps at blanks, and .cualquiera wraps
// anywhere, even inside a word.
QString Estilos()
{
    return QStringLiteral("body { background: #808080; margin: 0; }\n"
                          ".pagina { position: relative; background: #ffffff; margin: 12px auto; overflow: hidden; }\n"
                          ".texto { position: absolute; overflow: hidden; white-space: pre; }\n"
                          ".ajustado { white-space: pre-wrap; }\n"
                          ".cualquiera { white-space: pre-wrap; word-break: break-all; }\n"
                          ".imagen, .figura { position: absolute; }\n");
}

QString EstiloTexto(const ElementoDocumento &elemento)
{
    const QFont &letra = elemento.letra;
    // The point size falls back to 10 when the font has none, since QFont reports -1 for a font
    // sized in pixels.
    QString estilo = QStringLiteral("left:%1;top:%2;width:%3;height:%4;font-family:'%5';font-size:%6pt;color:%7;")
                         .arg(Px(elemento.lugar.left()), Px(elemento.lugar.top()), Px(elemento.lugar.width()),
                              Px(elemento.lugar.height()), letra.family().toHtmlEscaped(),
                              QString::number(letra.pointSizeF() > 0 ? letra.pointSizeF() : 10.0),
                              elemento.color.name());
    if (letra.bold())
        estilo += QStringLiteral("font-weight:bold;");
    if (letra.italic())
        estilo += QStringLiteral("font-style:italic;");
    if (letra.underline())
        estilo += QStringLiteral("text-decoration:underline;");
    // The background is written only for a valid color, so an item without one stays transparent.
    if (elemento.fondo.isValid())
        estilo += QStringLiteral("background:") + elemento.fondo.name() + u';';
    const Qt::Alignment alineacion = elemento.alineacion;
    // Right wins over center; left or justified text adds nothing and keeps the browser's default
    // alignment.
    if (alineacion & Qt::AlignRight)
        estilo += QStringLiteral("text-align:right;");
    else if (alineacion & Qt::AlignHCenter)
        estilo += QStringLiteral("text-align:center;");
    return estilo;
}

QString EstiloFigura(const ElementoDocumento &elemento)
{
    // Normalizing gives a rectangle stored with a negative width or height a non-negative size and
    // its true top-left corner.
    const QRect lugar = elemento.lugar.normalized();
    QString estilo = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                         .arg(Px(lugar.left()), Px(lugar.top()), Px(lugar.width()), Px(lugar.height()));
    // border-box keeps the border inside the box, so a bordered item covers the same area as it
    // would without a border.
    if (elemento.grosor > 0)
        estilo += QStringLiteral("border:%1 solid %2;box-sizing:border-box;").arg(Px(elemento.grosor), elemento.borde.name());
    // Only rectangles are filled; an image's fondo is ignored.
    if (elemento.tipo == ElementoDocumento::Tipo::Rectangulo && elemento.fondo.isValid())
        estilo += QStringLiteral("background:") + elemento.fondo.name() + u';';
    return estilo;
}

} // namespace

bool Html(const Documento &documento, const QString &prefijo, const OpcionesHtml &opciones, Fallo *fallo)
{
    // The base name is the prefix's file name without an .html ending, matched in any case:
    // "out/Informe.HTML" gives "Informe".
    QString base = QFileInfo(prefijo).fileName();
    if (base.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        base.chop(5);
    // The page defaults to the prefix's folder, and the images default to the page's folder.
    const QDir carpeta(opciones.carpeta.isEmpty() ? QFileInfo(prefijo).absolutePath() : opciones.carpeta);
    const QDir imagenes(opciones.carpetaImagenes.isEmpty() ? carpeta.absolutePath() : opciones.carpetaImagenes);
    // An empty base would give files named only ".html" and "_1.png", so the export fails here
    // before anything is written.
    if (base.isEmpty()) {
        if (fallo)
            *fallo = {static_cast<int>(QFileDevice::OpenError), QStringLiteral("El nombre de la página está vacío")};
        return false;
    }

    const QSizeF papel = TamanoPapel(documento);
    QString cuerpo;
    int numeroImagen = 0;
    // Page ids count from 1: the first page is "pagina1".
    for (qsizetype p = 0; p < documento.paginas.size(); ++p) {
        cuerpo += QStringLiteral("<div class=\"pagina\" id=\"pagina%1\" style=\"width:%2;height:%3;\">\n")
                      .arg(p + 1)
                      .arg(Px(papel.width()), Px(papel.height()));
        for (const ElementoDocumento &elemento : documento.paginas.at(p).elementos) {
            switch (elemento.tipo) {
            case ElementoDocumento::Tipo::Texto: {
                QString clase = QStringLiteral("texto");
                // Wrapping anywhere takes precedence over wrapping at blanks.
                if (elemento.ajustarEnCualquierParte)
                    clase += QStringLiteral(" cualquiera");
                else if (elemento.ajustar)
                    clase += QStringLiteral(" ajustado");
                cuerpo += QStringLiteral("<div class=\"%1\" style=\"%2\">%3</div>\n")
                              .arg(clase, EstiloTexto(elemento), elemento.texto.toHtmlEscaped());
                break;
            }
            case ElementoDocumento::Tipo::Imagen: {
                // A null image gets no file and no tag, and it does not advance numeroImagen, so
                // the file numbers stay consecutive.
                if (elemento.imagen.isNull())
                    break;
                // Images are numbered across the whole document, not per page: the third image of
                // "Informe" is Informe_3.png.
                const QString nombre = QStringLiteral("%1_%2.png").arg(base).arg(++numeroImagen);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                elemento.imagen.save(&buffer, "PNG");
                // The image file is written before its tag, so a failed write returns before any
                // HTML file exists.
                if (!EscribirArchivo(imagenes.filePath(nombre), png, fallo))
                    return false;
                // src is relative to the page's folder, so the page and its images can be moved
                // together; alt shows the item's control name.
                cuerpo += QStringLiteral("<img class=\"imagen\" src=\"%1\" alt=\"%2\" style=\"%3\">\n")
                              .arg(carpeta.relativeFilePath(imagenes.filePath(nombre)).toHtmlEscaped(),
                                   elemento.control.toHtmlEscaped(), EstiloFigura(elemento));
                break;
            }
            case ElementoDocumento::Tipo::Rectangulo:
                cuerpo += QStringLiteral("<div class=\"figura\" style=\"%1\"></div>\n").arg(EstiloFigura(elemento));
                break;
            case ElementoDocumento::Tipo::Linea: {
                // A rule across or down the page: a box of the line's width.
                ElementoDocumento regla = elemento;
                const QRect lugar = elemento.lugar.normalized();
                // A line is flattened along its longer side, and a tie goes horizontal: a 100×5
                // twip line becomes a 100-wide, 0-high box. The border-width override keeps only
                // the top and left borders, so the side with length draws one stroke of the line's
                // thickness.
                regla.lugar = lugar.height() <= lugar.width() ? QRect(lugar.left(), lugar.top(), lugar.width(), 0)
                                                               : QRect(lugar.left(), lugar.top(), 0, lugar.height());
                cuerpo += QStringLiteral("<div class=\"figura\" style=\"%1border-width:%2 0 0 %2;\"></div>\n")
                              .arg(EstiloFigura(regla), Px(elemento.grosor));
                break;
            }
            }
        }
        cuerpo += QStringLiteral("</div>\n");
    }

    QString cabeza = QStringLiteral("<meta charset=\"utf-8\">\n<title>") + opciones.titulo.toHtmlEscaped()
                     + QStringLiteral("</title>\n");
    // With crearCss the styles go to base.css beside the page, and the bare file name in href
    // resolves against the page's folder; otherwise they are embedded in a style element.
    if (opciones.crearCss) {
        const QString hoja = base + QStringLiteral(".css");
        if (!EscribirArchivo(carpeta.filePath(hoja), Estilos().toUtf8(), fallo))
            return false;
        cabeza += QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">\n").arg(hoja.toHtmlEscaped());
    } else {
        cabeza += QStringLiteral("<style>\n") + Estilos() + QStringLiteral("</style>\n");
    }
    const QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n") + cabeza
                         + QStringLiteral("</head>\n<body>\n") + cuerpo + QStringLiteral("</body>\n</html>\n");
    // The page is written last, in UTF-8 to match its meta charset.
    return EscribirArchivo(carpeta.filePath(base + QStringLiteral(".html")), html.toUtf8(), fallo);
}

} // namespace Exportar
