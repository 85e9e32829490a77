#pragma once

// The purchases' windows, registered by name with ModVentanas.
namespace RegistroCompras {
void RegistrarVentanas();
}
