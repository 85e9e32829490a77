#pragma once

#include "DocumentoCapturado.h"

#include <QString>

class QWidget;

// The checks' normalised texts shown on the sales document window (invoice,
// credit note, quote) whose boxes are named as the document's members.
// (A check's refusal is shown by ModFacturacion::AplicarRechazo.)
namespace ReflejoVenta {

// The normalised texts back into their boxes quietly: the same words,
// cleaned, are no new input to react to.
void Reflejar(QWidget *ventana, const ModFacturacion::DocumentoCapturado &doc);

// The text a text box or combo shows, and a text written into one as the
// user would type it.
QString TextoCaja(const QWidget *caja);
void PonerTexto(QWidget *caja, const QString &texto);

} // namespace ReflejoVenta
