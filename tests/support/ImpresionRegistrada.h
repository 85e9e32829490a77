#pragma once

// The printed documents as the program registers them at start: the print
// drivers, their reader of stored rows and the CFDI 4.0 and 3.x layouts.
namespace ImpresionRegistrada {

// Registers them as the program's start does.
void Instalar();

// Empties the hooks again, so no later test prints through them.
void Quitar();

} // namespace ImpresionRegistrada
