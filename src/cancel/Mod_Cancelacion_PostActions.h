#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

// What a cancelled document changes besides itself: an invoice that took
// its goods out of stock returns them (and a cash invoice's own ticket is
// cancelled); an invoice made from tickets frees them to be invoiced again.
namespace Mod_Cancelacion_PostActions {

struct ResultadoMarca {
    // The document's row is cancelled, now or before.
    bool cancelado = false;
    // This call cancelled it (and ran what follows).
    bool ahora = false;
    // The cash ticket cancelled with the invoice, or 0.
    qint32 ticketCancelado = 0;
    ErrorBD error;
};

// Cancels the document of 'tabla' (one of the document tables) and, only
// when this call is the one that cancelled an invoice, puts back what it
// took, all in one transaction: nothing is kept when a step fails. With a
// 'codigo', the document's cancellation code is stored with it. After the
// commit the user is told of a cash ticket cancelled with the invoice. The
// only code that sets a document's CANCELADA: an invoice never puts its
// goods back twice, however many roads reach its cancellation.
ResultadoMarca MarcarCancelado(const QString &serie, qint32 folio, const QString &tabla,
                               const QString &codigo = QString());

// What an invoice that has just been cancelled puts back, inside the
// caller's transaction (joined, or one of its own): its cash ticket first,
// then its goods, the order every save takes its locks in. Anything but an
// invoice, and an invoice whose cancellation code is neither cancelled, in
// process, nor empty with the row cancelled, changes nothing. The cash
// ticket cancelled in 'ticketCancelado' (0 when none).
[[nodiscard]] bool EjecutarPostAcciones(const QString &serie, qint32 folio, const QString &tabla,
                                        qint32 &ticketCancelado, ErrorBD &error);

inline QString MensajeTicketCancelado(qint32 folioTicket)
{
    return QStringLiteral("El Ticket con folio ") + QString::number(folioTicket) +
           QStringLiteral(" será cancelado automaticamente");
}

} // namespace Mod_Cancelacion_PostActions
