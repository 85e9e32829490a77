#include "Exportar.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace Exportar {

namespace {

// The page of the PDF: the paper of the report with no margins of its own,
// since the report's margins are already in its items' places.
QPageLayout Pagina(const Documento &documento)
{
    const QSizeF papel = TamanoPapel(documento);
    const bool apaisada = papel.width() > papel.height();
    const QSizeF derecho = apaisada ? papel.transposed() : papel;
    return QPageLayout(QPageSize(derecho / 1440.0, QPageSize::Inch), apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

QByteArray BytesPdf(const Documento &documento)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&destino);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        pdf.setCreator(QStringLiteral("Kantelo"));
        pdf.setTitle(documento.titulo);
        pdf.setResolution(1440); // one device unit to the twip
        pdf.setPageLayout(Pagina(documento));
        QPainter pintor(&pdf);
        const QRectF hoja(QPointF(0, 0), TamanoPapel(documento));
        // A document without pages still makes a valid file: one blank page.
        const qsizetype paginas = qMax<qsizetype>(1, documento.paginas.size());
        for (qsizetype i = 0; i < paginas; ++i) {
            if (i > 0)
                pdf.newPage();
            DibujarPagina(pintor, documento, static_cast<int>(i), hoja);
        }
    }
    return bytes;
}

bool Pdf(const Documento &documento, const QString &ruta, const OpcionesPdf &, Fallo *fallo)
{
    return EscribirArchivo(ruta, BytesPdf(documento), fallo);
}

} // namespace Exportar
