#pragma once

#include <QPoint>
#include <Qt>

class CajaNumero;
class MensajesGrabadora;
class QComboBox;
class QLineEdit;
class QWidget;

// The header's leave rules of the sales document windows (invoice, credit
// note, quote) driven with real clicks and keys: a box's own list or menu
// opening, or another window or sub-window taking the activation and giving
// it back to the box, runs no rule; moving on to another control with Tab
// or a click still does, and so does the window's activation moving the
// focus to its customer box. The postal code 64000 gets the single colony
// "CENTRO".
namespace SalidasEncabezado {

struct Encabezado {
    QWidget *ventana = nullptr;
    QComboBox *txtMoneda = nullptr;
    CajaNumero *tdbTipoCambio = nullptr;
    QLineEdit *txtCodigoPostal = nullptr;
    QLineEdit *txtColonia = nullptr;
    // Set where the window's activation puts the focus in this box.
    QComboBox *txtNombreCliente = nullptr;
    bool activacionAlCliente = false;
};

// The tabs that hold the control brought to the front, as the clerk opens
// them.
void Mostrar(QWidget *control);
// A click as the platform delivers it, through the window (the press gives
// the focus, a right button opens the control's context menu), the tabs
// that hold the control brought to the front first.
void Clic(QWidget *control, Qt::MouseButton boton = Qt::LeftButton, QPoint punto = {});
// A click into the box, its text selected and replaced by what is typed.
void Escribir(QLineEdit *caja, const QString &texto);

// The columns "motor" and "caso", a row per case and engine.
void AgregarCasos();
// The clerk leaving the box with Tab: its window shown and active, its tab
// in front and the focus in the box first.
void SalirConTab(QWidget *caja);

// Runs the row's case on the window (which the test owns; it is shown and
// activated here, and taken out of an area it is put into).
void Probar(const Encabezado &e, MensajesGrabadora &mensajes);

} // namespace SalidasEncabezado
