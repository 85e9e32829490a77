/*
 * Registers the invoice layout first, then the payment receipt's.
 */
#include "RegistroImpresos40.h"

#include "ArFactura40.h"
#include "ArPago40.h"

namespace RegistroImpresos40 {

void RegistrarVentanas()
{
    RegistrarArFactura40();
    RegistrarArPago40();
}

} // namespace RegistroImpresos40
