/*
 * Writes a document as RTF, placing each text and image item in a frame fixed at its position on
 * the page. Rtf first collects the distinct font families and text colors, because items refer to
 * them by table index. It then emits the header, paper size and zero margins, followed by each
 * page's frames, an empty paragraph, and a page break between pages. Images are embedded as
 * hex-encoded PNG.
 */
#include "Exportar.h"

#include "core/base/ModStringConverter.h"

#include <QBuffer>
#include <QImage>

namespace Exportar {

namespace {

QByteArray Numero(double valor)
{
    // RTF control words take integers, so twips are rounded to the nearest whole number.
    return QByteArray::number(qRound(valor));
}

// RTF text: its own characters escaped, Windows-1252 as \'hh, the rest as \uN.
QByteArray TextoRtf(const QString &texto)
{
    QByteArray rtf;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar caracter = texto.at(i);
        const ushort unidad = caracter.unicode();
        // Backslash and braces are RTF syntax, so each is preceded by a backslash: "{" becomes
        // "\{".
        if (caracter == u'\\' || caracter == u'{' || caracter == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(unidad);
        } else if (caracter == u'\n') {
            rtf += "\\line ";
        } else if (caracter == u'\r') {
            continue;
        } else if (unidad == u'\t') {
            rtf += "\\tab ";
        } else if (unidad >= 0x20 && unidad < 0x80) {
            rtf += static_cast<char>(unidad);
        } else if (const int ansi = ModStringConverter::CodigoAnsi(caracter); ansi >= 0x80) {
            rtf += "\\'" + QByteArray::number(ansi, 16).rightJustified(2, '0');
        } else if (unidad >= 0x20) {
            rtf += "\\u" + QByteArray::number(static_cast<short>(unidad)) + '?';
        }
    }
    return rtf;
}

QByteArray Color(const QColor &color)
{
    return "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) + "\\blue"
           + QByteArray::number(color.blue()) + ';';
}

// A frame fixed at its place on the page, as the item lies on paper.
QByteArray Marco(const ElementoDocumento &elemento)
{
    const QRect &lugar = elemento.lugar;
    // \pvpg and \phpg measure from the page edges, and the minus on \absh makes the height exact.
    // A width or height below 1 twip becomes 1.
    return "\\pard\\plain\\pvpg\\phpg\\posx" + Numero(lugar.left()) + "\\posy" + Numero(lugar.top()) + "\\absw"
           + Numero(qMax(1, lugar.width())) + "\\absh-" + Numero(qMax(1, lugar.height())) + "\\nowrap\\overlay";
}

} // namespace

bool Rtf(const Documento &documento, const QString &ruta, Fallo *fallo)
{
    QStringList familias;
    // The color table opens with an empty auto entry, so the color at index i in this list is
    // \cf(i+1). Black is always first, and only text items add colors.
    QList<QColor> colores{Qt::black};
    for (const PaginaDocumento &pagina : documento.paginas)
        for (const ElementoDocumento &elemento : pagina.elementos)
            if (elemento.tipo == ElementoDocumento::Tipo::Texto) {
                if (!familias.contains(elemento.letra.family()))
                    familias << elemento.letra.family();
                if (!colores.contains(elemento.color))
                    colores << elemento.color;
            }
    // Without any text item, Arial stands in so that \deff0 still names a font.
    if (familias.isEmpty())
        familias << QStringLiteral("Arial");

    const QSizeF papel = TamanoPapel(documento);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < familias.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + TextoRtf(familias.at(i)) + ";}";
    rtf += "}\n{\\colortbl;";
    for (const QColor &color : colores)
        rtf += Color(color);
    rtf += "}\n{\\info{\\title " + TextoRtf(documento.titulo) + "}}\n";
    rtf += "\\paperw" + Numero(papel.width()) + "\\paperh" + Numero(papel.height());
    // A sheet wider than it is tall is flagged as landscape.
    if (papel.width() > papel.height())
        rtf += "\\landscape";
    rtf += "\\margl0\\margr0\\margt0\\margb0\n";

    for (qsizetype p = 0; p < documento.paginas.size(); ++p) {
        for (const ElementoDocumento &elemento : documento.paginas.at(p).elementos) {
            if (elemento.tipo == ElementoDocumento::Tipo::Texto) {
                const QFont &letra = elemento.letra;
                rtf += Marco(elemento);
                const Qt::Alignment horizontal = elemento.alineacion & Qt::AlignHorizontal_Mask;
                // Right beats center, which beats justify; anything else gives \ql.
                rtf += horizontal & Qt::AlignRight ? "\\qr" : horizontal & Qt::AlignHCenter ? "\\qc"
                                                      : horizontal & Qt::AlignJustify     ? "\\qj"
                                                                                          : "\\ql";
                // \fs counts half-points: 10.5 pt gives 21, and a font without a point size gets
                // 20, which is 10 pt.
                rtf += "\\f" + QByteArray::number(familias.indexOf(letra.family())) + "\\fs"
                       + Numero(letra.pointSizeF() > 0 ? letra.pointSizeF() * 2 : 20) + "\\cf"
                       + QByteArray::number(colores.indexOf(elemento.color) + 1);
                if (letra.bold())
                    rtf += "\\b";
                if (letra.italic())
                    rtf += "\\i";
                if (letra.underline())
                    rtf += "\\ul";
                // The space ends the last control word so that the text does not run into it.
                rtf += ' ' + TextoRtf(elemento.texto) + "\\par\n";
            } else if (elemento.tipo == ElementoDocumento::Tipo::Imagen && !elemento.imagen.isNull()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                elemento.imagen.save(&buffer, "PNG");
                // \picw and \pich give the image's size in pixels, and \picwgoal and \pichgoal
                // give the frame's size in twips, so the reader scales the picture to its box.
                rtf += Marco(elemento) + "{\\pict\\pngblip\\picw" + QByteArray::number(elemento.imagen.width())
                       + "\\pich" + QByteArray::number(elemento.imagen.height()) + "\\picwgoal"
                       + Numero(elemento.lugar.width()) + "\\pichgoal" + Numero(elemento.lugar.height()) + '\n'
                       + png.toHex() + "}\\par\n";
            }
        }
        // An empty paragraph holds the page's frames; the next page starts anew.
        rtf += "\\pard\\plain\\par\n";
        // No \page follows the last page, so the file does not end with a blank page.
        if (p + 1 < documento.paginas.size())
            rtf += "\\page\n";
    }
    rtf += "}\n";
    return EscribirArchivo(ruta, rtf, fallo);
}

} // namespace Exportar
