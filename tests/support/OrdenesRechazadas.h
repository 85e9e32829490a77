#pragma once

class QDialog;
class QWidget;

// What a clerk does to a box that shows a text it refuses (an amount or a
// date that is none), each way a row of the test's table (column "como"):
// a click into another box of the dialog, a function key that triggers one
// of the dialog's actions, or the mnemonic of one of its buttons. None of
// them may act on what the box held: the box meets the clerk with its
// refusal (checked by the test), keeps the focus, and the box clicked
// into, never reached, is not left either when the focus goes back.
namespace OrdenesRechazadas {

void AgregarCasos();
// The row's way, with the focus in caja; false (and the test failed) when
// a command acted or the other box counts as left.
bool Probar(QDialog &dialogo, QWidget *caja, QWidget *otra);

// The commands that leave the dialog without using its boxes, each a row of
// the test's table (column "salida"): a button, a caption drawn as one, or
// the button's mnemonic typed in the box.
// Given with the focus in caja, it acts at once and the dialog closes: caja
// is not left as a window's rule sees a leaving, and nothing is refused
// (checked by the test). False (and the test failed) otherwise.
void AgregarSalidas();
bool ProbarSalida(QDialog &dialogo, QWidget *caja);

} // namespace OrdenesRechazadas
