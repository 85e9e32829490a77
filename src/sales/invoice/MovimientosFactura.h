#pragma once

#include "DocumentoCapturado.h"

#include "core/base/ErrorBD.h"

#include <QString>

// What a saved invoice moves outside its own tables: the cash ticket of an
// invoice paid in cash, the "FAC-" stock movement of the goods it takes out
// of the warehouse, and the marks on the tickets an invoice was made from.
//
// The writing steps run inside the invoice's save on the main connection
// and join its transaction: they neither begin nor commit one, and one that
// fails (a refused statement, a ticket that can no longer be invoiced) has
// given the whole save up when it returns false, the reason in 'error'.
// Outside a save they refuse and send no statement.
namespace ModFacturacion {

// The next ticket folio, for the invoice's cash ticket. The branch no longer
// matters: tickets number in one sequence across branches
// (ModVentaMostrador::TraeFolioTicket). 0 with 'error' set on failure.
qint32 TraeFolioTicket(const QString &sucursal, ErrorBD *error = nullptr);

// Run before the save begins: the message that the "FAC-" concept, which
// numbers the invoice's stock movement, is not registered, or empty when it
// is. A save that gets a message shows it and does not begin, since a
// movement without its folio could not be told apart from another.
QString RevisarConceptoMovimiento(ErrorBD *error = nullptr);

// A zero stock row in the document's warehouse for each article of its
// lines that has none there (ModInventario::CrearExistenciasFaltantes), so
// that the stock decrease has a row to act on (for a business that sells
// without stock, VARSIS.VEXISTENCIAS "NO"). Inside the save: its rows go
// with the save, and two saves never both add the same row. The invoice and
// the credit note have their "FAC-" movement make them instead, after the
// concept's row, in the order every save takes its locks.
[[nodiscard]] bool CrearExistenciasFaltantes(const DocumentoCapturado &doc, ErrorBD *error = nullptr);

// The steps of a generated (not previewed) invoice, after its header and
// lines are written under 'serie' and 'folio': a "Factura" typed in the
// window, when paid in cash (no credit term), its cash ticket, then its
// "FAC-" stock movement. Anything else writes nothing here: the tickets a
// "Factura" or "Factura Global" was made from (a global invoice with its box
// ticked always is) are marked by MarcarTicketsFactura, which the save runs
// before it writes the document. 'crearExistencias': the movement makes the
// missing zero stock rows.
[[nodiscard]] bool GuardarMovimientosFactura(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                             ErrorBD *error = nullptr, bool crearExistencias = false);

// The cash ticket: a ticket of series "A" paid in full in cash, with one
// line per invoice line, and the invoice linked to it (balance 0, previous
// folio the ticket's). Its folio in 'folioTicket' when given.
[[nodiscard]] bool GuardarTicketContado(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                        ErrorBD *error = nullptr, qint32 *folioTicket = nullptr);

// The "FAC-" movement: its header and one line per invoice line at the
// article's average cost, and the stock of each line's article in the
// warehouse lowered by its quantity through ModInventario::MoverExistencias,
// services included. An article without a stock row there changes no stock,
// unless 'crearExistencias' makes its row first.
[[nodiscard]] bool GuardarMovimientoFactura(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                            ErrorBD *error = nullptr, bool crearExistencias = false);

// Marks each ticket the lines came from (the warehouse and folio of their
// columns "Almacen" and "FolioReferencia"; a line without a folio names
// none) with the invoice's series and folio, once, each by one statement
// that takes it only while it is free. A ticket invoiced or cancelled since
// the invoice loaded it (at another workstation) refuses the whole save: its
// message in *rechazo when given, for the save to tell the user, else as
// the failure in *error. The save runs it under its lock on TICKET.
[[nodiscard]] bool MarcarTicketsFactura(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                        ErrorBD *error = nullptr, QString *rechazo = nullptr);

inline QString MensajeTicketNoDisponible(qint32 folioTicket)
{
    return QStringLiteral("El Ticket ") + QString::number(folioTicket) +
           QStringLiteral(" ya fue facturado o cancelado; cargue de nuevo los tickets");
}

} // namespace ModFacturacion
