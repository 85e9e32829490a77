/*
 * Turns a text into a barcode image through libzint, drawing only the bar rectangles onto a white
 * image with QPainter. Generar checks the text, has libzint encode it and lay it out as vectors,
 * then paints each bar scaled by the module width; GuardarPng calls it and writes the result as a
 * PNG. Every failure returns a null image or false, and puts a reason in 'error' when the caller
 * passed one.
 */
#include "CodigoBarras.h"

#include <QPainter>

#include <memory>

#include <zint.h>

using namespace Qt::StringLiterals;

namespace CodigoBarras {

namespace {

// Deleter for the unique_ptr, so the symbol is freed on every return path of Generar, early
// failures included.
struct LiberarSimbolo {
    void operator()(zint_symbol *simbolo) const { ZBarcode_Delete(simbolo); }
};

// Failure result for both public functions: sets the reason only when 'error' is non-null, then
// gives a null image.
QImage Fallar(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return {};
}

} // namespace

int Code128()
{
    return BARCODE_CODE128;
}

QImage Generar(int estilo, const QString &datos, int escala, QString *error)
{
    if (datos.isEmpty())
        return Fallar(error, u"El código está vacío"_s);
    // From here on the symbol belongs to the unique_ptr; every return below frees it.
    std::unique_ptr<zint_symbol, LiberarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        return Fallar(error, u"No hay memoria para el código de barras"_s);
    simbolo->symbology = estilo;
    // The text arrives as UTF-8; Code 128 turns it into Latin-1, shifting
    // the upper half with FNC4, and refuses what Latin-1 lacks.
    simbolo->input_mode = UNICODE_MODE;
    // No human-readable text under the bars; the engine prints that text itself.
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 10;
    simbolo->height = 50;
    const QByteArray utf8 = datos.toUtf8();
    // libzint codes below ZINT_ERROR are warnings and the encoding goes on; only codes at or above
    // it fail, with libzint's own text as the reason.
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                        static_cast<int>(utf8.size())) >= ZINT_ERROR)
        return Fallar(error, QString::fromLatin1(simbolo->errtxt));
    // Lays the symbol out as vector shapes with no rotation; a missing vector counts as a failure
    // too.
    if (ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        return Fallar(error, QString::fromLatin1(simbolo->errtxt));

    const zint_vector &vector = *simbolo->vector;
    // A scale of zero or less is treated as 1, so the image is never empty because of a bad scale.
    const int factor = qMax(escala, 1);
    // Pixel size is the vector size times the scale, rounded: a symbol 100.4 units wide at scale 2
    // gives 201 pixels.
    QImage imagen(qRound(vector.width * factor), qRound(vector.height * factor), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Qt::black);
    // The rectangles form a linked list, ending at null.
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7) // the foreground, or black
            pintor.drawRect(QRectF(r->x * factor, r->y * factor, r->width * factor, r->height * factor));
    return imagen;
}

bool GuardarPng(int estilo, const QString &datos, const QString &ruta, QString *error, int escala)
{
    const QImage imagen = Generar(estilo, datos, escala, error);
    if (imagen.isNull())
        return false;
    if (imagen.save(ruta, "PNG"))
        return true;
    if (error)
        *error = u"No se pudo escribir la imagen del código de barras"_s;
    return false;
}

} // namespace CodigoBarras
