#pragma once

#include <QString>

// The world of the inventory movement tests, made once per process:
// - warehouses "1" and "2" (branches "1" and "2"), both "BODEGA", and "3"
//   "TIENDA" of branch "1";
// - concepts ENT (entry), SAL (exit), AJU (type X) and "com+" written in
//   lower case, beside the seeded ones;
// - articles, each with COSTOACUMULADO/COSTOPROMEDIO/COSTOULTIMO and stock:
//   T-1 "TORNILLO 3/8" 1000/10/10, 60 in "1", 40 in "2", 0 in "3";
//   T-2 "TORNILLO 1/4" 0/2/2, 2.6 in "1";
//   T-9 "TUERCA" 1000/10/10, 100 in "2" only;
//   O'BRIEN "LLAVE O'BRIEN" 10/2/2, 5 in "1";
//   SINEX "ARANDELA" 0/1/1, no stock row;
//   SINCOSTO "CABLE" with empty costs, no stock row.
bool PrepararMovimientos();

// "accumulated average last" of the article as stored ("NULL" for an empty
// one), or "sin fila".
QString CostosArticulo(const QString &articulo);
