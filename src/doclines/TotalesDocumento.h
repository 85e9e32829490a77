#pragma once

#include "AnfitrionDocumento.h"

#include "core/base/ErrorBD.h"

#include <QtGlobal>

class QComboBox;
class QTableWidget;

// The totals of the invoice, note and quote windows and their amount in
// words. The counter sale keeps its own.
namespace ModEstandar {

// Subtotal, discount, a first tax and total from the line grid's first
// 'partidas' rows; the amount in words by the currency of 'moneda'.
void CalcularTotalesDocumento(QTableWidget *grid, qint32 partidas, const ModMSFlexGrid::CajasTotales &cajas,
                              QComboBox *moneda);

// The transferred and withheld totals from the folio's rows, the final
// total and its amount in words by the currency of 'moneda'.
bool CalcularTotalesImpuestos(const ModMSFlexGrid::CajasTotales &cajas, QComboBox *moneda, qint32 folio,
                              ErrorBD *error = nullptr);

} // namespace ModEstandar
