#include "LineaGuardada.h"

#include "core/db/EscalasColumnas.h"

using namespace Qt::StringLiterals;
using ModEstandar::EnColumna;

namespace ModMSFlexGrid {

LineaGuardada LineaGuardada::En(const QString &tabla) const
{
    return {EnColumna(tabla, u"CANTIDAD"_s, cantidad), EnColumna(tabla, u"PRECIO"_s, precio),
            EnColumna(tabla, u"DESCUENTOART"_s, descuento), EnColumna(tabla, u"IMPORTE"_s, importe)};
}

LineaGuardada ComoSeGuarda(const Decimal &cantidad, const Decimal &precio, const Decimal &descuento,
                           const QString &tabla)
{
    LineaGuardada l;
    l.cantidad = EnColumna(tabla, u"CANTIDAD"_s, cantidad);
    l.precio = EnColumna(tabla, u"PRECIO"_s, precio);
    l.descuento = EnColumna(tabla, u"DESCUENTOART"_s, descuento);
    l.importe = EnColumna(tabla, u"IMPORTE"_s, l.cantidad * l.precio);
    return l;
}

Decimal ImporteLinea(const Decimal &cantidad, const Decimal &precio)
{
    return ComoSeGuarda(cantidad, precio).importe;
}

} // namespace ModMSFlexGrid
