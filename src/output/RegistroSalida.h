#pragma once

// The print drivers of the documents, which the invoice, note and receipt
// windows and the browsers call through their hooks.
namespace RegistroSalida {
void RegistrarVentanas();
} // namespace RegistroSalida
