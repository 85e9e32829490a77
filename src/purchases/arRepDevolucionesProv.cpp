#include "arRepDevolucionesProv.h"

using namespace Qt::StringLiterals;

arRepDevolucionesProv::arRepDevolucionesProv(std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal)
    : InformeCompra({u"Devoluciones al Proveedor"_s,
                     u"Datos Devolución al Proveedor:"_s,
                     u"Detalle Devolución al Proveedor"_s,
                     false,
                     {{u"IVA:"_s, u"Impuesto"_s}}},
                    std::move(filas), subtotal)
{
}
