#pragma once

#include "VisorReporte.h"

// The preview set-up every layout shares, and the common answer of its
// previews to their tools and to Esc.
namespace ModEstandar {

// Spanish tooltips over the preview's own tools and four more tools
// (export, ruler, first and last page, identified by 5, 8, 17 and 20);
// the print range back to every page. Called at every report start.
void ConfiguraVisorReporte(AjustesVisor &informe);

// What a layout's preview does on a click of the tools the set-up added.
// conRegla false: the ruler tool does nothing (the voucher layouts).
void AtenderHerramientaVisor(VisorReporte &visor, HerramientaVisor &herramienta, bool conRegla = true);

// Esc closes the preview.
void AtenderTeclaVisor(VisorReporte &visor, int &KeyAscii);

} // namespace ModEstandar
