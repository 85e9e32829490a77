#pragma once

#include <QString>
#include <QVariant>

class BaseDePrueba;

// The sale window's world on the counter sale's (DatosMostrador.h): branch
// S1 "Matriz Centro" in Monterrey, Nuevo León, regime 601, and S2 "Norte";
// warehouse 3 of a branch S9 that does not exist; the logins CAJERO ("Ana
// Cajera", warehouse 1), SINALMACEN (no warehouse) and SINSUCURSAL
// (warehouse 3); customers "PUBLICO EN GENERAL" (level 1) and its
// lower-case twin, O'HARA twice (level 3), and customers at levels 0, NULL and
// 7 named after their level.
namespace DatosVentanaMostrador {

bool Preparar(BaseDePrueba &base, const QString &motor);

// The ID of the customer of that name (the first when two share it).
qint32 Cliente(const QString &nombre);

} // namespace DatosVentanaMostrador
