#pragma once

#include "EstadoSurtimiento.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/db/Conexion.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

struct FilasInforme;

// The delivery of sold goods: tickets and invoices found by date or folio,
// their lines, the serial numbers handed over unit by unit and the rows of
// the delivery note. Moves no stock.
namespace ModSurtimiento {

// The search window's concepts, as its pick-only list shows them.
inline const QString ConceptoTicket = QStringLiteral("Ticket");
inline const QString ConceptoFactura = QStringLiteral("Factura");

// The serial of a line delivered without serial numbers.
inline const QString SinSerie = QStringLiteral("S/N");

// The movement concepts the serial rows carry.
inline const QString MovimientoTicket = QStringLiteral("VTA-");
inline const QString MovimientoFactura = QStringLiteral("FAC-");

// A document by its key: a ticket is its warehouse and folio (the series
// only shown), an invoice its branch, series and folio. The branch of a
// ticket goes to the note's driver.
struct DocumentoVendido {
    bool ticket = true;
    QString sucursal;
    QString serie;
    qint32 folio = 0;
    qint32 almacen = 0;

    // The concept text of the search window and the note's driver.
    QString Concepto() const { return ticket ? ConceptoTicket : ConceptoFactura; }
    QString Movimiento() const { return ticket ? MovimientoTicket : MovimientoFactura; }
};

// What the search asks: documents of one kind by a range of days, or by
// folio (an invoice's also by its series).
struct Criterios {
    bool ticket = true;
    bool porFecha = false;
    QDate desde;
    QDate hasta;
    qint32 folio = 0;
    QString serie;
};

// A document the search found, as its grid shows it.
struct Encontrado {
    DocumentoVendido documento;
    QString fecha; // "dd/mm/yyyy hh:mm:ss"
    bool surtido = false;
};

// The search's statement and the values it binds, in their order.
QString SentenciaBusqueda(const Criterios &c, QVariantList &valores);

// Valid documents (CANCELADA 0) whose customer exists, by date and folio:
// the days run from the first day's midnight up to, not including, the
// midnight after the last day. False with the failure in 'error'.
[[nodiscard]] bool Buscar(const Criterios &c, QList<Encontrado> &encontrados, ErrorBD &error);

// The series the branches declare for their invoices, once each, in order.
[[nodiscard]] bool SeriesFactura(QStringList &series, ErrorBD &error);

// A line of a document, to be delivered.
struct Linea {
    qint32 partida = 0;
    QString articulo;
    QString descripcion;
    Decimal cantidad;
};

// The customer's name and the document's lines in line order; a document
// without lines gives none.
[[nodiscard]] bool LeerLineas(const DocumentoVendido &d, QString &cliente, QList<Linea> &lineas, ErrorBD &error);

// What the delivery says when the document was delivered or cancelled
// meanwhile.
QString MensajeYaSurtido(const DocumentoVendido &d);

// Stores the delivery in one transaction on the main connection: the
// document marked delivered (only if it still is valid and undelivered),
// then one row per serial record, in capture order. False with the reason
// (the refusal above, or the database's) and nothing stored.
[[nodiscard]] bool GuardarSurtimiento(const DocumentoVendido &d, const QList<SerieSurtida> &series, ErrorBD &error);

// The same statements on a connection whose transaction the caller holds.
[[nodiscard]] bool EscribirSurtimiento(const QSqlDatabase &db, const DocumentoVendido &d,
                                       const QList<SerieSurtida> &series, ErrorBD &error);

// The delivery note's rows (ARTICULO, DESCRIPCION, Cantidad, numSerie): one
// group per article in code order, its quantity the sum of the article's
// delivered lines, its description the first line's, then its serials in
// capture order. Each serial is joined to its own line.
[[nodiscard]] bool FilasNota(const DocumentoVendido &d, FilasInforme &filas, ErrorBD &error);

// The delivered serials report's statement: every serial row, or those
// captured from the first day's midnight up to, not including, the midnight
// after the last; in order of capture.
struct ConsultaSeries {
    QString sql;
    QVariantList valores;
};
ConsultaSeries ConsultaSeriesSurtidas(bool porFecha, const QDate &desde, const QDate &hasta);

// The note's rows through its driver, shown modally; returns when the
// viewer closes. False with the reason.
[[nodiscard]] bool ImprimirNota(const DocumentoVendido &d, ErrorBD &error);

} // namespace ModSurtimiento
