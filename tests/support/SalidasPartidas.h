#pragma once

#include <QString>

class CajaNumero;
class MensajesGrabadora;
class QPushButton;
class QTableWidget;
class QToolButton;

// The quantity box of a window's line grid (the inventory movement, the
// purchase register) left every way a clerk leaves it while it holds a
// text that is no quantity: the refusal Enter gets, the line untouched, and
// the window's Aceptar stores nothing while the text stands. The grid holds
// two lines whose quantity is 1, quantity in column 2, mark in column 5.
namespace SalidasPartidas {

struct Captura {
    QTableWidget *grid = nullptr;
    CajaNumero *TDBNumber1 = nullptr;
    QToolButton *PicBorrar = nullptr;
    QPushButton *CmdGuardar = nullptr;
};

// The columns "motor", "tecleado" (what is typed into line 2's quantity),
// "salida" (how the box is left) and "rechazo" (the message), a row per
// case and engine.
void AgregarCasos();

// A click on the cell of line r (from 1), through the window.
void ClicEnCelda(QTableWidget *grid, int renglon, int columna);
// A click on line r's cell, the text typed (its first key opens the box)
// and Enter.
void Escribir(QTableWidget *grid, int renglon, int columna, const QString &texto);

// Line 1 marked and its quantity 7 with Enter; line 2's quantity the row's
// text, left the row's way: refused, told once, the box open on line 2 with
// the focus and the text selected, both lines as they were and none
// deleted; then Aceptar clicked, which does not act (the caller checks that
// nothing was stored).
void Rehusar(const Captura &c, const MensajesGrabadora &mensajes);

// The refused text typed over with 2 and Enter: line 2's quantity is 2.00.
void Corregir(const Captura &c);

} // namespace SalidasPartidas
