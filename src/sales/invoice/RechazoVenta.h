#pragma once

#include "DocumentoCapturado.h"
#include "ValidacionFactura.h"

#include <QString>

class QWidget;

// A document check's answer and the checks' normalised texts shown on the
// sales document window (invoice, credit note, quote) whose boxes are named
// as the answer names them.
namespace RechazoVenta {

// The boxes that passed painted white; for a refusal, the failing box
// painted, the message shown and the box focused as the answer says, or a
// database failure shown under "LlenarTabla". True when the command stops.
bool Aplicar(QWidget *ventana, const ModFacturacion::Rechazo &rechazo);

// The normalised texts back into their boxes quietly: the same words,
// cleaned, are no new input to react to.
void Reflejar(QWidget *ventana, const ModFacturacion::DocumentoCapturado &doc);

// The text a text box or combo shows, and a text written into one as the
// user would type it.
QString TextoCaja(const QWidget *caja);
void PonerTexto(QWidget *caja, const QString &texto);

} // namespace RechazoVenta
