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

} // namespace OrdenesRechazadas
