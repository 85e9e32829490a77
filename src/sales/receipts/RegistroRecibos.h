#pragma once

// The payment receipts' windows, opened by name: the receipt browser from
// the menu ("Recepción de Pagos").
namespace RegistroRecibos {

void RegistrarVentanas();

} // namespace RegistroRecibos
