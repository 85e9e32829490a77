/*
 * Produces the QR picture for printing. The stored picture is decoded first; failing that, a
 * symbol is made from the stamp's verification text. Either result is enlarged by SinSuavizado
 * without smoothing.
 */
#include "ImagenesImpreso.h"

#include "pac/CodigoQR.h"
#include "pac/ModTimbre.h"

#include <QByteArray>

namespace ImagenesImpreso {

QImage SinSuavizado(const QImage &imagen, int anchoTwips)
{
    if (imagen.isNull() || imagen.width() <= 0)
        return imagen;
    // Pixels needed for 600 dots per inch at 1440 twips per inch: 1800 twips give 750 pixels, so a
    // 37-pixel symbol gets factor (750 + 36) / 37 = 21, i.e. 777 pixels.
    const int objetivo = anchoTwips * 600 / 1440;
    const int factor = qMax(1, (objetivo + imagen.width() - 1) / imagen.width());
    if (factor == 1)
        return imagen;
    return imagen.scaled(imagen.width() * factor, imagen.height() * factor, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
}

QImage ImagenCBB(const QVariant &imgcbbpac, const QString &serie, int folio, const QString &tabla,
                 const QString &uuid, int anchoTwips)
{
    QImage imagen;
    const QByteArray bytes = imgcbbpac.isNull() ? QByteArray() : imgcbbpac.toByteArray();
    if (!bytes.isEmpty())
        imagen = QImage::fromData(bytes);
    // The symbol is made only when nothing was decoded and a uuid is present; if TextoQRDocumento
    // fails, a null image is returned.
    if (imagen.isNull() && !uuid.trimmed().isEmpty()) {
        QString texto, motivo;
        if (ModTimbre::TextoQRDocumento(serie, folio, tabla, uuid.trimmed(), texto, motivo))
            imagen = CodigoQR::Imagen(texto);
    }
    return SinSuavizado(imagen, anchoTwips);
}

} // namespace ImagenesImpreso
