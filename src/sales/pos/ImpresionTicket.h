#pragma once

#include "ComposicionTicket.h"

#include "core/base/ErrorBD.h"

#include <QString>

#include <optional>

class QTableWidget;

// The ticket printout on the ticket printer: the sale's ticket after its
// save, a cash income's, and the tickets marked in a ticket list again.
namespace ModMSFlexGrid {

inline const QString MensajeSinImpresoraTickets = QStringLiteral("Debe Configurar una Impresora de Tickets");
// The window the ticket routines name in their error messages.
inline const QString VentanaErroresTicket = QStringLiteral("frmGridCaja");
// The paper's font, as the layout names it, and its size in points.
inline const QString LetraTicket = QStringLiteral("courier new");
inline constexpr qreal PuntosTicket = 7;

// The printer a job for 'nombre' goes to: the installed printer of that
// device name exactly (letter case counts), else the printer port's
// current one. It is chosen for the one job: the current printer stays.
QString SeleccionarImpresora(const QString &nombre);

// What the paper of the ticket (warehouse, folio) shows, read as it stands
// now: the ticket with its own lines in line order, the issuer, the branch,
// the customer, the lines' amounts with their taxes, and
// ModEstandar::ImprimirPagare. Nothing, with the reason, when the ticket or
// the settings row is missing or a statement fails.
std::optional<TicketImpreso> LeerTicketImpreso(qint32 folio, qint32 almacen, ErrorBD *error = nullptr);

// Prints the ticket on the printer of IMPRESORAS.CAJA as one job. Without
// a printer configured: "Debe Configurar una Impresora de Tickets" and
// nothing printed. A failure to read or to print shows its two messages
// (the second rolls back a save still open) and aborts the job; the caller
// carries on. True when the ticket was printed.
bool ImprimeTicket(qint32 folio, qint32 almacen);

// Prints again every ticket marked in a ticket list (ListaTickets.h),
// from the last row up to the first. The marks stay.
void ReimprimeTicketsMarcados(QTableWidget *grid);

// Makes the counter sale's checkout print its tickets through ImprimeTicket.
void RegistrarImpresionTicket();

} // namespace ModMSFlexGrid
