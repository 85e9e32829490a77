#include "DocumentoPrueba.h"
#include "Pruebas.h"

#include "output/Documento.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DocumentoPrueba;

namespace {

// Page one of the document drawn on a picture of the whole Letter page at
// the given resolution.
QImage Dibujar(const Documento &documento, int pagina, double ppp)
{
    const QSizeF papel = QSizeF(documento.tamano) * ppp / 1440.0;
    QImage imagen(papel.toSize(), QImage::Format_RGB32);
    imagen.fill(Qt::gray);
    imagen.setDotsPerMeterX(qRound(ppp / 0.0254));
    imagen.setDotsPerMeterY(qRound(ppp / 0.0254));
    QPainter pintor(&imagen);
    DibujarPagina(pintor, documento, pagina, QRectF(QPointF(0, 0), papel));
    return imagen;
}

// Where ink (anything darker than mid grey) lies within a region, in twips.
QRectF Tinta(const QImage &imagen, double ppp, const QRect &region)
{
    const double escala = ppp / 1440.0;
    const QRect zona = QRectF(QPointF(region.topLeft()) * escala, QSizeF(region.size()) * escala).toRect() & imagen.rect();
    int izquierda = INT_MAX, arriba = INT_MAX, derecha = -1, abajo = -1;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (qGray(imagen.pixel(x, y)) < 128) {
                izquierda = qMin(izquierda, x);
                derecha = qMax(derecha, x);
                arriba = qMin(arriba, y);
                abajo = qMax(abajo, y);
            }
    if (derecha < 0)
        return {};
    return QRectF(izquierda / escala, arriba / escala, (derecha - izquierda + 1) / escala, (abajo - arriba + 1) / escala);
}

// Rows of a region holding ink, counted as runs of inked pixel rows.
int LineasDeTinta(const QImage &imagen, double ppp, const QRect &region)
{
    const double escala = ppp / 1440.0;
    const QRect zona = QRectF(QPointF(region.topLeft()) * escala, QSizeF(region.size()) * escala).toRect() & imagen.rect();
    int lineas = 0;
    bool enLinea = false;
    for (int y = zona.top(); y <= zona.bottom(); ++y) {
        bool tinta = false;
        for (int x = zona.left(); x <= zona.right() && !tinta; ++x)
            tinta = qGray(imagen.pixel(x, y)) < 128;
        if (tinta && !enLinea)
            ++lineas;
        enLinea = tinta;
    }
    return lineas;
}

QColor En(const QImage &imagen, double ppp, QPoint twips)
{
    return imagen.pixelColor((QPointF(twips) * ppp / 1440.0).toPoint());
}

} // namespace

// The one drawing of a page, shared by the preview, the printer and the
// files: the same layout on every device, and the watermark under the items.
class tst_DibujarPagina : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mismoTextoEnCualquierResolucion_data();
    void mismoTextoEnCualquierResolucion();
    void marcaDeAguaDebajoDeLosElementos();
    void paginaInexistenteQuedaEnBlanco();
    void textoRecortadoASuLugar();
};

void tst_DibujarPagina::mismoTextoEnCualquierResolucion_data()
{
    QTest::addColumn<double>("ppp");
    QTest::newRow("pantalla 96") << 96.0;
    QTest::newRow("impresora 300") << 300.0;
    QTest::newRow("tiff 200") << 200.0;
}

void tst_DibujarPagina::mismoTextoEnCualquierResolucion()
{
    QFETCH(double, ppp);
    // Wide enough for about three words a line at 12 points: the breaks
    // show whether the text is measured alike on every device.
    const QRect lugar(1440, 1440, 2400, 2000);
    ElementoDocumento texto = Texto(u"uno dos tres cuatro cinco seis siete ocho nueve diez once doce"_s, lugar, 12);
    texto.ajustar = true;
    const DocumentoCompartido documento = Paginas({{texto}});

    const double referencia = 1440.0 / 4; // a fine grid to compare with
    const QImage fina = Dibujar(*documento, 0, referencia);
    const QImage imagen = Dibujar(*documento, 0, ppp);

    const int lineas = LineasDeTinta(fina, referencia, lugar);
    QVERIFY2(lineas >= 3, qPrintable(u"líneas: %1"_s.arg(lineas)));
    QCOMPARE(LineasDeTinta(imagen, ppp, lugar), lineas);
    const QRectF esperada = Tinta(fina, referencia, lugar);
    const QRectF tinta = Tinta(imagen, ppp, lugar);
    // Within a pixel of the coarsest picture, plus rounding.
    const double margen = 1440.0 / ppp + 10;
    QVERIFY2(qAbs(tinta.left() - esperada.left()) < margen && qAbs(tinta.right() - esperada.right()) < margen
                 && qAbs(tinta.top() - esperada.top()) < margen && qAbs(tinta.bottom() - esperada.bottom()) < margen,
             qPrintable(u"%1,%2 %3x%4 en vez de %5,%6 %7x%8"_s.arg(tinta.left()).arg(tinta.top()).arg(tinta.width())
                            .arg(tinta.height()).arg(esperada.left()).arg(esperada.top()).arg(esperada.width())
                            .arg(esperada.height())));
    // Twelve points is 240 twips: three lines of it and their leading.
    QVERIFY2(tinta.height() > 2.5 * 240 && tinta.height() < 4 * 240 * 1.3, qPrintable(QString::number(tinta.height())));
}

void tst_DibujarPagina::marcaDeAguaDebajoDeLosElementos()
{
    // A red inch square (96 pixels at 96 dots an inch) behind the page's
    // centre, half covered by a blue rectangle.
    auto documento = std::make_shared<Documento>(*Paginas({{Rectangulo(QRect(6120, 7200, 2000, 2000), Qt::blue),
                                                             Imagen(QRect(720, 720, 720, 720), Qt::green)}}));
    documento->marcaDeAgua = QImage(96, 96, QImage::Format_RGB32);
    documento->marcaDeAgua.fill(Qt::red);
    documento->marcaDeAgua.setDotsPerMeterX(3780);
    documento->marcaDeAgua.setDotsPerMeterY(3780);
    const QImage imagen = Dibujar(*documento, 0, 96);

    QCOMPARE(En(imagen, 96, QPoint(6120 - 300, 7920 - 300)), QColor(Qt::red)); // mark, uncovered
    QCOMPARE(En(imagen, 96, QPoint(6120 + 300, 7920 + 300)), QColor(Qt::blue)); // item over the mark
    QCOMPARE(En(imagen, 96, QPoint(6120 - 900, 7920)), QColor(Qt::white));    // beyond the inch
    QCOMPARE(En(imagen, 96, QPoint(1080, 1080)), QColor(Qt::green));
    QCOMPARE(En(imagen, 96, QPoint(100, 15000)), QColor(Qt::white));
}

void tst_DibujarPagina::paginaInexistenteQuedaEnBlanco()
{
    const DocumentoCompartido documento = Paginas({{Rectangulo(QRect(0, 0, 12240, 15840), Qt::black)}});
    const QImage imagen = Dibujar(*documento, 3, 48);
    QCOMPARE(En(imagen, 48, QPoint(6000, 6000)), QColor(Qt::white));
    QCOMPARE(Dibujar(*documento, 0, 48).pixelColor(100, 100), QColor(Qt::black));
}

void tst_DibujarPagina::textoRecortadoASuLugar()
{
    // A text too long for its place ends at the place's edge.
    const QRect lugar(1440, 1440, 1000, 300);
    const DocumentoCompartido documento =
        Paginas({{Texto(u"UNA LÍNEA MUCHO MÁS LARGA QUE SU LUGAR EN LA PÁGINA"_s, lugar, 12)}});
    const QImage imagen = Dibujar(*documento, 0, 200);
    const QRectF tinta = Tinta(imagen, 200, QRect(0, 0, 12240, 15840));
    QVERIFY(!tinta.isEmpty());
    QVERIFY2(tinta.right() <= lugar.right() + 10, qPrintable(QString::number(tinta.right())));
}

KANTELO_PRUEBA(tst_DibujarPagina)

#include "tst_DibujarPagina.moc"
