#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "output/OrigenDatos.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class CampoInforme;
class Informe;
class InformeDocumento;
class SeccionInforme;

// The totals block the printed CFDI invoices and notes share: the tax
// summary by tax (transferred, withheld, exempt), its rows closed up under
// one another, the TOTAL row under the last one, and the fiscal block (the
// payment method, the QR, both seals and the stamp's string) under the
// total or the observations, whichever ends lower.
namespace TotalesCfdi {

enum Impuesto { Iva, Ieps, Isr, Impuestos };

struct Resumen {
    std::array<Decimal, Impuestos> trasladado{}, retenido{};
    // Which rows print: a transferred or withheld tax whose rows were read
    // (a zero amount too), an exempt one.
    std::array<bool, Impuestos> traslado{}, retencion{}, exento{};
};

// The names that differ between the layouts' fields of the voucher type,
// the currency, the payment form and the payment method, and the payment
// form's column.
struct Nombres {
    QString comprobante, moneda, formaPago, columnaFormaPago, metodoPago;
};

// The section's controls: frame, amount in words, voucher data and
// observations, subtotal and discount, the tax rows with their headings,
// the hidden rate tables, TOTAL, the payment method (Label78), the QR
// (imgCBB), the seals and the stamp's string, and the page break.
void Construir(SeccionInforme &seccion, const Nombres &nombres);

// The taxes a tax row may name to count: CAT_IMPUESTO's codes and names.
[[nodiscard]] bool ImpuestosConocidos(QStringList &conocidos, ErrorBD &error);

// The summary of a document's IMPUESTOS rows (null: none). A row counts
// when its tax is one of conocidos; a transferred IVA is any tax whose name
// or code holds "IVA" or "002", the others go by their exact name or code.
Resumen Resumir(const FilasInforme *impuestos, const QStringList &conocidos);

// The euro, as every printed CFDI knows it: the currency trimmed, "E",
// "Euro", "EUROS" or the authority's code "EUR", letter case counting.
bool EsEuro(const QVariant &moneda);

// Reformats a field whose text is an amount (its row's value, else its
// text read without its signs); a text that is no number stays.
void Reformatear(CampoInforme *campo, const QVariant &valor, const QString &patron);

// Writes the summary into the section's rows (amounts with patron), hides
// the rows that do not print and closes up the rest; puts the TOTAL row 50
// twips under them, the fiscal block 90 under the total or the
// observations (Field33, no height when empty), the QR 60 and the
// single-payment legend (Label23) 120 under the payment method's top, and
// sizes the frame (Shape6) and the section.
// metodoPago names the payment method's field beside Label78.
void Colocar(Informe &informe, SeccionInforme &seccion, const Resumen &resumen, const QString &patron,
             const QString &metodoPago);

// The totals' whole event: in euros, the amounts of
// camposEuro take the euro's pattern; then the summary of the document's
// IMPUESTOS rows, placed by Colocar; then the stamp's QR from the row (its
// document's table tablaQR). False, with the failure, when a read failed.
[[nodiscard]] bool Formatear(InformeDocumento &informe, SeccionInforme &seccion, bool euro,
                             const QStringList &camposEuro, const QString &metodoPago, const QString &tablaQR,
                             ErrorBD &error);

} // namespace TotalesCfdi
