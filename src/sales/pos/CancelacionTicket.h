#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

class QTableWidget;
class QWidget;

// The cancellation of sale tickets marked in a ticket list (ListaTickets.h):
// the ticket is flagged and its goods come back into its warehouse under a
// "VTA+" movement that points to it.
namespace ModMSFlexGrid {

inline const QString ConceptoDevolucion = QStringLiteral("VTA+");

inline const QString MensajeSinTicketCancelar = QStringLiteral("Seleccione un Ticket a Cancelar");
QString PreguntaCancelarTicket(qint64 folio);
QString MensajeTicketYaCancelado(qint64 folio);
QString MensajeTicketYaFacturado(qint64 folio);
QString MensajeTicketCancelado(qint64 folio);

// What became of one ticket's cancellation.
enum class Cancelacion {
    Abierto,     // still open: it may be cancelled
    Cancelado,   // cancelled now
    NoExiste,    // no such ticket: nothing to do
    YaCancelado, // cancelled before (a NULL flag counts as cancelled)
    YaFacturado, // taken by an invoice
    SinConcepto, // "VTA+" is not registered: the user was told, nothing changed
    Fallo        // the database failed: nothing changed, the reason in 'error'
};

// Whether the ticket may be cancelled as it stands now, read without a lock
// (a ticket that may not is never asked about): Abierto when it may, else
// why not. Fallo with the reason in 'error'.
Cancelacion EstadoTicket(qint32 almacen, qint32 folio, ErrorBD *error);

// Cancels one ticket in one transaction on the main connection, all or
// nothing, and waits for nobody inside: the flag, set only while the ticket
// is still open (so a workstation that cancelled or invoiced it meanwhile
// wins, and this says which), which takes the ticket's row before the
// concept's as every save does; the next "VTA+" folio; a MOVTOS row with
// series "A" and the ticket's folio as reference; the concept's folio; one
// DETAMOVTOS row per ticket line in PARTIDA order at the article's average
// cost; and each line's quantity back into the warehouse's stock through
// ModInventario::MoverExistencias, whatever the article's type (an article
// without a stock row there changes none).
Cancelacion CancelarTicket(qint32 almacen, qint32 folio, ErrorBD *error);

// The cash box's cancel command over its ticket list: the marked rows from
// the bottom up, each confirmed by the user and then cancelled by
// CancelarTicket, each outcome told. True when the last ticket that
// decided it was cancelled; false when it was found cancelled or invoiced,
// when nothing was marked or the list is empty. A failure is shown with
// 'padre' and ends the loop.
bool CancelaTicket(QWidget *padre, QTableWidget *grid);

} // namespace ModMSFlexGrid
