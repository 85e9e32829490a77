#pragma once

#include <QString>

class BaseDePrueba;

// The credit-note window's world, made once per process and engine and
// copied per case: user CAJERO of warehouse 1 in branch S1 (regime 601,
// invoice series A), SINALMACEN without a warehouse, SINSUCURSAL whose
// warehouse 3 has no branch; branch S0 (series B) before S1, S2 with a NULL
// regime and blank series; VARSIS with the promissory note and service
// texts on, stock managed ('SI'); a subset of the SAT catalogs; customers
// 40000 (regime by key, account 0123), 40001 (regime by description), two
// "GEMELO"s; articles X, D (10 % discount, price 100), SV (service), Y (off
// the invoice), MOTOR, TORNO, T'OR, each with VAT; stock in warehouses 1
// and 2; invoice A-15 selling X ×2 (over two lines, 1.5 + 0.5), D ×5 and SV.
namespace DatosNotas {

inline const QString Login = QStringLiteral("CAJERO");
inline constexpr qint32 Cliente = 40000;

bool Preparar(BaseDePrueba &base, const QString &motor);

} // namespace DatosNotas
