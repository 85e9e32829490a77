#pragma once

#include <QString>
#include <QVariant>

class BaseDePrueba;

// The counter sale's article search over a small catalog, prepared once per
// process and copied per case. Warehouse 2 is a seller's (1 the
// administrator's); 3 has stock but no user.
// - T1 "TORNILLO 1/4": prices 100, 200, 33.33, 4, 5, 6 kept without VAT
//   (16 %), discount 5 %, cost 50, location "PASILLO 7"; stock 5 in
//   warehouse 1, 7 in 2 and 9 in 3.
// - T2 "TUERCA": the same prices kept with VAT; no stock row.
// - OH1 "O'HARA CAFE", and OH2 "OHARA TE" without the apostrophe.
// - S1 "SERVICIO DE AFILADO", a service without stock; M1 "MARTILLO", a
//   merchandise without stock.
// - P001 .. P201 "PAGINA", made from the last to the first, so their IDs
//   run against their codes.
// Customers: "PUBLICO EN GENERAL" at level 1, "O'HARA" at 3, "SIN NIVEL"
// without one. VARSIS says "SI".
namespace DatosBusquedaMostrador {

inline constexpr int Paginadas = 201;

bool Preparar(BaseDePrueba &base, const QString &motor);
// The customer's ID by name.
qint32 Cliente(const QString &nombre);
// VARSIS.VEXISTENCIAS; a null QVariant stores NULL.
bool PonerVExistencias(const QVariant &valor);

} // namespace DatosBusquedaMostrador
