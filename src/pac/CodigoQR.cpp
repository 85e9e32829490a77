#include "CodigoQR.h"

#include <QBuffer>

#include <qrencode.h>

#include <cstring>
#include <memory>

namespace CodigoQR {

namespace {

constexpr int PixelesPorModulo = 4;
constexpr int ZonaSilencio = 4;

} // namespace

QImage Imagen(const QString &texto)
{
    const QByteArray bytes = texto.toLatin1();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!qr)
        return {};
    const int modulos = qr->width;
    const int lado = (modulos + 2 * ZonaSilencio) * PixelesPorModulo;
    QImage imagen(lado, lado, QImage::Format_Mono);
    imagen.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Every byte, the padding at the end of each row included: fill() leaves
    // that padding as it was, and the BMP carries it, so the same text would
    // not always give the same bytes.
    std::memset(imagen.bits(), 0, size_t(imagen.sizeInBytes()));
    for (int y = 0; y < modulos; ++y)
        for (int x = 0; x < modulos; ++x) {
            if (!(qr->data[y * modulos + x] & 1))
                continue;
            const int x0 = (x + ZonaSilencio) * PixelesPorModulo;
            const int y0 = (y + ZonaSilencio) * PixelesPorModulo;
            for (int dy = 0; dy < PixelesPorModulo; ++dy)
                for (int dx = 0; dx < PixelesPorModulo; ++dx)
                    imagen.setPixel(x0 + dx, y0 + dy, 1);
        }
    return imagen;
}

QByteArray Bmp(const QString &texto)
{
    const QImage imagen = Imagen(texto);
    if (imagen.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !imagen.save(&buffer, "BMP"))
        return {};
    return bytes;
}

} // namespace CodigoQR
