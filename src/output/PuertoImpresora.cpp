#include "PuertoImpresora.h"

#include "Exportar.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class ImpresoraSistema : public PuertoImpresora {
public:
    bool Imprimir(QWidget *padre, const Documento &documento, int desde, int hasta) override
    {
        const int paginas = static_cast<int>(documento.paginas.size());
        if (paginas == 0)
            return false;
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setDocName(documento.titulo);
        impresora.setFullPage(true); // the items' places already hold the margins
        impresora.setPageLayout(PaginaDelPapel(documento));
        impresora.setFromTo(1, paginas);
        if (desde > 0 || hasta > 0) {
            impresora.setPrintRange(QPrinter::PageRange);
            impresora.setFromTo(qBound(1, desde > 0 ? desde : 1, paginas), qBound(1, hasta > 0 ? hasta : paginas, paginas));
        }
        QPrintDialog dialogo(&impresora, padre);
        dialogo.setMinMax(1, paginas);
        if (dialogo.exec() != QDialog::Accepted)
            return false;

        const bool rango = impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0;
        return ImprimirPaginas(impresora, documento, rango ? impresora.fromPage() : -1, rango ? impresora.toPage() : -1);
    }
};

PuertoImpresora *instalado = nullptr;

} // namespace

bool ImprimirPaginas(QPagedPaintDevice &destino, const Documento &documento, int desde, int hasta)
{
    const int paginas = static_cast<int>(documento.paginas.size());
    if (paginas == 0)
        return false;
    const int primera = desde > 0 ? qBound(1, desde, paginas) : 1;
    const int ultima = hasta > 0 ? qBound(primera, hasta, paginas) : paginas;
    QPainter pintor;
    if (!pintor.begin(&destino))
        return false;
    const QRectF hoja(QPointF(0, 0), destino.pageLayout().fullRectPixels(destino.logicalDpiX()).size());
    for (int pagina = primera; pagina <= ultima; ++pagina) {
        if (pagina > primera)
            destino.newPage();
        DibujarPagina(pintor, documento, pagina - 1, hoja);
    }
    return pintor.end();
}

void PuertoImpresora::Instalar(PuertoImpresora *puerto)
{
    instalado = puerto;
}

PuertoImpresora &PuertoImpresora::Actual()
{
    static ImpresoraSistema sistema;
    return instalado ? *instalado : sistema;
}
