#pragma once

#include <QString>

class BaseDePrueba;

// The quote window's world, made once per process and engine and copied per
// case: user CAJERO of warehouse 1 in branch S1 (regime 601, quote series
// CT); SINALMACEN, whose warehouse 7 has no row; SINREGIMEN of warehouse 3
// in branch S2, which has no regime. VARSIS: postal code 64000, the
// promissory note, warranty, promotions and coupons off, the service text
// on, stock managed ("SI"). Customers NIVEL TRES (price level 3), NIVEL
// NUEVE (level 9) and ÑANDU (level 1, an RFC with Ñ); articles MON-24
// (MONITOR 24, level-3 price 100 without VAT, stock 2 in warehouse 1) and
// TEC-10 (TECLADO NEGRO, level-3 price 50, a 10 % catalog discount, stock
// 5), each with VAT 16 % as its default tax; on the line-tax fixture.
namespace DatosVentanaCotizacion {

inline const QString Login = QStringLiteral("CAJERO");

bool Preparar(BaseDePrueba &base, const QString &motor);

// The customer's ID by name.
qint32 Cliente(const QString &nombre);

// The company's stock switch (VARSIS.VEXISTENCIAS); a null text stores NULL.
bool UsarExistencias(const QString &valor);

} // namespace DatosVentanaCotizacion
