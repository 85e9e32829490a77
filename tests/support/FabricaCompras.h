#pragma once

#include <QString>
#include <QStringList>

// The world of the purchase tests, made once per process:
// - branches "1" MATRIZ and "2" NORTE, each with a warehouse "BODEGA" (codes
//   "1" and "2"), and MATRIZ's "TIENDA" ("3");
// - suppliers ABARROTES DEL NORTE, ABC and O'BRIEN, in that order;
// - articles, each with COSTOULTIMO, COSTOPROMEDIO, COSTOACUMULADO:
//   A1 MONITOR 13/10/1000, IVA 0.16 transferred, 60 in "1" and 40 in "2";
//   B2 GALLETAS 20/20/100, IVA 0.16 and IEPS 0.265 transferred, 5 in "1";
//   C3 HONORARIOS 100/0/0, PGRAVADO 16, ISR 0.10 retained then 0.0125
//   transferred; D4 TORNILLO 1/0/0, PGRAVADO 16, only ISR 0.10 retained;
//   E5 LIMPIEZA 5, no PGRAVADO, no tax row;
// - register 5 of ABC ("F-5", warehouse "1", A1 10 at 13), active, with the
//   active payment 1 that names "F-5"; register 12 of ABC ("F-12"),
//   cancelled, with the cancelled payment 2.
bool PrepararCompras();

// The key of the supplier of that name, or 0.
qint32 ProveedorLlamado(const QString &nombre);

// A supplier return that names the register, with its status.
bool crearDevolucionProveedor(int folio, int folioRegistro, const QString &status);

// The purchase world (PrepararCompras) and besides:
// - register 20 of ABARROTES DEL NORTE ("F-20", warehouse "1", no balance
//   left), active, lines A1 MONITOR 6 at 13, B2 GALLETAS 2 at 20, A1
//   MONITOR 4 at 13, E5 LIMPIEZA 5 at 5; E5 stocked 4.996 in "1";
// - O'BRIEN's open registers 30 "P-1" 500 (1 March 2026), 31 "P-2" 1200
//   (2 March) and 32 "P-3" 300 (3 March), its balance 2000.
bool PrepararDevolucionesYPagos();
