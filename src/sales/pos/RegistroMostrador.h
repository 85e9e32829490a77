#pragma once

// The counter sale's windows, opened by name: the checkout by the sale
// window's F12, and later by the cash box.
namespace RegistroMostrador {
void RegistrarVentanas();
} // namespace RegistroMostrador
