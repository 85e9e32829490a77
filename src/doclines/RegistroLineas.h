#pragma once

// The line engine's one window, the per-line tax editor, which the document
// windows open by name.
namespace RegistroLineas {
void RegistrarVentanas();
} // namespace RegistroLineas
