#pragma once

class QAbstractButton;
class QWidget;

// Esc in the window or any of its controls clicks the button, as it clicks
// a dialog's cancel button: for windows whose only way out is their Salir
// button, which leaves the window whatever its boxes hold
// (Foco::OrdenDeSalida). Called once the window's controls exist.
void SalirConEsc(QWidget *ventana, QAbstractButton *salir);
