#pragma once

// The CFDI 3.2 and 3.0 writers installed in the duplicate-XML hooks.
namespace RegistroCfdi32 {
void RegistrarVentanas();
}
