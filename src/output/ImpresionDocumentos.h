#pragma once

#include "FilasDocumento.h"
#include "Reporte.h"

#include "core/base/ErrorBD.h"

// The print drivers of the invoice, the notes and the payment receipt: each
// creates the layout of the document's CFDI version by name, gives it the
// document's rows and frame, and shows it. A saved document's rows are read
// when the driver runs (Reporte::TraeConsultaImpresion), so a stamp taken a
// moment before is printed; a preview prints the rows it is given and
// writes nothing to the database. Unless the viewer must stay open, the PDF
// is in the branch's folder of the series when the driver returns.
namespace Reporte {

[[nodiscard]] bool ImprimirFactura(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error);
// Credit (tipoNota 1), debit (2) and discount (3) notes, each from its own
// tables.
[[nodiscard]] bool ImprimirNotaCredito(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error);
[[nodiscard]] bool ImprimirReciboPago(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error);

// Points ImprimeFactura, ImprimeNotaCredito and ImprimeReciboPago at them.
void InstalarImpresion();

} // namespace Reporte
