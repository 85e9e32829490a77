#pragma once

#include "core/base/ErrorBD.h"

class Consulta;
class QPixmap;
class QTableWidget;

// The article search grid of the invoice, credit note, quote and counter
// sale: the form builds and binds its search query while the user types,
// and the grid shows the matches over the form until one is picked.
namespace ModMSFlexGrid {

// Columns of the search grid.
namespace ColBusqueda {
inline constexpr int Articulo = 0;
inline constexpr int Descripcion = 1;
inline constexpr int Precio = 2;
inline constexpr int Descuento = 3;
inline constexpr int Existencia = 4;
inline constexpr int Ubicacion = 5;
inline constexpr int Imagen = 6; // picking this cell opens the article's stock per warehouse
inline constexpr int Costo = 7;
inline constexpr int Tipo = 8;
} // namespace ColBusqueda

// Headers, widths and one blank row, shared by the four forms.
void ConfigurarGridBusqueda(QTableWidget *grid);

// Runs the form's search (its columns Articulo, DESCRIPCION, precio, DSCTO,
// Existencia, ubicacion, CostoPromedio and TIPOARTICULO, named in any case)
// and shows the matches: the grid first keeps one blank row; with matches
// it moves to the place given in twips, gets one row per match with the
// picture in column 6, and is coloured. Without matches it stays where it
// was. False, with the grid untouched, when the query fails.
bool LlenarGridBusquedaArticulos(Consulta &consulta, QTableWidget *grid, const QPixmap &imagen, int arriba,
                                 int izquierda, int alto, int ancho, ErrorBD *error = nullptr);

} // namespace ModMSFlexGrid
