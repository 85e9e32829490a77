#pragma once

#include "core/base/ErrorBD.h"

#include <QAnyStringView>
#include <QRect>
#include <QString>

#include <initializer_list>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

// The pieces the two ticket browsers (the picker and the cash box) build
// their windows from: the drop-down lists of their header, the two grids
// and their headings, the mark and the lines of a ticket of the list.
namespace RejillaTickets {

// The header of the signed-in user: the one document "Ticket", the branch
// of the user's warehouse, the warehouse and the user's name, all of it
// read-only; empty when the user or the warehouse has no row. False with
// the failure in 'error' (the header then holds the document only).
[[nodiscard]] bool LlenarEncabezado(QComboBox *documento, QComboBox *sucursal, QComboBox *almacen,
                                    QLineEdit *vendedor, ErrorBD *error);

QComboBox *Lista(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &ayuda = {});

// A read-only grid of whole rows, Arial 8 with bold headings, vertical
// scroll bar only.
QTableWidget *Rejilla(QWidget *padre, QAnyStringView nombre, const QRect &lugar);

struct Columna {
    const char *titulo;
    int ancho; // twips
};
// Emptied to its heading and one empty row, the columns as given.
void Configurar(QTableWidget *grid, std::initializer_list<Columna> columnas);

// The heading of the ticket list's mark column: a ticked box in red, and
// the column's cells drawn as marks.
void TituloMarca(QTableWidget *lista);

// A row's mark flipped; an empty mark cell stays empty.
void InvertirMarca(QTableWidget *lista, int renglon, int columna);

// The lines of the ticket in row 'renglon' of the list written into
// 'lineas' (laid out by the caller with one empty row) and coloured. False
// with the failure in 'error'.
[[nodiscard]] bool MostrarLineas(const QTableWidget *lista, int renglon, QTableWidget *lineas, ErrorBD *error);

} // namespace RejillaTickets
