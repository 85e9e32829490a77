#pragma once

#include "core/base/ErrorBD.h"
#include "sales/cash/ModCaja.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

// The search of the document browsers without their window: what the
// filters select in one header table, the rows read, the series the list
// offers and the table a typed series names.
namespace BusquedaDocumentos {

// The cash box's ticket search asks the same and says the same.
inline const QString &MensajeSinCriterio = ModCaja::MensajeSinCriterio;
inline const QString &MensajeSeleccione = ModCaja::MensajeSeleccione;

// The status texts of a row.
inline const QString EnProcesoDeCancelacion = QStringLiteral("En Proceso De Cancelación");
inline const QString Timbrada = QStringLiteral("Timbrada");
inline const QString SinTimbrar = QStringLiteral("Sin Timbrar");
inline const QString Cancelada = QStringLiteral("Cancelada");

// What the filters hold when the clerk searches: the customer is given when
// both customer boxes hold text, and idCliente is the entry the name box
// selects.
using Criterios = ModCaja::CriteriosTickets;

// The statement the filters select, with its values, and the messages to
// show before it runs; an empty statement runs nothing.
struct Busqueda {
    QString sql;
    QVariantList valores;
    QStringList mensajes;
};

// The header tables a browser may read; any other name gives no statement.
bool TablaConocida(const QString &tabla);

// With a customer, its documents by dates and series (trimmed), the folio
// box ignored; without one, by dates, folio and series (as typed, trailing
// blanks aside). Nothing to search by, a folio below 0 or a name that
// selects no customer runs nothing and tells the user so. The last day of
// a range counts whole; the customer is compared as the text its column
// holds; the rows come in folio, series and branch order.
Busqueda BuscarDocumentos(const QString &tabla, const Criterios &criterios);

// The grid's columns after a search.
inline const std::array<const char *, 7> Columnas = {"SERIE",  "FOLIO",  "UUID",  "FECHA",
                                                     "NOMBRE", "STATUS", "CORREO"};

// One row of the list: its cells in the order of Columnas, NULL as empty.
using Renglon = std::array<QString, 7>;

// Runs the search and reads every row before anything is shown. False with
// the failure in 'error'.
[[nodiscard]] bool LeerDocumentos(const Busqueda &busqueda, QList<Renglon> &renglones, ErrorBD &error);

// The series of that branch column (SERIEFACTURA, SERIENOTACREDITO or
// SERIEPAGO), trimmed, blanks left out, each once, in order.
[[nodiscard]] bool Series(const QString &columna, QStringList &series, ErrorBD &error);

// The branch series that name a table: the invoice and note series, or the
// payment series too (compared before them).
enum class SeriesQueNombran { Documentos, ConRecibos };

// The table the next search reads: the series, trimmed, equal to a branch's
// payment (when 'cuales' takes it), invoice, credit-, debit- or
// discount-note series exactly (letter case and the column's blanks count)
// names that table. Every equal column counts, so the last one of the last
// branch decides; any other series, or a blank one, keeps 'actual'.
[[nodiscard]] bool TablaDeSerie(const QString &serie, QString &actual, ErrorBD &error,
                                SeriesQueNombran cuales = SeriesQueNombran::Documentos);

// The word the commands pass for a document of that table: "FACTURA",
// "NOTA", "NOTACARGO", "NOTADESCUENTO" or "PAGO".
QString TipoDeTabla(const QString &tabla);

// Whether the documents of that table are cancelled from a browser: the
// cancellation knows invoices, credit notes and payment receipts only.
bool SeCancela(const QString &tabla);
// What the clerk is told when a document of such a table is to be
// cancelled; nothing was done.
QString MensajeSinCancelacion(const QString &tabla, const QString &serie, qint32 folio);
inline const QString TituloCancelacion = QStringLiteral("Cancelación de Documentos");

} // namespace BusquedaDocumentos
