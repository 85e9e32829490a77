#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

class Consulta;
class QPixmap;
class QTableWidget;

// The two ticket grids the picker and the cash box show side by side: the
// list of tickets with its mark column, and the lines of the ticket chosen
// in it. The windows lay the grids out (ten and seven columns, one heading)
// and build the statements; these routines run a statement and write the
// rows. Rows are numbered from 1, as GridDocumento numbers them.
namespace ModMSFlexGrid {

// Columns of the ticket list. A ticket is found by Almacen and Folio.
namespace ColTicket {
inline constexpr int Status = 0;
inline constexpr int Almacen = 1;
inline constexpr int Folio = 2;
inline constexpr int Fecha = 3;
inline constexpr int IdCliente = 4;
inline constexpr int Importe = 5;
inline constexpr int FolioRef = 6;
inline constexpr int SerieRef = 7;
inline constexpr int Detalle = 8;
inline constexpr int Marca = 9;
} // namespace ColTicket

// Columns of the ticket-lines grid.
namespace ColDetTicket {
inline constexpr int Folio = 0;
inline constexpr int Articulo = 1;
inline constexpr int Descripcion = 2;
inline constexpr int Partida = 3;
inline constexpr int Cantidad = 4;
inline constexpr int Precio = 5;
inline constexpr int Importe = 6;
} // namespace ColDetTicket

// The status column of a cancelled ticket.
inline const QString StatusCancelada = QStringLiteral("Cancelada");

// Money put into the till is kept as a ticket whose one line has no article
// and this unit. That, not the sign of its amount, tells it from a sale: an
// income typed below zero was stored above it.
inline const QString UnidadIngreso = QStringLiteral("NOAPLICA");
// The condition, on the ticket of alias T, that it is a cash income.
QString CondicionIngreso();

// What the marks of a list are for: the cash box marks any open ticket (to
// print it again), the picker only the open sales an invoice may take.
enum class MarcasLista { Abiertos, Facturables };

// The most tickets the list shows; a search that finds more is refused.
inline constexpr int LimiteListaTickets = 15000;
inline const QString MensajeDemasiadosRegistros =
    QStringLiteral("Demasiados Registros devueltos, limite su consulta");

// The list statement both windows run: the tickets of alias T that meet
// 'condicion' (a fixed text of the window's code with "?" for its values,
// which the caller binds; empty for every ticket), in folio order, and one
// row more than the list shows, so that too many is seen without reading
// them all.
QString SentenciaListaTickets(const QString &condicion);

// The lines statement: two values to bind, the ticket's warehouse and folio.
QString SentenciaDetTicket();

// Runs the bound list statement and reads up to one row more than the limit
// before touching the grid. More than the limit: tells the user, keeps what
// the grid showed, and returns false with 'error' empty. A failing
// statement: false with the failure in 'error' and the grid as it was.
// Otherwise the grid holds one row per ticket (one empty row when none):
// status, warehouse, folio, date "dd/mm/yyyy hh:mm:ss", customer, amount
// "$###,###,##0.00##", invoice folio and series, the picture 'detalle', and
// the mark: empty for a cancelled or invoiced ticket, and for a cash income
// in a list of Facturables (such a row can never be marked), unmarked for
// the rest.
[[nodiscard]] bool LlenaListaTickets(QTableWidget *grid, Consulta &consulta, const QPixmap &detalle,
                                     ErrorBD *error, MarcasLista marcas = MarcasLista::Abiertos);

// Runs the bound lines statement and writes its rows from row 1 on,
// quantities and amounts "###,###,##0.00##". It does not empty the grid:
// the caller leaves it with one empty row. No row leaves the grid as it
// was. A failing statement: false with the failure in 'error'.
[[nodiscard]] bool LlenaGridDetTicket(QTableWidget *grid, Consulta &consulta, ErrorBD *error);

// Marks every unmarked row and unmarks every marked one; an empty mark cell
// stays empty.
void InvierteMarcas(QTableWidget *grid);

} // namespace ModMSFlexGrid
