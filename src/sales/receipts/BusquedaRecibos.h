#pragma once

#include "core/base/ErrorBD.h"
#include "sales/cash/ModCaja.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

// The search of the payment-receipt browser without its window: what its
// filters select, the rows read, and the payment series its list offers.
namespace BusquedaRecibos {

// The cash box's ticket search asks the same and says the same.
inline const QString &MensajeSinCriterio = ModCaja::MensajeSinCriterio;
inline const QString &MensajeSeleccione = ModCaja::MensajeSeleccione;

// The table the browser reads: the receipts, whatever series is typed (an
// invoice series must not list invoices that the commands would treat as
// receipts).
inline const QString TablaDocumento = QStringLiteral("PAGOS_FAC");

// The status texts of a row.
inline const QString EnProcesoDeCancelacion = QStringLiteral("En Proceso De Cancelación");
inline const QString Timbrada = QStringLiteral("Timbrada");
inline const QString SinTimbrar = QStringLiteral("Sin Timbrar");
inline const QString Cancelada = QStringLiteral("Cancelada");

// What the browser's filters hold when the clerk searches: the customer is
// given when both customer boxes hold text, and idCliente is the entry the
// name box selects.
using Criterios = ModCaja::CriteriosTickets;

// The statement the filters select, with its values, and the messages to
// show before it runs; an empty statement runs nothing.
struct Busqueda {
    QString sql;
    QVariantList valores;
    QStringList mensajes;
};

// With a customer, its receipts by dates and series (trimmed), the folio
// box ignored; without one, by dates, folio and series (as typed, trailing
// blanks aside). Nothing to search by, a folio below 0 or a name that
// selects no customer runs nothing and tells the user so. The last day of
// a range counts whole; the customer is compared as the text its column
// holds; the rows come in folio, series and branch order.
Busqueda BuscarDocumentos(const Criterios &criterios);

// The grid's columns after a search.
inline const std::array<const char *, 7> Columnas = {"SERIE",  "FOLIO",  "UUID",  "FECHA",
                                                     "NOMBRE", "STATUS", "CORREO"};

// One row of the list: its cells in the order of Columnas, NULL as empty.
using Renglon = std::array<QString, 7>;

// Runs the search and reads every row before anything is shown. False with
// the failure in 'error'.
[[nodiscard]] bool LeerDocumentos(const Busqueda &busqueda, QList<Renglon> &renglones, ErrorBD &error);

// The payment series the branches declare, trimmed, blanks left out, each
// once, in order.
[[nodiscard]] bool SeriesPago(QStringList &series, ErrorBD &error);

} // namespace BusquedaRecibos
