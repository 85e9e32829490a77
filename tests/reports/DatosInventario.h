#pragma once

#include <QString>

class BaseDePrueba;

// The inventory report's world, made once per process. Warehouses "1"
// BODEGA, "2" BODEGA and "3" TIENDA; beside the seeded "NO CLASIFICADO"
// rows numbered 1, brands 2 ACME, 3 O'REILLY; sections 2 FERRETERIA,
// 3 PLOMERIA; locations 2 "PASILLO 1" of warehouse 1 and 3 "PASILLO 2" of
// warehouse 2. Stock made by the movement save:
//   warehouse 1: A-1 2.5 (TORNILLO, loc 2, ACME, FERRETERIA, average 10.1234),
//                A-2 3 (TUERCA, loc 3, O'REILLY, PLOMERIA, average 0.3333),
//                B-1 0 (CLAVO, loc 2, brand 99 without row, no section),
//                C-1 1 (ROLDANA, loc 2, ACME, PLOMERIA, average 2);
//   warehouse 2: A-1 5, A-2 1;
//   warehouse 3: C-1 −2 (written directly: no save leaves stock below 0).
namespace DatosInventario {

bool Preparar(BaseDePrueba &base, const QString &motor);

// One more article, like A-1 (PASILLO 1, ACME, FERRETERIA), with an entry
// into warehouse 1 of "quantity@cost" saved as the movement window saves it.
bool AgregarArticulo(const QString &codigo, const QString &descripcion, const QString &entrada);

} // namespace DatosInventario
