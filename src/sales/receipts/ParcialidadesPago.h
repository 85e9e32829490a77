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
// The receipt's row of DATOSELECTRONICA, alias D, holds its stamp: the
// searches offer an invoice's balance from such receipts alone, and the
// save's check tells the user when the last receipt is not one.
inline const QString ReciboTimbrado = QStringLiteral("LENGTH(TRIM(D.UUID)) > 0");
inline const QString UltimaParcialidad =
    QStringLiteral(" AND P.NUMPARCIALIDAD IS NOT NULL ORDER BY P.NUMPARCIALIDAD DESC, P.SERIE DESC, "
                   "P.FOLIO DESC, P.PARTIDA DESC LIMIT 1");

// Inside a receipt's save, under the receipts' folio lock: whether each
// related document (MSFlexGridRecepcion's cells, as ReciboCapturado keeps
// them) still starts where the saved receipts not cancelled, stamped or
// not, left it: the partiality after their last and that one's unpaid
// balance. An invoice of the system is found by its series and folio, any
// other document by its fiscal folio. A document no receipt paid yet keeps
// what the capture gave it. For the first that does not, the message that
// tells what to do: an invoice whose last receipt is not stamped keeps
// being offered from the receipt before it, so MensajeSaldoEnRecibo names
// that receipt; otherwise the cash box's message to search again. The
// empty text when all start right; with 'error' set when a read failed. A
// cell that is no number is left to the save's own refusal.
QString ParcialidadCambiada(const QList<QStringList> &documentos, ErrorBD *error = nullptr);

// "El saldo de la factura A-126 está en el Recibo de Pago P-6, que no está
// timbrado; timbre o cancele primero ese recibo"
QString MensajeSaldoEnRecibo(const QString &serieFactura, qint32 folioFactura, const QString &serieRecibo,
                             qint32 folioRecibo);

} // namespace Mod_Helper_Pagos20
