/*
 * Renders a document to PDF bytes through the same page-printing routines used for paper, at one
 * device unit per twip, and writes those bytes to a file.
 */
#include "Exportar.h"

#include "PuertoImpresora.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QPageLayout PaginaDelPapel(const Documento &documento)
{
    const QSizeF papel = TamanoPapel(documento);
    const bool apaisada = papel.width() > papel.height();
    const QSizeF derecho = apaisada ? papel.transposed() : papel;
    // QPageSize takes the upright size, so a wider sheet is swapped and marked landscape:
    // 15840×12240 twips becomes 8.5×11 inches, landscape.
    return QPageLayout(QPageSize(derecho / 1440.0, QPageSize::Inch), apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

namespace Exportar {

QByteArray BytesPdf(const Documento &documento)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope so that it is destroyed, which finishes the PDF,
        // before the buffer's bytes are returned.
        QPdfWriter pdf(&destino);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        pdf.setCreator(QStringLiteral("Kantelo"));
        pdf.setTitle(documento.titulo);
        pdf.setResolution(1440); // one device unit to the twip
        pdf.setPageLayout(PaginaDelPapel(documento));
        if (!ImprimirPaginas(pdf, documento, -1, -1)) {
            // A document without pages still makes a valid file: one blank page.
            QPainter pintor(&pdf);
            DibujarPagina(pintor, documento, 0, QRectF(QPointF(0, 0), TamanoPapel(documento)));
        }
    }
    return bytes;
}

bool Pdf(const Documento &documento, const QString &ruta, const OpcionesPdf &, Fallo *fallo)
{
    return EscribirArchivo(ruta, BytesPdf(documento), fallo);
}

} // namespace Exportar
