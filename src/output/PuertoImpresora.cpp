#include "PuertoImpresora.h"

#include "Exportar.h"

#include <QPageLayout>
#include <QPageSize>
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
        const QSizeF papel = TamanoPapel(documento);
        const bool apaisada = papel.width() > papel.height();
        impresora.setPageLayout(QPageLayout(QPageSize((apaisada ? papel.transposed() : papel) / 1440.0, QPageSize::Inch),
                                            apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                                            QMarginsF(0, 0, 0, 0)));
        impresora.setFromTo(1, paginas);
        if (desde > 0 || hasta > 0) {
            impresora.setPrintRange(QPrinter::PageRange);
            impresora.setFromTo(qBound(1, desde > 0 ? desde : 1, paginas), qBound(1, hasta > 0 ? hasta : paginas, paginas));
        }
        QPrintDialog dialogo(&impresora, padre);
        dialogo.setMinMax(1, paginas);
        if (dialogo.exec() != QDialog::Accepted)
            return false;

        int primera = 1, ultima = paginas;
        if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
            primera = qBound(1, impresora.fromPage(), paginas);
            ultima = qBound(primera, impresora.toPage() > 0 ? impresora.toPage() : paginas, paginas);
        }
        QPainter pintor;
        if (!pintor.begin(&impresora))
            return false;
        const QRectF hoja(QPointF(0, 0), impresora.paperRect(QPrinter::DevicePixel).size());
        for (int pagina = primera; pagina <= ultima; ++pagina) {
            if (pagina > primera)
                impresora.newPage();
            DibujarPagina(pintor, documento, pagina - 1, hoja);
        }
        return pintor.end();
    }
};

PuertoImpresora *instalado = nullptr;

} // namespace

void PuertoImpresora::Instalar(PuertoImpresora *puerto)
{
    instalado = puerto;
}

PuertoImpresora &PuertoImpresora::Actual()
{
    static ImpresoraSistema sistema;
    return instalado ? *instalado : sistema;
}
