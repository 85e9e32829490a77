#pragma once

class frmImpuestos;

namespace ModMSFlexGrid {

class AnfitrionDocumento;

// "Agregar Imp" (modificar false) and "Modificar Imp" (true) of a document
// window: opens the tax editor for the marked line of its line grid, for new
// taxes (ModEstandar::Opcion 1) or with the line's rows of the window's folio
// loaded for a change (2). "Agregar Imp" on a line that has taxes changes
// them; "Modificar Imp" on one without says so. While the editor is open it
// is only brought forward, so its line is never switched under it. Returns
// the editor shown, or null when nothing was opened.
frmImpuestos *AbrirEditorImpuestos(AnfitrionDocumento &anfitrion, bool modificar);

} // namespace ModMSFlexGrid
