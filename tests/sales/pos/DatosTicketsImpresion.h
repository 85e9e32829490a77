#pragma once

#include <QString>

class BaseDePrueba;

// The tickets the printout tests print, made once per process and engine
// and copied per case. Branches S1 (LEON, GUANAJUATO; warehouse 1) and S2
// (SILAO; warehouse 2); VARSIS of a hardware shop whose trade name is its
// legal name, short address, interest 3.5 % MENSUAL; the customer JUAN
// PEREZ LOPEZ; IMPRESORAS.CAJA "TICKETS"; the articles A1 and R1 with VAT
// 16 % (R1 also withholds ISR 10 %) and the untaxed service S9. Tickets:
// 1 (warehouse 1): A1 on two lines, 2 × 25 and 2 × 125.5 with a 45-letter
//   description, each line's VAT under its own line; total 150, change 0.
// 2 (warehouse 1): R1 at 100 less 10 %, its description with a carriage
//   return; the unknown customer 999; total 150.5, paid 163, change 12.5.
// 3 (warehouse 2): S9 for 12,345,678.00, paid exactly.
// 4 (warehouse 1): stored before tax rows carried their line: A1 and S9,
//   A1's VAT under the sale's own control number 7.
// 5 in warehouse 1 (GOMA) and 5 in warehouse 2 (LIJA), the old per-branch
//   numbering.
namespace DatosTicketsImpresion {

bool Preparar(BaseDePrueba &base, const QString &motor);

inline const QString Impresora = QStringLiteral("TICKETS");

} // namespace DatosTicketsImpresion
