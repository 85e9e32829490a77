/*
 * Switches the article search between its code and description boxes, and maps keys typed in the
 * watched boxes to that switch or to adding an article; the caller owns the boxes and the adding
 * action, and nothing keeps state between calls.
 */
#include "BusquedaPartida.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace BusquedaPartida {

void Alternar(const Cajas &cajas)
{
    // The description box's visibility decides the direction; each label is shown or hidden with
    // its box.
    const bool porDescripcion = cajas.txtNombreDescripcion->isVisible();
    cajas.txtArticulo->setVisible(porDescripcion);
    cajas.lblArticulo->setVisible(porDescripcion);
    cajas.txtNombreDescripcion->setVisible(!porDescripcion);
    cajas.lblRegDesc->setVisible(!porDescripcion);
}

bool Filtrar(QObject *objeto, QEvent *evento, const Cajas &cajas, const std::function<void()> &agregar)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    if (tecla == Qt::Key_F5) {
        Alternar(cajas);
        return true;
    }
    // Enter on an empty code box still clears it and keeps the focus there, taking the key without
    // adding anything.
    if (objeto == cajas.txtArticulo && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        if (!cajas.txtArticulo->text().trimmed().isEmpty())
            agregar();
        cajas.txtArticulo->clear();
        cajas.txtArticulo->setFocus();
        return true;
    }
    return false;
}

} // namespace BusquedaPartida
