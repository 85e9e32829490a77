#pragma once

// The CFDI 3.3 writers into the duplicate-XML hooks.
namespace RegistroCfdi33 {

void RegistrarVentanas();

} // namespace RegistroCfdi33
