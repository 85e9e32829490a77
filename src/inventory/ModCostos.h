#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>

// The three cost figures of an article (ARTICULOS): the value of its stock
// (COSTOACUMULADO), its average unit cost over every warehouse
// (COSTOPROMEDIO) and the last unit cost that moved it (COSTOULTIMO).
namespace ModCostos {

// A line's cost step, for ModInventario::MoverExistencias (its PasoCosto),
// which runs it just before the line's stock changes: the accumulated cost
// grows by quantity × cost (the quantity signed: positive in, negative out),
// the average is that over the stock of every warehouse plus the quantity
// (0 when they add to 0) and the last cost is the cost given. The figures
// are stored at the money columns' four decimals, so each update starts
// from what the previous one stored.
//
// Only inside the save that moves the goods: outside one, nothing is sent
// and the answer is false with the reason in 'error'. So is an article that
// does not exist or whose accumulated cost is empty: nothing is written.
[[nodiscard]] bool ActualizarCostoPromedio(const QString &articulo, const Decimal &cantidad, const Decimal &costo,
                                           ErrorBD *error = nullptr);

} // namespace ModCostos
