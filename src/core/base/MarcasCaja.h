#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// The back colours the settings windows use to tell the user about a box,
// and the rules that repaint a box as the user types into it or leaves it.
namespace MarcasCaja {

inline constexpr QColor Faltante(255, 255, 192);  // left empty (&HC0FFFF)
inline constexpr QColor Rechazado(255, 255, 128); // refused by a check (&H80FFFF)
inline constexpr QColor Blanco(255, 255, 255);    // in order

void Pintar(QWidget *control, const QColor &color);
// Back to the colour the window gives its boxes.
void PintarNormal(QWidget *control);
// The grey of a switched-off optional box.
QColor Inactivo(const QWidget *control);

// The text a box holds: a line edit's, a multi-line box's or a combo box's.
QString TextoDe(const QWidget *control);

enum Regla { AlTeclear = 1, AlSalir = 2 };

// AlTeclear: any key pressed in the box paints it white, whether or not the
// key gets through its filter. AlSalir: leaving the box for another control
// of its window (Foco) paints it Faltante when its text is exactly empty
// (blanks are content), white otherwise. On an editable combo box the rules
// follow its line edit.
void Instalar(QWidget *control, int reglas);

} // namespace MarcasCaja
