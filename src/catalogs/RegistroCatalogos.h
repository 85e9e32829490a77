#pragma once

// The master catalogs' windows: the main window's menu opens them by name.
namespace RegistroCatalogos {
void RegistrarVentanas();
} // namespace RegistroCatalogos
