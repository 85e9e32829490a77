/*
 * Shows a fixed-size note about the images used on printouts, built as a column of labels that the
 * constructor stacks from the top down with a running height. Its Salir button closes it, and so
 * does the window losing activation. Closing also destroys it.
 */
#include "frmFormatoImagenes.h"

#include "core/base/Controles.h"

#include <QEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;

frmFormatoImagenes::frmFormatoImagenes(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmFormatoImagenes"_s);
    // Closing frees the widget, whether from the button or from losing activation.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(u" "_s);
    setFixedSize(Twips(6600), Twips(5400));

    const QFont negrita = [this] {
        QFont letra = font();
        letra.setBold(true);
        return letra;
    }();
    // y is the running top for the next label. n numbers the label object names so that each one
    // is unique: Label1, Label2, and so on.
    int y = 120;
    int n = 0;
    // A line spans to a right edge of 6100 at any indent. For example, x=480 gives a width of
    // 5620. Each line moves y down by 300.
    const auto linea = [&](const QString &texto, bool titulo, int x = 240) {
        Etiqueta(this, QString(u"Label"_s + QString::number(++n)), texto, RectTwips(x, y, 6100 - x, 255),
                 {.letra = titulo ? std::optional<QFont>(negrita) : std::nullopt});
        y += 300;
    };
    // A name and its value share one row, at 480 and 2400. Rows step 270, closer than lines, so
    // the figures pack tightly.
    const auto medida = [&](const QString &nombre, const QString &valor) {
        Etiqueta(this, QString(u"Label"_s + QString::number(++n)), nombre, RectTwips(480, y, 1800, 255));
        Etiqueta(this, QString(u"Label"_s + QString::number(++n)), valor, RectTwips(2400, y, 3600, 255));
        y += 270;
    };
    linea(u"Los Formatos de Imagenes aceptadas son:"_s, true);
    linea(u"JPG y Gif"_s, false, 480);
    linea(u"Dimensiones para la Imagen de Logotipo:"_s, true);
    linea(u"Las Dimensiones para el Logotipo son:"_s, false);
    medida(u"Ancho:"_s, u"115 Pixeles (4.06cm)"_s);
    medida(u"Alto:"_s, u"72 Pixeles (2.54cm)"_s);
    medida(u"Resolución:"_s, u"72 Pixeles/Pulgada"_s);
    medida(u"Tamaño Maximo:"_s, u"50 Kbytes"_s);
    // Adds an extra gap that separates the logo figures from the promotion and coupon figures.
    y += 120;
    linea(u"Dimensiones para la Imagen de Promoción y para la imagen de  Cupones:"_s, true);
    linea(u"Las Dimensiones para las imagenes de Promomociones y Cupones son:"_s, false);
    medida(u"Ancho:"_s, u"576 Pixeles (20.32cm)"_s);
    medida(u"Alto:"_s, u"72 Pixeles (2.54cm)"_s);
    medida(u"Resolución:"_s, u"72 Pixeles/Pulgada"_s);
    medida(u"Tamaño Maximo:"_s, u"100 Kbytes"_s);

    cmdCerrar = BotonSalida(this, "cmdCerrar", u"Salir"_s, RectTwips(5040, 4800, 1275, 435));
    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
}

bool frmFormatoImagenes::event(QEvent *evento)
{
    // It is a note to read: clicking elsewhere puts it away.
    if (evento->type() == QEvent::WindowDeactivate)
        close();
    // Passes every event on, the deactivation too, so default handling still runs.
    return QWidget::event(evento);
}
