#pragma once

#include <QDate>
#include <QString>

class BaseDePrueba;

// The till of 10/03/2026 as the counter sale, the cash box and its income
// leave it. Branch S1 "Matriz", cashier CAJERO:
//   ticket 1  100.00 paid with 200.00 cash (100.00 change)
//   ticket 2  150.00 by card only
//   ticket 3  120.00 as 50.00 cash and 70.00 card
//   ticket 4   80.00 as 50.00 cash and 50.00 vouchers, no change stored
//   ticket 5   60.00 cash, cancelled
//   ticket 6  the till's income of 500.00 (stored negative)
//   payment 1 300.00 cash over invoices
//   payment 2  40.00 cash, cancelled
//   ticket 7   25.00 cash, 11/03 00:00, the next day
// Branch S2 "PLAZA 'NORTE'", cashier SUPERVISOR:
//   ticket 8   30.00 cash, 23:59:30
//   ticket 9   40.00 in vouchers
namespace DatosCorteCaja {

inline const QDate Dia = QDate(2026, 3, 10);
inline const QString Norte = QStringLiteral("PLAZA 'NORTE'");

bool Preparar(BaseDePrueba &base, const QString &motor);

} // namespace DatosCorteCaja
