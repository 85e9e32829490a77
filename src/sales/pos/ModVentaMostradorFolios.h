#pragma once

#include "core/base/ErrorBD.h"

// The folios of the point of sale's tickets.
namespace ModVentaMostrador {

// The next ticket folio: one above the largest of all tickets, whatever
// their branch or series, so that a folio names one ticket. Every writer of
// tickets (the counter sale, the cash income, the invoice paid in cash)
// takes it here, inside its save on the main connection and under a lock
// on the tickets, so two workstations never take the same folio. 0 with
// 'error' set when the database failed, or, sending no statement, outside
// a save: the lock would end before the ticket is written.
qint32 TraeFolioTicket(ErrorBD *error = nullptr);

} // namespace ModVentaMostrador
