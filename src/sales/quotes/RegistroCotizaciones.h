#pragma once

// The quotes' windows, opened by name: the quote browser from the menu.
namespace RegistroCotizaciones {
void RegistrarVentanas();
}
