#include "LineaGuardada.h"

#include "core/db/EscalasColumnas.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

struct Escalas {
    int cantidad = 0;
    int precio = 0;
    int descuento = 0;
    int importe = 0;
};

// The four scales of each table that keeps lines, read once from the table
// of scales: every line of every save asks for them.
const QHash<QString, Escalas> &PorTabla()
{
    static const QHash<QString, Escalas> tablas = [] {
        QHash<QString, Escalas> h;
        for (const ModEstandar::EscalaColumna &e : ModEstandar::EscalasColumnas()) {
            const auto escala = [&e](const QString &columna) {
                return ModEstandar::EscalaDeColumna(e.tabla, columna);
            };
            const auto cantidad = escala(u"CANTIDAD"_s), precio = escala(u"PRECIO"_s),
                       descuento = escala(u"DESCUENTOART"_s), importe = escala(u"IMPORTE"_s);
            if (cantidad && precio && descuento && importe)
                h.insert(e.tabla, {*cantidad, *precio, *descuento, *importe});
        }
        return h;
    }();
    return tablas;
}

Escalas De(const QString &tabla)
{
    auto it = PorTabla().constFind(tabla);
    if (it == PorTabla().constEnd())
        it = PorTabla().constFind(tabla.toUpper());
    Q_ASSERT_X(it != PorTabla().constEnd(), "LineaGuardada", qPrintable(tabla));
    return it != PorTabla().constEnd() ? *it : Escalas{-1, -1, -1, -1};
}

// Exactly that many decimals; -1 (a table that keeps no lines) gives an
// invalid value, which binds NULL.
Decimal A(const Decimal &valor, int escala)
{
    return escala < 0 ? Decimal::Invalido() : valor.ConEscala(escala);
}

} // namespace

LineaGuardada LineaGuardada::En(const QString &tabla) const
{
    const Escalas e = De(tabla);
    return {A(cantidad, e.cantidad), A(precio, e.precio), A(descuento, e.descuento), A(importe, e.importe)};
}

LineaGuardada ComoSeGuarda(const Decimal &cantidad, const Decimal &precio, const Decimal &descuento,
                           const QString &tabla)
{
    const Escalas e = De(tabla);
    LineaGuardada l;
    l.cantidad = A(cantidad, e.cantidad);
    l.precio = A(precio, e.precio);
    l.descuento = A(descuento, e.descuento);
    l.importe = A(l.cantidad * l.precio, e.importe);
    return l;
}

Decimal ImporteLinea(const Decimal &cantidad, const Decimal &precio)
{
    return ComoSeGuarda(cantidad, precio).importe;
}

} // namespace ModMSFlexGrid
