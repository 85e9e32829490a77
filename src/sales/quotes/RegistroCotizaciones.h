#pragma once

// The quotes' windows, opened by name (the quote browser from the menu),
// and the quote's printed layouts, created by name by their driver.
namespace RegistroCotizaciones {
void RegistrarVentanas();
}
