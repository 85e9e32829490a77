#pragma once

#include <QString>

// The invoices a receipt pays in the receipts' tests, on the invoice
// window's world (DatosFacturacion).
namespace DocumentosPagados {

// The UUID of invoice A-folio.
QString Uuid(int folio);

// A stamped PPD invoice A-folio of branch S1 (UUID Uuid(folio)) with one
// line at IVA 16 % and, when a rate is given, IVA withheld at that rate.
bool FacturaPPD(int folio, const QString &total, const QString &base, const QString &iva,
                const QString &tasaRetenida = {}, const QString &ivaRetenido = {});
// The same paid in one exhibition (PUE), without withholding.
bool FacturaPUE(int folio, const QString &total, const QString &base, const QString &iva);

// A-201 (1,160.00 on a base of 1,000.00) and A-202 (580.00 on 500.00).
bool Preparar();

} // namespace DocumentosPagados
