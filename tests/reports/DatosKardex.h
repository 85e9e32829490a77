#pragma once

#include <QDate>
#include <QString>

class BaseDePrueba;

// The purchase world (warehouses "1" and "2" BODEGA, "3" TIENDA; articles
// A1 MONITOR, B2 GALLETAS, E5 LIMPIEZA) with concepts ENT (E), SAL (S) and
// AJU (X), and movements saved by the movement and purchase saves, then
// dated. The range is 10 to 12 March 2025:
//   warehouse 1, A1: ENT 1000 in 2013; ENT 120 on 01/01/2014 00:00; SAL 20
//     and AJU 5 before the range (opening 100); in it ENT 10, SAL 4, AJU 3
//     and ENT 2 at 23:59:30 on the last day; ENT 50 the next day at 00:00;
//   warehouse 2, A1: ENT 30 before the range (opening 30); ENT 7 on 11/03
//     with the number of warehouse 1's ENT 10;
//   warehouse 1, B2: VTA+ 900 held by two headers (10/03 and 11/03), lines
//     B2 2 and an article gone from the catalog; FAC+ 901 held by two
//     headers (01/03 and 11/03), line B2 5 (opening 5); DEP+ 902 held by two
//     headers alike (12/03 10:00), line B2 1;
//   warehouse 1, E5: the COM+ of a purchase of 2 on 11/03.
namespace DatosKardex {

inline const QDate Desde = QDate(2025, 3, 10);
inline const QDate Hasta = QDate(2025, 3, 12);

bool Preparar(BaseDePrueba &base, const QString &motor);

// A movement of one line through the movement save, dated; its number or 0.
qint32 Movimiento(const QString &almacen, const QString &concepto, const QString &articulo, int cantidad,
                  const QDateTime &fecha);

} // namespace DatosKardex
