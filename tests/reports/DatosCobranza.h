#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

class BaseDePrueba;

// What two customers paid, in both payment models (all in 2026).
//
// Before CFDI 3.3, invoices of branch S1 and the cash box's payments:
//   A-1  JUAN   05/02 09:00  500.00   paid 200.00 (payment 1) and 50.00 (payment 2)
//   B-1  JUAN   05/02 10:00  100.00   paid 100.00 (payment 1): one folio, two series
//   A-2  MARIA  06/02 09:00  300.00   paid 10.00 (payment 3, cancelled)
//   C-1  MARIA  07/02 09:00   80.00   no payment
//   A-3  JUAN   05/02 11:00   cancelled
//
// Payment receipts, each with its stamp's row:
//   P-1  JUAN   payment 1 of 10/02 10:00 settles A-1 (100.00 of 250.00, 150.00 left),
//               payment 2 of 11/02 23:59:30 settles A-2 (300.00 of 300.00)
//   P-2  MARIA  cancelled, payment of 10/02
//   P-3  MARIA  payment of 12/02 09:00 settles Z-9, an invoice not in FACTURAS
//               (80.00 before, 30.00 paid)
namespace DatosCobranza {

inline const QString Juan = QStringLiteral("JUAN PEREZ");
inline const QString Maria = QStringLiteral("MARIA LOPEZ");

bool Preparar(BaseDePrueba &base, const QString &motor);

// A cash payment in branch S1 through the cash box's own save, of the
// amounts given to the invoices named "SERIE-FOLIO" (each at its stored
// balance), dated afterwards.
bool Pago(qint32 cliente, const QList<std::pair<QString, QString>> &abonos, const QDateTime &fecha);

// The customer's ID, or 0.
qint32 Cliente(const QString &nombre);

} // namespace DatosCobranza
