/*
 * Builds the supplier return printout on the same InformeCompra layout as the purchase register,
 * with a single IVA line read from column Impuesto. Visualizar reads a return's rows by folio and
 * previews them.
 */
#include "arRepDevolucionesProv.h"

#include "ModDevoluciones.h"

#include "core/common/ErroresBD.h"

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

void arRepDevolucionesProv::Visualizar(QWidget *ventana, qint32 folio, const Decimal &subtotal)
{
    FilasInforme filas;
    ErrorBD error;
    // A failed read is reported and no preview opens.
    if (!ModDevoluciones::FilasDevolucion(folio, &filas, &error)) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"Visualizar Devolución"_s, ErrorManejado::De(error));
        return;
    }
    Informe::Mostrar(
        std::make_shared<arRepDevolucionesProv>(std::make_shared<OrigenFilas>(std::move(filas)), subtotal));
}
