#pragma once

#include <functional>

class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

// The article search above a line grid of the purchase and inventory
// windows: a code box and a description box, one shown at a time.
namespace BusquedaPartida {

struct Cajas {
    QLabel *lblArticulo = nullptr;
    QLineEdit *txtArticulo = nullptr;
    QLabel *lblRegDesc = nullptr;
    QWidget *txtNombreDescripcion = nullptr;
};

// F5 shows the other box.
void Alternar(const Cajas &cajas);

// For a window's event filter: F5 in any watched box switches the search,
// and Enter in the code box adds the typed article and leaves the box empty
// for the next one. True when the key was taken.
bool Filtrar(QObject *objeto, QEvent *evento, const Cajas &cajas, const std::function<void()> &agregar);

} // namespace BusquedaPartida
