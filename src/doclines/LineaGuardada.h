#pragma once

#include "core/base/Decimal.h"

#include <QString>

// A document line's amounts as its table keeps them: each at its own
// column's scale, and the amount the exact product of the quantity and the
// price so kept, at its column's scale. The grid shows these figures, the
// save stores them and the printout and the CFDI read them back, so all
// four agree and every amount lies within the limits the tax authority
// derives from the quantity and the unit value.
namespace ModMSFlexGrid {

// The line tables of invoices, notes and quotes keep their amounts alike.
inline const QString TablaLineas = QStringLiteral("DETFAC");

struct LineaGuardada {
    Decimal cantidad;
    Decimal precio;
    Decimal descuento;
    Decimal importe; // cantidad × precio, before the discount

    // What the line's taxes are computed on.
    Decimal Base() const { return importe - descuento; }
    // The same line in another line table ("DETTICKET"): each value at that
    // table's scale, the amount carried over rather than made again.
    LineaGuardada En(const QString &tabla) const;
};

// The line of that quantity, price and discount in 'tabla', one of the line
// tables.
LineaGuardada ComoSeGuarda(const Decimal &cantidad, const Decimal &precio, const Decimal &descuento = {},
                           const QString &tabla = TablaLineas);

// The amount alone.
Decimal ImporteLinea(const Decimal &cantidad, const Decimal &precio);

} // namespace ModMSFlexGrid
