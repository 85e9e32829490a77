#pragma once

class QTableWidget;

// The grids of the delivery windows, laid out with RejillaTickets'
// pieces (read-only, whole rows, Arial 8 with bold headings).
namespace RejillaSurtimiento {

// The heading of a mark column: a ticked box in red; the column's cells
// drawn as empty or ticked boxes.
void TituloMarca(QTableWidget *grid, int columna);

// The heading of a column aligned to the right, as its numbers are.
void TituloDerecha(QTableWidget *grid, int columna);

} // namespace RejillaSurtimiento
