#pragma once

#include "ValidacionFactura.h"

class QWidget;

namespace ModFacturacion {

// A check's answer shown on a sales window (invoice, credit note, quote):
// the boxes that passed painted white, the failing one painted and focused
// as the answer says, its message shown, a database failure reported. True
// when the check stops the command.
bool AplicarRechazo(QWidget *ventana, const Rechazo &rechazo);

// The texts the checks normalised (CamposModificables) written back into
// the window's boxes quietly: the same words, cleaned, are no new input to
// react to. A box already holding its value is left alone.
void ReflejarCampos(QWidget *ventana, const DocumentoCapturado &doc);

} // namespace ModFacturacion
