#pragma once

#include <QString>

class BaseDePrueba;

// The tickets the lists and the cancellation read, made once per process
// and engine and copied per case. Articles (ARTICULO, average cost, type):
// A1 55.5 M, B2 40.125 M, D'4 12.5 M, SRV 0 S (a service with a stock row),
// NX 7 M (no stock row anywhere). Stock: warehouse 1 A1 10, B2 5, D'4 3,
// warehouse 2 A1 7, SRV 0. "VTA+" at folio 7. Tickets (warehouse/folio):
// - 1/1 open, 1,234.50, dated 09/03/2026 17:05:09: A1 × 1 at 1,234.50,
//   B2 × 2.5, D'4 × 0.250;
// - 1/2 cancelled, 1.2345; 1/3 invoiced (F1 77), 1.23456; 1/5 open, 0, no
//   lines; 1/6 open with a NULL invoice folio, -5;
// - 1/4 and 2/4, one folio in two warehouses as the old per-branch numbers
//   left them, both open: 1/4 B2 × 1; 2/4 A1 × 2, SRV × 1, NX × 1, A1 × 0.5.
// Signed in as CAJERO.
namespace DatosListaTickets {

bool Preparar(BaseDePrueba &base, const QString &motor);

// 15,001 open tickets in warehouse 1, folios 1 to 15,001, and nothing else.
bool PrepararMuchos(BaseDePrueba &base, const QString &motor);

inline const QString Login = QStringLiteral("CAJERO");

} // namespace DatosListaTickets
