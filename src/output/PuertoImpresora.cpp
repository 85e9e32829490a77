/*
 * Sends documents to printers through Qt. ImpresoraSistema::Imprimir shows the system print dialog
 * for a paged Documento and passes the chosen range to ImprimirPaginas, which draws each page with
 * DibujarPagina on the device. ImprimirLineas prints plain text lines on a named printer, the
 * current printer or a PDF file, and starts a new page whenever the next line would not fit. The
 * object keeps the current printer name, and the system default stands in until a name is set.
 * PuertoImpresora::Actual returns the installed port or else one static ImpresoraSistema, so all
 * printing goes through whichever port was installed last.
 */
#include "PuertoImpresora.h"

#include "Exportar.h"

#include "core/base/Letras.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Not owned. When it is null, Actual falls back to its static ImpresoraSistema.
PuertoImpresora *instalado = nullptr;

} // namespace

bool ImpresoraSistema::Imprimir(QWidget *padre, const Documento &documento, int desde, int hasta)
{
    const int paginas = static_cast<int>(documento.paginas.size());
    if (paginas == 0)
        return false;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(documento.titulo);
    impresora.setFullPage(true); // the items' places already hold the margins
    // The layout comes from the document, so the dialog opens on the document's own paper.
    impresora.setPageLayout(PaginaDelPapel(documento));
    // Set to the full document first, so a dialog opened with no range given still knows
    // 1..paginas.
    impresora.setFromTo(1, paginas);
    // If either bound is given, the range is preselected. A missing bound becomes 1 or paginas,
    // and both are clamped. Example with 5 pages: desde 3, hasta -1 gives 3..5; desde 0, hasta 9
    // gives 1..5.
    if (desde > 0 || hasta > 0) {
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(qBound(1, desde > 0 ? desde : 1, paginas),
                            qBound(1, hasta > 0 ? hasta : paginas, paginas));
    }
    QPrintDialog dialogo(&impresora, padre);
    // Limits the page numbers the user can type in the dialog to the document's pages.
    dialogo.setMinMax(1, paginas);
    if (dialogo.exec() != QDialog::Accepted)
        return false;

    // When no page range was chosen, -1 and -1 are passed, which ImprimirPaginas reads as all
    // pages.
    const bool rango = impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0;
    return ImprimirPaginas(impresora, documento, rango ? impresora.fromPage() : -1,
                           rango ? impresora.toPage() : -1);
}

QStringList ImpresoraSistema::Impresoras() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString ImpresoraSistema::ImpresoraActual() const
{
    // The flag separates "never set" from "set to an empty name". After EstablecerImpresoraActual
    // with an empty name this returns empty, not the system default.
    return m_actualElegida ? m_actual : QPrinterInfo::defaultPrinterName();
}

void ImpresoraSistema::EstablecerImpresoraActual(const QString &nombre)
{
    m_actual = nombre;
    m_actualElegida = true;
}

QString ImpresoraSistema::ImpresoraDelTrabajo(const TrabajoLineas &trabajo) const
{
    // The match is exact. A job naming "caja" when only "Caja" is installed goes to the current
    // printer.
    return Impresoras().contains(trabajo.impresora, Qt::CaseSensitive) ? trabajo.impresora
                                                                       : ImpresoraActual();
}

bool ImpresoraSistema::ImprimirLineas(const TrabajoLineas &trabajo, QString *error)
{
    // Stores the message only when the caller gave a place for it, and always yields false, so
    // each failure is a single return.
    auto fallar = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    // A printer of its own per job: the next job, of whatever kind, finds
    // the current printer as it was.
    QPrinter impresora(QPrinter::HighResolution);
    const QString nombre = ImpresoraDelTrabajo(trabajo);
    // A PDF file set through ImprimirEnPdf wins over any printer name. With neither, QPrinter
    // keeps the printer it starts with.
    if (!m_pdf.isEmpty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(m_pdf);
    } else if (!nombre.isEmpty()) {
        impresora.setPrinterName(nombre);
    }
    impresora.setDocName(trabajo.titulo);
    // Checked before painting begins, so an unknown printer fails with its name and no job is
    // started.
    if (!impresora.isValid())
        return fallar(QStringLiteral("La impresora ") + nombre + QStringLiteral(" no está disponible"));

    QPainter pintor;
    if (!pintor.begin(&impresora))
        return fallar(QStringLiteral("No se pudo iniciar la impresión en ") + nombre);
    QFont letra(Letras::Sustituto(trabajo.fuente));
    letra.setPointSizeF(trabajo.puntos);
    letra.setStyleHint(QFont::Monospace);
    pintor.setFont(letra);
    // Measured against the printer, so ascent, descent and line spacing are in the device's
    // high-resolution pixels, the same units as alto.
    const QFontMetricsF medida(letra, &impresora);
    // Height of the printable area in device pixels; lines are placed from its top edge.
    const qreal alto = impresora.pageLayout().paintRectPixels(impresora.resolution()).height();
    // The first baseline sits one ascent down, so the top of the first line touches the top of the
    // page.
    qreal y = medida.ascent();
    for (const QString &linea : trabajo.lineas) {
        // A new page starts when this line's descent would pass the bottom. Example: ascent 40,
        // descent 10, spacing 55, alto 200 gives baselines 40, 95 and 150; the next at 205 ends at
        // 215 > 200, so it moves to a new page at baseline 40.
        if (y + medida.descent() > alto) {
            if (!impresora.newPage()) {
                // The job is aborted before the painter is ended, so the printer discards it
                // instead of printing part of it.
                impresora.abort();
                pintor.end();
                return fallar(QStringLiteral("La impresora ") + nombre +
                              QStringLiteral(" rechazó una página nueva"));
            }
            y = medida.ascent();
        }
        pintor.drawText(QPointF(0, y), linea);
        y += medida.lineSpacing();
    }
    // A failed end means the device did not finish the job; it is aborted so nothing partial is
    // left queued.
    if (!pintor.end()) {
        impresora.abort();
        return fallar(QStringLiteral("La impresora ") + nombre + QStringLiteral(" no terminó el trabajo"));
    }
    return true;
}

bool ImprimirPaginas(QPagedPaintDevice &destino, const Documento &documento, int desde, int hasta)
{
    const int paginas = static_cast<int>(documento.paginas.size());
    if (paginas == 0)
        return false;
    // Bounds are clamped, and the last page is never before the first. Example with 4 pages: desde
    // 3, hasta 2 gives 3..3; desde 9 gives 4..4; -1 and -1 give 1..4.
    const int primera = desde > 0 ? qBound(1, desde, paginas) : 1;
    const int ultima = hasta > 0 ? qBound(primera, hasta, paginas) : paginas;
    QPainter pintor;
    if (!pintor.begin(&destino))
        return false;
    // The whole paper in device pixels with its origin at 0,0, so DibujarPagina places items from
    // the sheet's edge.
    const QRectF hoja(QPointF(0, 0), destino.pageLayout().fullRectPixels(destino.logicalDpiX()).size());
    for (int pagina = primera; pagina <= ultima; ++pagina) {
        // The device already starts on a page, so a new one is started only between pages.
        if (pagina > primera)
            destino.newPage();
        DibujarPagina(pintor, documento, pagina - 1, hoja);
    }
    // The result is whether the painter finished the device.
    return pintor.end();
}

void PuertoImpresora::Instalar(PuertoImpresora *puerto)
{
    instalado = puerto;
}

PuertoImpresora &PuertoImpresora::Actual()
{
    // Built on the first call and lives until program exit; it serves whenever no port is
    // installed.
    static ImpresoraSistema sistema;
    return instalado ? *instalado : sistema;
}
