#pragma once

// The invoice window, which the invoice, payment-receipt and quote browsers
// open by name.
namespace RegistroFacturacion {
void RegistrarVentanas();
} // namespace RegistroFacturacion
