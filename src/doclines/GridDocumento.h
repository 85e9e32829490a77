#pragma once

#include "core/base/Decimal.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// The document windows' grids as the line routines see them: rows are
// numbered from 1 (row 0 was the header, which QTableWidget keeps apart), so
// row r is the widget's row r - 1. An empty grid still shows one blank row,
// which the first line or tax fills.
namespace ModMSFlexGrid {

// The selection mark of a line: unmarked "q", marked "þ". The windows
// compare these texts; the grid draws them as an empty or a ticked box.
inline const QString MarcaVacia = QStringLiteral("q");
inline const QString MarcaPuesta = QStringLiteral("\u00fe");

// The alternating row colours every refilled grid gets.
inline const QColor ColorRenglonNon(221, 226, 230);
inline const QColor ColorRenglonPar(255, 255, 255);

// The text of row r (from 1), column c; empty for a cell never written or
// a row the grid lacks.
QString Celda(const QTableWidget *grid, int r, int c);
void PonerCelda(QTableWidget *grid, int r, int c, const QString &texto);
// The cell read as a number: commas removed, "." the point; an empty or
// non-numeric text reads 0.
Decimal NumeroCelda(const QTableWidget *grid, int r, int c);
// The rows the grid shows (the blank row of an empty grid counts).
int Renglones(const QTableWidget *grid);
// Rows 1 to 'renglones' as their cells' texts, every column in order: a
// window's lines or taxes as its counter declares them.
QList<QStringList> TextosRenglones(const QTableWidget *grid, int renglones);
// The row the user chose, from 1; the first row when none is.
int RenglonElegido(const QTableWidget *grid);
// Appends a blank row; returns its number.
int AgregarRenglon(QTableWidget *grid);
// Leaves one blank row.
void VaciarGrid(QTableWidget *grid);
// The picture of cell (r, c).
void PonerImagen(QTableWidget *grid, int r, int c, const QPixmap &imagen);
// Writes the unmarked mark into (r, c), centred, and makes it the current cell.
void PonerMarca(QTableWidget *grid, int r, int c);

// The control number for a new line: one above the window's counter and
// above every number the grid's lines already carry (a window that lowers
// its counter when it deletes a line must not hand out a number still in
// use: the line's taxes are found by it).
qint32 SiguienteControl(const QTableWidget *grid, qint32 contador);

// Every row from 1 gets the first colour when its number is odd and the
// second when it is even; the grid's background takes the first.
void ColoreaRenglonesGrid(QTableWidget *grid, const QColor &color1 = ColorRenglonNon,
                          const QColor &color2 = ColorRenglonPar);

// The line grid of the invoice (1), credit note (2), quote (3) or counter
// sale (4): headers, widths in twips, the mark column drawn as boxes, one
// blank row. The invoice and note have 20 columns, the quote 19 (no
// tax-object code), the counter sale 10.
void ConfigurarGridLineas(QTableWidget *grid, int origen);
// The taxes grid of the four windows and the tax editor.
void ConfigurarGridImpuestos(QTableWidget *grid);
// A column of the width given in twips, hidden at 0; a shown one is never
// narrower than its header's text, which this platform's fonts draw wider
// than the sizes the layouts were made with.
void AnchoColumna(QTableWidget *grid, int columna, int twips);
// Draws the mark texts of a column as boxes.
void DibujarMarcasEnColumna(QTableWidget *grid, int columna);
// A box or an editor, a child of the grid's viewport, laid over cell (r, c):
// as wide as the cell, and as high when 'alto'.
void ColocarSobreCelda(QWidget *editor, const QTableWidget *grid, int renglon, int columna, bool alto);

// Columns of the line grids of the invoice, note and quote.
namespace ColLinea {
inline constexpr int Articulo = 0;
inline constexpr int Descripcion = 1;
inline constexpr int Cantidad = 2;
inline constexpr int Imagen = 3;
inline constexpr int Unidad = 4;
inline constexpr int Precio = 5;
inline constexpr int Impuesto = 6;
inline constexpr int Descuento = 7;
inline constexpr int Importe = 8;
inline constexpr int Marca = 9;
inline constexpr int NoPedimento = 10;
inline constexpr int Almacen = 13;
inline constexpr int FolioReferencia = 14;
inline constexpr int CostoP = 15;
inline constexpr int ClaveProdServ = 16;
inline constexpr int ClaveUnidad = 17;
inline constexpr int Partida = 18;
inline constexpr int ObjetoImp = 19;
} // namespace ColLinea

// Columns of the counter sale's line grid (MSFGMostrador).
namespace ColMostrador {
inline constexpr int Articulo = 0;
inline constexpr int Descripcion = 1;
inline constexpr int Cantidad = 2;
inline constexpr int Precio = 3;
inline constexpr int Descuento = 4;
inline constexpr int Importe = 5;
inline constexpr int Marca = 6;
inline constexpr int Costo = 7;
inline constexpr int Partida = 8;
inline constexpr int PrecioConImpuestos = 9;
} // namespace ColMostrador

// Columns of the taxes grids.
namespace ColImpuesto {
inline constexpr int Articulo = 0;
inline constexpr int TipoImpuesto = 1;
inline constexpr int Base = 2;
inline constexpr int Impuesto = 3;
inline constexpr int TipoFactor = 4;
inline constexpr int TasaOCuota = 5;
inline constexpr int Importe = 6;
inline constexpr int IndicePartida = 7;
inline constexpr int Partida = 8;
} // namespace ColImpuesto

} // namespace ModMSFlexGrid
