/*
 * Renders each page of a document into a 200 dpi RGB image and writes all of them as the pages of
 * one LZW-compressed TIFF. The file goes to a temporary path supplied by EscribirPorTemporal. A
 * document without pages still yields one page. The first failure on any page stops the export and
 * returns the error.
 */
#include "Exportar.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <tiffio.h>

namespace Exportar {

namespace {

constexpr int PuntosPorPulgada = 200;

// The deleter makes TIFFClose run on every return path, including the early error returns.
struct CerrarTiff {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};

QImage PaginaEnImagen(const Documento &documento, int pagina)
{
    // Twips become pixels at 200 dpi: a sheet 12240 twips wide gives 1700 pixels.
    const QSizeF papel = TamanoPapel(documento) * PuntosPorPulgada / 1440.0;
    QImage imagen(papel.toSize(), QImage::Format_RGB888);
    // 200 dpi is stored as 7874 dots per meter after rounding.
    imagen.setDotsPerMeterX(qRound(PuntosPorPulgada / 0.0254));
    imagen.setDotsPerMeterY(qRound(PuntosPorPulgada / 0.0254));
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    DibujarPagina(pintor, documento, pagina, QRectF(QPointF(0, 0), papel));
    return imagen;
}

std::optional<Fallo> EscribirTiff(const Documento &documento, const QString &ruta)
{
    std::unique_ptr<TIFF, CerrarTiff> tiff(TIFFOpen(QFile::encodeName(ruta).constData(), "w"));
    if (!tiff)
        return Fallo{static_cast<int>(QFileDevice::OpenError), QStringLiteral("No se pudo crear el archivo TIFF")};
    const int paginas = static_cast<int>(documento.paginas.size());
    // At least one page is written, so an empty document still gives a valid file.
    for (int pagina = 0; pagina < qMax(1, paginas); ++pagina) {
        const QImage imagen = PaginaEnImagen(documento, pagina);
        TIFF *t = tiff.get();
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // Pages are numbered from 0, each followed by the total page count.
        TIFFSetField(t, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(pagina), static_cast<uint16_t>(qMax(1, paginas)));
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(imagen.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(imagen.height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // The horizontal predictor stores differences between neighboring pixels, which LZW
        // compresses well on flat areas such as a white page.
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(PuntosPorPulgada));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(PuntosPorPulgada));
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // Format_RGB888 rows are three contiguous 8-bit samples per pixel, which matches these
        // fields, so each scan line passes straight through.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (!documento.titulo.isEmpty())
            TIFFSetField(t, TIFFTAG_DOCUMENTNAME, documento.titulo.toUtf8().constData());
        for (int y = 0; y < imagen.height(); ++y)
            if (TIFFWriteScanline(t, const_cast<uchar *>(imagen.constScanLine(y)), static_cast<uint32_t>(y), 0) < 0)
                return Fallo{static_cast<int>(QFileDevice::WriteError), QStringLiteral("No se pudo escribir la imagen TIFF")};
        // Each directory closes one page; the fields set on the next pass describe the following
        // page.
        if (!TIFFWriteDirectory(t))
            return Fallo{static_cast<int>(QFileDevice::WriteError), QStringLiteral("No se pudo escribir la imagen TIFF")};
    }
    // Closing here flushes the file, so it is complete before success is returned.
    tiff.reset();
    return std::nullopt;
}

} // namespace

bool Tiff(const Documento &documento, const QString &ruta, Fallo *fallo)
{
    return EscribirPorTemporal(ruta, [&](const QString &temporal) { return EscribirTiff(documento, temporal); }, fallo);
}

} // namespace Exportar
