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

// The lines of the documents FilasVentas lists, for the detailed layout:
// Tipo, Serie (trimmed), Folio, ARTICULO, DESCRIPCION, PARTIDA, CANTIDAD,
// PRECIO, IMPORTE, by series, folio, kind and line; each document's own
// lines (DETFAC, DETNCRED, DETTICKET).
[[nodiscard]] bool LineasVentas(const CriteriosVentas &criterios, FilasInforme &lineas, ErrorBD &error);

struct CriteriosCobranza {
    // CLIENTES.ID, none for every customer.
    std::optional<qint32> cliente;
    // Payments recorded before CFDI 3.3 (PAGOS), or payment receipts.
    bool antes33 = false;
    bool porFecha = false;
    QDate desde;
    QDate hasta;
};

// The layout the rows print in.
enum class InformeCobranza {
    Cobranza, // before 3.3: one customer, or all with a range of days
    Todos,    // before 3.3: all customers, all time
    Pagos,    // payment receipts
};
InformeCobranza InformeDeCobranza(const CriteriosCobranza &criterios);

// The status of a cancelled payment before 3.3, and of a cancelled receipt.
inline const QString PagoCancelado = QStringLiteral("Cancelado");
inline const QString ReciboCancelado = QStringLiteral("C");

// Before 3.3 (ESTATUS, FOLIOPAG, FECHA, FORMAPAGO, MONEDA, ABONO, SERIEFAC,
// FOLIOFAC, TOTALFAC, SALDOFAC, NOMBRE, CONTRIBUYENTE, DIRECCION): one row
// per invoice and payment line applied to it, the amount applied as ABONO,
// one row for an invoice without payments (no folio, 0, the server's time);
// cancelled invoices are left out. A line meets its own invoice by series,
// folio and branch. By invoice date, series, folio and payment.
//
// Receipts (ESTATUS, UUID, SERIEPAG, FOLIOPAG, FECHA, FORMAPAGO, MONEDA,
// TOTALFAC, ABONO, SALDOFAC, NPARCIALIDAD, SERIEFAC, FOLIOFAC, UUIDFACREF,
// NOMBRE, CONTRIBUYENTE, DIRECCION): one row per receipt, payment and the
// document it settles, each document under its own payment; cancelled
// receipts are left out. By payment date (none first), receipt and
// document.
//
// NOMBRE is the document's name for all customers, the customer's for one;
// CONTRIBUYENTE the customer's, empty for all customers.
[[nodiscard]] bool FilasCobranza(const CriteriosCobranza &criterios, FilasInforme &filas, ErrorBD &error);

} // namespace ModReportes
