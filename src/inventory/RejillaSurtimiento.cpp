/*
 * Sets up the delivery grids' headings: a mark column's heading gets a centred red tick and its
 * cells drawn as boxes; numeric columns get right-aligned headings.
 */
#include "RejillaSurtimiento.h"

#include "doclines/GridDocumento.h"

#include <QTableWidget>

using namespace ModMSFlexGrid;

namespace RejillaSurtimiento {

// The column must already have a heading item, as horizontalHeaderItem gives null when none was
// set.
void TituloMarca(QTableWidget *grid, int columna)
{
    static const QColor ColorMarcaTitulo(227, 54, 54);
    QTableWidgetItem *marca = grid->horizontalHeaderItem(columna);
    marca->setText(MarcaPuesta);
    marca->setForeground(ColorMarcaTitulo);
    marca->setTextAlignment(Qt::AlignCenter);
    DibujarMarcasEnColumna(grid, columna);
}

void TituloDerecha(QTableWidget *grid, int columna)
{
    grid->horizontalHeaderItem(columna)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace RejillaSurtimiento
