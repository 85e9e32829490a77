#pragma once

#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where the payments of a related document stand: the partial payments the
// saved receipts recorded of it, as the searches read them and the save
// checks them again.
namespace Mod_Helper_Pagos20 {

// Tails of a statement over the related-document rows of alias P (PAGOS_DETDR):
// the rows of receipts not cancelled, and of them the last partial payment.
// Several rows can hold the highest number (the same document paid twice
// under one number): the latest receipt's wins.
inline const QString SinRecibosCancelados =
    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PAGOS_FAC C WHERE C.SERIE = P.SERIE AND C.FOLIO = P.FOLIO "
                   "AND C.CANCELADA = 1)");
inline const QString UltimaParcialidad =
    QStringLiteral(" AND P.NUMPARCIALIDAD IS NOT NULL ORDER BY P.NUMPARCIALIDAD DESC, P.SERIE DESC, "
                   "P.FOLIO DESC, P.PARTIDA DESC LIMIT 1");

// Inside a receipt's save, under the receipts' folio lock: whether each
// related document (MSFlexGridRecepcion's cells, as ReciboCapturado keeps
// them) still starts where the saved receipts not cancelled, stamped or
// not, left it: the partiality after their last and that one's unpaid
// balance. An invoice of the system is found by its series and folio, any
// other document by its fiscal folio. A document no receipt paid yet keeps
// what the capture gave it. The cash box's message for the first that does
// not, or the empty text; with 'error' set when a read failed. A cell that
// is no number is left to the save's own refusal.
QString ParcialidadCambiada(const QList<QStringList> &documentos, ErrorBD *error = nullptr);

} // namespace Mod_Helper_Pagos20
