#pragma once

#include "FabricaCfdi.h"

#include <QString>

class BaseDePrueba;

// The sales of two customers, as the sales road leaves them, for the
// reports' tests (all in 2026):
//
//   F-1   invoice  JUAN   05/02 00:00:00    116.00, UUID-F1, two lines costing 30
//   F-2   invoice  MARIA  05/02 23:59:59.5  232.00, no electronic data, no lines
//   F-3   invoice  JUAN   06/02 00:00:00    cancelled, 580.00
//   F-4   invoice  MARIA  01/03 10:00       3 lines of 3 × 0.10 at cost 0.10
//   NC-1  note     JUAN   05/02 12:00       58.00, UUID-NC1
//   A-1   ticket   JUAN   05/02 10:00       2 × 10.00 (cost 10), 1 × 15.00 (cost 15),
//                                           discount 1.00, 16 % VAT on each line
//   A-2   ticket   MARIA  06/02 09:00       1 × 100.00, cost NULL, cancelled
//   A-3   ticket   of a customer that is gone, 05/02
//   A-4   ticket   JUAN   05/02, without lines
//
// Branch S1 declares invoices "F" and notes "NC"; tickets are "A".
namespace DatosReportes {

inline const QString Juan = QStringLiteral("JUAN PEREZ");
inline const QString Maria = QStringLiteral("MARIA LOPEZ");

// A fresh copy of that world on the engine, opened.
bool Preparar(BaseDePrueba &base, const QString &motor);

// An invoice ("FACTURAS") or credit note ("NOTASCRED") of the customer, its
// total with 16 % VAT in it.
bool Documento(const QString &tabla, const QString &serie, int folio, qint32 cliente, const QString &nombre,
               const QString &fecha, const QString &total, const QList<FabricaCfdi::Linea> &lineas,
               bool cancelada = false);

// The customer's ID, or 0.
qint32 Cliente(const QString &nombre);

} // namespace DatosReportes
