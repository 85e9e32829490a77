#pragma once

#include "OrigenDatos.h"

#include "core/base/ErrorBD.h"

#include <QString>
#include <QtGlobal>

// The fulfilment note of a sold document: the goods handed over, one row
// per serial number (article, description, quantity, serial) as the
// fulfilment windows read them, under the company, the document's customer,
// warehouse and date, and the signed-in user as the one who delivered.
// Shown in a modal viewer (layout "ARSurtimiendoDeMercancia"); printed or
// exported only from its toolbar.
namespace Reporte {

// concepto "Ticket" (exactly) names a point-of-sale ticket, found by its
// folio (tickets share one sequence across branches); any other concept an
// invoice, found by series and folio. A branch narrows either look-up to
// its own document; without one, documents that share a folio are taken by
// branch order. Returns once the viewer is closed; false, with the reason,
// when the document, its customer or the layout is missing or a read fails.
[[nodiscard]] bool ImprimeSurtimiento(const FilasInforme &consulta, const QString &serie, qint32 folio,
                                      const QString &concepto, const QString &sucursal, ErrorBD &error);
// A ticket of older days shares its folio with tickets of other warehouses:
// a warehouse above 0 takes the one of that warehouse.
[[nodiscard]] bool ImprimeSurtimiento(const FilasInforme &consulta, const QString &serie, qint32 folio,
                                      const QString &concepto, const QString &sucursal, qint32 almacen,
                                      ErrorBD &error);
[[nodiscard]] bool ImprimeSurtimiento(const FilasInforme &consulta, const QString &serie, qint32 folio,
                                      const QString &concepto, ErrorBD &error);

} // namespace Reporte
