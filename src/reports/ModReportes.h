#pragma once

#include "core/base/ErrorBD.h"
#include "output/OrigenDatos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the management reports without their windows: each report
// takes the filters its window holds and gives the rows its layout prints,
// read once, every amount an exact Decimal, or the database's error.
namespace ModReportes {

// "Seleccione al Cliente o Folio que desea Visualizar...": a customer name
// that selects no entry of its list.
inline const QString MensajeSeleccione = QStringLiteral("Seleccione al Cliente o Folio que desea Visualizar...");

// The status of a cancelled document in the sales rows, and of an issued one.
inline const QString Cancelado = QStringLiteral("CANCELADO");
inline const QString Generada = QStringLiteral("GENERADA");

// What the customer boxes of a report window select: every customer (no
// ID), one, or a name that selects no entry (not valido: the window shows
// MensajeSeleccione and runs nothing).
struct ClienteElegido {
    bool valido = true;
    std::optional<qint32> id;
};

// nombre and rfc: the boxes' texts; entrada: the ID of the entry the name
// box selects, if any. The sales window looks at the name alone; with
// ambas (the collections window) text in only one of the boxes is refused
// too.
ClienteElegido ElegirCliente(const QString &nombre, const QString &rfc, std::optional<qint32> entrada, bool ambas);

struct CriteriosVentas {
    // CLIENTES.ID, none for every customer.
    std::optional<qint32> cliente;
    bool tickets = false;
    bool porFecha = false;
    QDate desde;
    QDate hasta;
};

// The columns of the sales rows, in order.
inline const QStringList ColumnasVentas = {
    QStringLiteral("Status"),    QStringLiteral("Folio"), QStringLiteral("Serie"), QStringLiteral("Uuid"),
    QStringLiteral("Nombre"),    QStringLiteral("Fecha"), QStringLiteral("SUBTOTAL"), QStringLiteral("DESCUENTO"),
    QStringLiteral("IVA"),       QStringLiteral("IVARET"), QStringLiteral("TOTAL"), QStringLiteral("Tipo"),
    QStringLiteral("COSTO")};

// Invoices, credit notes and (with tickets) the counter tickets, one row a
// document, by series (trimmed), folio and kind ("Factura", "Notas",
// "Ticket"). A cancelled invoice or note prints zeros; a cancelled ticket
// keeps its amounts. A ticket's subtotal is the sum of its lines' amounts,
// its discount theirs, its taxes its own tax rows once, its total the
// ticket's stored amount; every cost is Σ cost × quantity over the lines, a
// NULL cost 0, no lines 0. Tickets of a missing customer, or without lines,
// are left out.
[[nodiscard]] bool FilasVentas(const CriteriosVentas &criterios, FilasInforme &filas, ErrorBD &error);

} // namespace ModReportes
