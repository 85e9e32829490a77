#include "CodigoBarras.h"

#include <zint.h>

#include <memory>

namespace CodigoBarras {

int Code128()
{
    return BARCODE_CODE128;
}

QImage Generar(int estilo, const QString &datos, int escala, QString *error)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo)
        return {};
    simbolo->symbology = estilo;
    simbolo->input_mode = UNICODE_MODE;
    simbolo->show_hrt = 0;
    simbolo->scale = float(qMax(escala, 1)) / 2.0f; // libzint draws 2 pixels a module at scale 1
    const QByteArray utf8 = datos.toUtf8();
    const int resultado =
        ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    if (resultado >= ZINT_ERROR || ZBarcode_Buffer(simbolo.get(), 0) >= ZINT_ERROR) {
        if (error)
            *error = QString::fromUtf8(simbolo->errtxt);
        return {};
    }
    const int ancho = simbolo->bitmap_width;
    const int alto = simbolo->bitmap_height;
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    const unsigned char *rgb = reinterpret_cast<const unsigned char *>(simbolo->bitmap);
    for (int y = 0; y < alto; ++y) {
        auto *linea = reinterpret_cast<QRgb *>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x, rgb += 3)
            linea[x] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    return imagen;
}

} // namespace CodigoBarras
