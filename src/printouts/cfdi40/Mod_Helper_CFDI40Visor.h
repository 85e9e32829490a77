#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// What the document browsers do with a stored invoice ("FACTURA"), credit
// note ("NOTA"), payment receipt ("PAGO"), debit note ("NOTACARGO") or
// discount note ("NOTADESCUENTO"): show it, or write a duplicate of its XML.
// Both offer to stamp a 4.0 document that is not stamped yet; a debit or
// discount note is a 3.x one, shown and written by the 3.x layout and
// writers.
namespace Mod_Helper_CFDI40 {

// Shows the document in the viewer; an unstamped one the user chose to
// stamp gets its PDF written first.
void VisualizarCFDI(const QString &serie, qint32 folio, const QString &tipo, QWidget *padre = nullptr);

// Writes the document's XML where the user says: a stamped document's XML
// exactly as it was issued; an unstamped one written again by its version's
// writer.
void GeneraDuplicadoXML(const QString &serie, qint32 folio, const QString &tipo, QWidget *padre = nullptr);

} // namespace Mod_Helper_CFDI40
