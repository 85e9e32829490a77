#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

// What a report run leaves behind: its pages, each a list of placed items
// with their final texts. The preview, the printer and every export draw or
// read this and never go back to the layout, so a document stays usable
// after its layout is gone.
//
// Every length is in twips (1/1440 inch) from the top left corner of the
// paper, margins included.
struct ElementoDocumento {
    enum class Tipo { Texto, Linea, Rectangulo, Imagen };

    Tipo tipo = Tipo::Texto;
    QString seccion; // name of the section that printed it
    int fila = -1;   // data row it was formatted for, -1 when none
    QString control; // name of the layout's control
    QRect lugar;     // a line runs from lugar.topLeft() to lugar.bottomRight()

    // Texto: the final text, drawn inside lugar with these settings; the
    // font's point size is the printed size.
    QString texto;
    QFont letra;
    QColor color = Qt::black;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop;
    bool ajustar = false;         // wraps at words
    bool ajustarEnCualquierParte = false; // wraps anywhere (seals, long keys)

    // Fondo of a text or rectangle; not valid: transparent.
    QColor fondo;
    // Rectangulo and Linea: the stroke; a width of 0 draws no border.
    QColor borde = Qt::black;
    int grosor = 15;

    // Imagen: drawn into lugar as the layout already sized it (clipped,
    // stretched or zoomed by the engine); barcodes arrive as images too.
    QImage imagen;
};

struct PaginaDocumento {
    QList<ElementoDocumento> elementos;
};

struct Documento {
    QString titulo; // the layout's caption
    QSize tamano = QSize(12240, 15840); // Letter, portrait, in twips
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    int margenIzquierdo = 360, margenSuperior = 360, margenDerecho = 360, margenInferior = 360;
    // Drawn behind every page, centred on the paper; null when none.
    QImage marcaDeAgua;
    QList<PaginaDocumento> paginas;
};

using DocumentoCompartido = std::shared_ptr<const Documento>;

// Draws page number pagina (0-based) of the document scaled into destino,
// given in the painter's device coordinates: the one drawing routine of the
// preview, the printer, PDF and TIFF.
void DibujarPagina(QPainter &pintor, const Documento &documento, int pagina, const QRectF &destino);
