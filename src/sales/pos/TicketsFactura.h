#pragma once

#include <QtGlobal>

class QTableWidget;

// The marked tickets of a ticket list become lines of the invoice window
// ("frmFacturacion", opened through its registration), whichever window
// showed the list. The invoice marks them as invoiced when it is saved,
// from the warehouse and folio each line carries and from
// ModMSFlexGrid::DocumentoDeTickets.
namespace ModMSFlexGrid {

// Visits the list from its last row up. A row is taken when it is marked,
// no invoice took it as the list shows it, and the invoice holds none of
// its lines; its ticket is read again at that moment and skipped, without a
// message, unless it is still open (neither cancelled nor invoiced) and a
// sale (not a cash income). Each ticket line becomes an invoice line with
// the next control number of the invoice, its SAT keys and tax-object code,
// and the taxes the ticket saved for that line; in a global invoice
// ("Factura Global") a line "Venta" of the ticket's folio for the line's
// amount. The totals follow once, after the last line.
//
// The temporary tax rows are written in one transaction: a failure is shown
// to the user and leaves the invoice, its counters, grids and totals as
// they were. False then, and when the invoice window could not be opened.
// A list with nothing marked opens no invoice.
bool Pasar_MSFGTicket_A_MSFGFactura(QTableWidget *lista);

// Whether a line of the invoice window's grid belongs to the ticket.
bool TiketEnMSFacturacion(qint32 almacen, qint32 folio);

} // namespace ModMSFlexGrid
