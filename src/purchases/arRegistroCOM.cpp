/*
 * Builds the purchase register printout on the shared InformeCompra layout: its titles and three
 * tax lines (IVA, IEPS, ISR), each caption paired with the column it prints. Visualizar reads the
 * register's rows by folio and previews them.
 */
#include "arRegistroCOM.h"

#include "ModCompras.h"

#include "core/common/ErroresBD.h"

using namespace Qt::StringLiterals;

arRegistroCOM::arRegistroCOM(std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal)
    : InformeCompra({u"Registro de Compra"_s,
                     u"Datos Registro de Compra:"_s,
                     u"Detalle del Registro de Compra"_s,
                     true,
                     {{u"IVA:"_s, u"IMPUESTOIVA"_s}, {u"IEPS:"_s, u"IMPUESTOIEPS"_s}, {u"ISR:"_s, u"IMPUESTOISR"_s}}},
                    std::move(filas), subtotal)
{
}

void arRegistroCOM::Visualizar(QWidget *ventana, qint32 folio, const Decimal &subtotal)
{
    FilasInforme filas;
    ErrorBD error;
    // A failed read is reported under the window's name and no preview opens.
    if (!ModCompras::FilasRegistro(folio, &filas, &error)) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"Visualizar Registro"_s, ErrorManejado::De(error));
        return;
    }
    // Each view is a layout of its own, kept by its preview until closed.
    Informe::Mostrar(std::make_shared<arRegistroCOM>(std::make_shared<OrigenFilas>(std::move(filas)), subtotal));
}
