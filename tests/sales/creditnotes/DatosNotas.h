#pragma once

#include <QString>

class BaseDePrueba;
class QTableWidget;
class QTemporaryDir;

// The credit-note window's world, made once per process and engine and
// copied per case: user CAJERO of warehouse 1 in branch S1 (regime 601,
// invoice series A), SINALMACEN without a warehouse, SINSUCURSAL whose
// warehouse 3 has no branch; branch S0 (series B) before S1, S2 with a NULL
// regime and blank series; VARSIS with the promissory note and service
// texts on, stock managed ('SI'); a subset of the SAT catalogs; customers
// 40000 (regime by key, account 0123), 40001 (regime by description), two
// "GEMELO"s; articles X, D (10 % discount, price 100), SV (service), Y (off
// the invoice), MOTOR, TORNO, T'OR, each with VAT; stock in warehouses 1
// and 2; invoice A-15 selling X ×2 (over two lines, 1.5 + 0.5), D ×5 less
// its 10 % and SV.
namespace DatosNotas {

inline const QString Login = QStringLiteral("CAJERO");
inline constexpr qint32 Cliente = 40000;

bool Preparar(BaseDePrueba &base, const QString &motor);

// The same world where a note can be issued: branch S1 also declares the
// note series "NC" written into 'salida' (RUTANCR), every article but SV is
// merchandise ('M'), VARSIS names the
// authority's test seal ("sat.cer"/"sat.key" of the data folder), the
// "FAC-" concept stands at 10, A-15 has its FACTURAS row, and 64000 is a
// known postal code. Made once per process and engine, like Preparar.
bool PrepararEmision(BaseDePrueba &base, const QString &motor, const QTemporaryDir &salida);

// A click then a double-click on the grid's cell (renglon from 1), as the
// user picks a search result or opens a cell's editor.
void DobleClic(QTableWidget *grid, int renglon, int columna);

} // namespace DatosNotas
