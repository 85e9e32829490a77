/*
 * Looks up a document kind in a fixed table, by exact table name or by command word, and returns a
 * pointer into that table, which lasts the whole run, or null.
 */
#include "ClasesDocumento.h"

namespace ClasesDocumento {

namespace {

// Invoices and payment receipts both carry note kind 0.
constexpr Clase Clases[] = {
    {"FACTURAS", "FACTURA", "Factura", 0, false},
    {"NOTASCRED", "NOTA", "Nota de Crédito", 1, false},
    {"NOTASCARGO", "NOTACARGO", "Nota de Cargo", 2, true},
    {"NOTASDESC", "NOTADESCUENTO", "Nota de Descuento", 3, true},
    {"PAGOS_FAC", "PAGO", "Recepción de Pago", 0, false},
};

} // namespace

const Clase *DeTabla(const QString &tabla)
{
    for (const Clase &c : Clases)
        if (tabla == QLatin1String(c.tabla))
            return &c;
    return nullptr;
}

const Clase *DeTipo(const QString &tipo)
{
    for (const Clase &c : Clases)
        if (tipo == QLatin1String(c.tipo))
            return &c;
    return nullptr;
}

} // namespace ClasesDocumento
