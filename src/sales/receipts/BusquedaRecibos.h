#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

// The search of the payment-receipt browser without its window: what its
// filters select, the rows read, and the payment series its list offers.
namespace BusquedaRecibos {

inline const QString MensajeSinCriterio =
    QStringLiteral("Debe de especificar al menos\r Serie, Folio o Fecha");
inline const QString MensajeSeleccione =
    QStringLiteral("Seleccione al Cliente o Folio que desea Visualizar...");

// The table the browser reads: the receipts, whatever series is typed (an
// invoice series must not list invoices that the commands would treat as
// receipts).
inline const QString TablaDocumento = QStringLiteral("PAGOS_FAC");

// The status texts of a row.
inline const QString EnProcesoDeCancelacion = QStringLiteral("En Proceso De Cancelación");
inline const QString Timbrada = QStringLiteral("Timbrada");
inline const QString SinTimbrar = QStringLiteral("Sin Timbrar");
inline const QString Cancelada = QStringLiteral("Cancelada");

// What the browser's filters hold when the clerk searches.
struct Criterios {
    // Both customer boxes hold text (not only blanks).
    bool hayCliente = false;
    // The ID of the customer the name box selects; none when its text names
    // no entry of its list.
    std::optional<qint32> idCliente;
    // The series box as typed.
    QString serie;
    bool porFecha = false;
    QDate desde;
    QDate hasta;
    // The folio box; none when it holds no number. 0 means no folio.
    std::optional<Decimal> folio;
};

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
