/*
 * Gives the document windows' grids a row-from-1 view and builds their columns. Every writer goes
 * through Item, which turns row r into the widget's row r - 1, ignores cells outside the grid and
 * creates a missing item on first write. Readers such as Celda return empty text for those cells
 * and create nothing. PonerColumnas rebuilds a grid from a list of headers and twips widths, with
 * AnchoColumna hiding the zero-width ones. The line and taxes grids are built this way, and each
 * mark column gets DelegadoMarca, which paints the two mark texts as check boxes.
 */
#include "GridDocumento.h"

#include "ContadoresDocumento.h"

#include "core/base/Geometria.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace ModMSFlexGrid {

namespace {

// The mark texts were a symbol font's boxes; Linux has no such font, so
// the box is drawn and the text kept for the windows that compare it.
class DelegadoMarca : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Any other text is painted the usual way; only the two mark texts become boxes.
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        const QString texto = indice.data(Qt::DisplayRole).toString();
        if (texto != MarcaVacia && texto != MarcaPuesta) {
            QStyledItemDelegate::paint(pintor, opcion, indice);
            return;
        }
        // The cell's background and selection are drawn first with the text cleared, so the letter
        // itself never shows under the box.
        QStyleOptionViewItem fondo(opcion);
        initStyleOption(&fondo, indice);
        fondo.text.clear();
        QStyle *estilo = fondo.widget ? fondo.widget->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &fondo, pintor, fondo.widget);

        // The box is a square of the style's indicator size, centred in the cell, and on or off as
        // the text is the set or the empty mark.
        QStyleOptionViewItem caja(opcion);
        const int lado = estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, fondo.widget);
        caja.rect = QRect(opcion.rect.center() - QPoint(lado / 2, lado / 2), QSize(lado, lado));
        caja.state = QStyle::State_Enabled | (texto == MarcaPuesta ? QStyle::State_On : QStyle::State_Off);
        estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &caja, pintor, fondo.widget);
    }
};

// Writers' access to a cell: row r is the widget's row r - 1, and anything outside the grid gives
// null, so writes there are dropped quietly. A cell with no item gets a new one, owned by the
// grid, on its first write.
QTableWidgetItem *Item(QTableWidget *grid, int r, int c)
{
    const int fila = r - 1;
    if (fila < 0 || fila >= grid->rowCount() || c < 0 || c >= grid->columnCount())
        return nullptr;
    QTableWidgetItem *item = grid->item(fila, c);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(fila, c, item);
    }
    return item;
}

struct Columna {
    const char *encabezado;
    int twips;
};

// clear() also drops the headers and every item; the grid is left with one blank row and the
// widths given in twips.
void PonerColumnas(QTableWidget *grid, const QList<Columna> &columnas)
{
    grid->clear();
    grid->setColumnCount(int(columnas.size()));
    grid->setRowCount(1);
    QStringList encabezados;
    for (const Columna &columna : columnas)
        encabezados << QString::fromUtf8(columna.encabezado);
    grid->setHorizontalHeaderLabels(encabezados);
    grid->verticalHeader()->hide();
    for (int c = 0; c < columnas.size(); ++c)
        AnchoColumna(grid, c, columnas.at(c).twips);
}

} // namespace

// Reads the widget's item directly rather than through Item, so reading never creates an item; a
// missing one reads empty.
QString Celda(const QTableWidget *grid, int r, int c)
{
    const QTableWidgetItem *item = grid->item(r - 1, c);
    return item ? item->text() : QString();
}

void PonerCelda(QTableWidget *grid, int r, int c, const QString &texto)
{
    if (QTableWidgetItem *item = Item(grid, r, c))
        item->setText(texto);
}

Decimal NumeroCelda(const QTableWidget *grid, int r, int c)
{
    return Decimal::Leer(Celda(grid, r, c));
}

int Renglones(const QTableWidget *grid)
{
    return grid->rowCount();
}

QList<QStringList> TextosRenglones(const QTableWidget *grid, int renglones)
{
    QList<QStringList> filas;
    for (int r = 1; r <= renglones; ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->columnCount(); ++c)
            celdas << Celda(grid, r, c);
        filas << celdas;
    }
    return filas;
}

// currentRow() is -1 when nothing is chosen; the floor at 0 turns that into row 1.
int RenglonElegido(const QTableWidget *grid)
{
    return qMax(grid->currentRow(), 0) + 1;
}

// After the insert the row count is the new last row's number from 1, for example 3 rows become 4
// and 4 is returned.
int AgregarRenglon(QTableWidget *grid)
{
    grid->insertRow(grid->rowCount());
    return grid->rowCount();
}

// Unlike clear() this keeps the headers and column setup and only drops the items.
void VaciarGrid(QTableWidget *grid)
{
    grid->clearContents();
    grid->setRowCount(1);
}

void PonerImagen(QTableWidget *grid, int r, int c, const QPixmap &imagen)
{
    if (QTableWidgetItem *item = Item(grid, r, c))
        item->setData(Qt::DecorationRole, imagen);
}

// setCurrentCell takes the widget's row, so r - 1.
void PonerMarca(QTableWidget *grid, int r, int c)
{
    if (QTableWidgetItem *item = Item(grid, r, c)) {
        item->setText(MarcaVacia);
        item->setTextAlignment(Qt::AlignCenter);
        grid->setCurrentCell(r - 1, c);
    }
}

void ColocarSobreCelda(QWidget *editor, const QTableWidget *grid, int renglon, int columna, bool alto)
{
    // visualRect is in viewport coordinates, which is why the editor must be a child of the
    // viewport. When 'alto' is false the editor keeps its own height.
    const QRect celda = grid->visualRect(grid->model()->index(renglon - 1, columna));
    editor->move(celda.topLeft());
    editor->resize(celda.width(), alto ? celda.height() : editor->height());
}

// Example: counter 3 and lines carrying 2 and 5 give 6. A negative counter counts as 0, and a cell
// whose Entero() gives nothing counts as 0.
qint32 SiguienteControl(const QTableWidget *grid, qint32 contador)
{
    qint32 mayor = std::max(contador, 0);
    for (int r = 1; r <= grid->rowCount(); ++r)
        mayor = std::max(mayor, qint32(NumeroCelda(grid, r, ColLinea::Partida).Entero().value_or(0)));
    return mayor + 1;
}

void ColoreaRenglonesGrid(QTableWidget *grid, const QColor &color1, const QColor &color2)
{
    // Painting is held off while every cell changes and then put back as it was, rather than
    // simply turned on.
    const bool pintaba = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    QPalette paleta = grid->palette();
    paleta.setColor(QPalette::Base, color1);
    grid->setPalette(paleta);
    for (int r = 1; r <= grid->rowCount(); ++r) {
        // Row 1 is odd, so it takes color1, the same colour as the background under the rows.
        const QColor &color = r % 2 == 0 ? color2 : color1;
        for (int c = 0; c < grid->columnCount(); ++c)
            Item(grid, r, c)->setBackground(color);
    }
    grid->setUpdatesEnabled(pintaba);
}

void ConfigurarGridLineas(QTableWidget *grid, int origen)
{
    if (origen == Origen::Mostrador) {
        PonerColumnas(grid, {{"Clave", 3500},
                             {"Descripción", 4550},
                             {"Cantidad", 1200},
                             {"Precio", 1200},
                             {"-Descto", 1200},
                             {"SubTotal", 1500},
                             {"X", 400},
                             {"Costo", 0},
                             {"IdPartida", 0},
                             {"Prec.con IVA", 1500}});
        DibujarMarcasEnColumna(grid, ColMostrador::Marca);
        return;
    }
    // Only the invoice (origin 1) labels this hidden column "CostoP".
    const char *costo = origen == 1 ? "CostoP" : "Costo";
    QList<Columna> columnas = {
        {"ARTICULO", 1000}, {"DESCRIPCION", 5000}, {"CANTIDAD", 1000}, {" ", 400},
        {"UNIDAD", 1000},   {"PRECIO", 1000},      {"IMPUESTO", 0},    {"DESCUENTO", 1000},
        {"IMPORTE", 1000},  {"x", 400},            {"NoPedimento", 0}, {"FechaPedimento", 0},
        {"Aduana", 0},      {"Almacen", 0},        {"FolioReferencia", 0}, {costo, 0},
        {"ClaveProdServ", 0}, {"ClaveUnidad", 0},  {"Partida", 0},
    };
    // Every origin except the quote (3) gets the twentieth column, ObjetoImp.
    if (origen != 3)
        columnas.append({"ObjetoImp", 0});
    PonerColumnas(grid, columnas);
    if (QTableWidgetItem *marca = grid->horizontalHeaderItem(ColLinea::Marca))
        marca->setForeground(QColor(227, 54, 54));
    DibujarMarcasEnColumna(grid, ColLinea::Marca);
}

void ConfigurarGridImpuestos(QTableWidget *grid)
{
    // The line's control number and position, the last two columns, are kept hidden at width 0.
    PonerColumnas(grid, {{"ARTICULO", 1000},
                         {"TIPOIMPUESTO", 1300},
                         {"BASE", 1000},
                         {"IMPUESTO", 1000},
                         {"TIPOFACTOR", 1250},
                         {"TASAOCUOTA", 1250},
                         {"IMPORTE", 1000},
                         {"INDICEPARTIDA", 0},
                         {"PARTIDA", 0}});
    QFont letra(QStringLiteral("Arial"), 8);
    letra.setBold(true);
    grid->horizontalHeader()->setFont(letra);
}

void AnchoColumna(QTableWidget *grid, int columna, int twips)
{
    // The hidden state is set on every call, so a column hidden earlier shows again when given a
    // width.
    grid->setColumnHidden(columna, twips == 0);
    if (twips == 0)
        return;
    grid->setColumnWidth(columna, qMax(Twips(twips), grid->horizontalHeader()->sectionSizeHint(columna)));
}

void DibujarMarcasEnColumna(QTableWidget *grid, int columna)
{
    // The delegate's parent is the grid, so it is deleted along with the grid.
    grid->setItemDelegateForColumn(columna, new DelegadoMarca(grid));
}

} // namespace ModMSFlexGrid
