#pragma once

// The company's windows: the main window's menu opens them by name.
namespace RegistroEmpresa {
void RegistrarVentanas();
} // namespace RegistroEmpresa
