/*
 * Turns an article code into a Code 128 image with the zint library, and can also write it as PNG.
 * Generar checks the text, has zint encode it and lay it out as vector rectangles, then paints
 * those rectangles, scaled, onto a white QImage. GuardarPng calls Generar and saves the result.
 * Every failure goes through Fallar, which fills the optional error text and returns false.
 */
#include "CodigoBarras.h"

#include <QPainter>

#include <memory>

#include <zint.h>

using namespace Qt::StringLiterals;

namespace CodigoBarras {

namespace {

// Deleter for the unique_ptr, so the zint symbol is freed on every return path, the early failures
// included.
struct LiberarSimbolo {
    void operator()(zint_symbol *simbolo) const { ZBarcode_Delete(simbolo); }
};

bool Fallar(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return false;
}

} // namespace

bool Generar(const QString &codigo, QImage *imagen, QString *error, int escala)
{
    if (codigo.isEmpty())
        return Fallar(error, u"El código está vacío"_s);
    // Rejected here, before zint, so the message is the program's own: 'é' (U+00E9) passes, while
    // '€' (U+20AC) is above 0xFF and stops the call.
    for (const QChar c : codigo)
        if (c.unicode() > 0xFF)
            return Fallar(error, u"El código tiene caracteres que el código de barras no admite"_s);
    std::unique_ptr<zint_symbol, LiberarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        return Fallar(error, u"No hay memoria para el código de barras"_s);
    simbolo->symbology = BARCODE_CODE128;
    // The text arrives as UTF-8 and the encoder turns it into Latin-1,
    // shifting the upper half with FNC4.
    simbolo->input_mode = UNICODE_MODE;
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 10;
    simbolo->height = 50;
    const QByteArray utf8 = codigo.toUtf8();
    int rc = ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                             static_cast<int>(utf8.size()));
    if (rc >= ZINT_ERROR)
        return Fallar(error, QString::fromLatin1(simbolo->errtxt));
    rc = ZBarcode_Buffer_Vector(simbolo.get(), 0);
    if (rc >= ZINT_ERROR || !simbolo->vector)
        return Fallar(error, QString::fromLatin1(simbolo->errtxt));

    const zint_vector &vector = *simbolo->vector;
    // Vector units become pixels by escala: a vector 100 wide at escala 2 gives a 200-pixel image,
    // and each rectangle's coordinates are multiplied the same way.
    QImage salida(qRound(vector.width * escala), qRound(vector.height * escala), QImage::Format_RGB32);
    salida.fill(Qt::white);
    QPainter pintor(&salida);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Qt::black);
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7) // the foreground, or black
            pintor.drawRect(QRectF(r->x * escala, r->y * escala, r->width * escala, r->height * escala));
    pintor.end();
    *imagen = salida;
    return true;
}

bool GuardarPng(const QString &codigo, const QString &ruta, QString *error, int escala)
{
    QImage imagen;
    if (!Generar(codigo, &imagen, error, escala))
        return false;
    if (!imagen.save(ruta, "PNG"))
        return Fallar(error, u"No se pudo escribir la imagen del código de barras"_s);
    return true;
}

} // namespace CodigoBarras
