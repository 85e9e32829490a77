#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

// The cash box's rules without a window: the ticket search of its browser,
// the printer named in Printers.ini, and the till's income stored as a
// ticket.
namespace ModCaja {

inline const QString MensajeSinCriterio = QStringLiteral("Debe de especificar al menos\r Serie, Folio o Fecha");
inline const QString MensajeSeleccione = QStringLiteral("Seleccione al Cliente o Folio que desea Visualizar...");

// What the browser's boxes hold when the clerk searches.
struct CriteriosTickets {
    // The customer box holds text (not only blanks).
    bool hayCliente = false;
    // The ID of the customer entry that text selects; none when the text
    // names no entry of the list.
    std::optional<qint32> idCliente;
    // The series box as typed.
    QString serie;
    bool porFecha = false;
    QDate desde;
    QDate hasta;
    // The folio box; none when it is empty.
    std::optional<Decimal> folio;
};

// The folio a search without a customer looks for, 0 for any folio: an
// empty folio box counts as 0, the value the box opens with. None for a
// folio below 0, which fits no search.
std::optional<qint64> FolioBuscado(const CriteriosTickets &criterios);

// The condition on the tickets (alias T) with its values, for
// ModMSFlexGrid::SentenciaListaTickets, and the messages to show before
// it runs. An empty condition runs no search.
struct BusquedaTickets {
    QString condicion;
    QVariantList valores;
    QStringList mensajes;
};

// With a customer its tickets, by series (trimmed) and dates; without one,
// by dates, folio and series as typed; nothing to search by tells the user
// so. Series compare ignoring trailing blanks and letter case, and the last
// day of a range counts whole.
BusquedaTickets BuscarTickets(const CriteriosTickets &criterios);

// The printer a Printers.ini's bytes name: the rest of the last line whose
// text starts exactly with "PRINTER1=", unchanged; empty when none does.
// UTF-8 when the bytes are valid UTF-8, else Windows-1252; lines end at LF,
// and one CR before it is dropped.
QString ImpresoraDeArchivo(const QByteArray &contenido);
// Printers.ini of the data folder; empty when the file is missing.
QString LeerArchivoImpresoras();
// Makes the installed printer of exactly that device name the printer
// port's current one; false, changing nothing, when none is installed.
bool EstablecerImpresora(const QString &nombre);

// Who the signed-in user is for the till: the warehouse (its text, empty
// when none), the branch of that warehouse (trimmed, empty when none).
struct UsuarioCaja {
    QString almacen;
    QString nombre;
    QString sucursal;
};
// Nothing, with 'error' empty, when the login has no row.
std::optional<UsuarioCaja> LeerUsuarioCaja(const QString &login, ErrorBD *error);

// Whether the login may use the cash box's commands now: its PCAJA is 1.
// A login without a row may not. False with 'error' set when the read failed.
bool PermisoCaja(const QString &login, ErrorBD *error);

inline const QString ConceptoIngreso = QStringLiteral("VTA-");
inline const QString MensajeIngresoNoPositivo = QStringLiteral("El Ingreso a la Caja debe ser mayor a $0.00");

// The till's income as its window holds it: the amount as typed, stored
// negated; the caption boxes out of view keep their design texts.
struct Ingreso {
    QString sucursal;
    qint32 almacen = 0;
    qint32 idCliente = 1;
    QString descripcion = QStringLiteral("Saldo Inicial:");
    Decimal importe;
    std::array<QString, 3> descripcionesPago = {QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"),
                                                QStringLiteral("Vales")};
    QString moneda = QStringLiteral("Pesos");
    Decimal tipoCambio;
    Decimal cambio;
    QString numCtaPago;
};

// Stores the income and returns its ticket folio, or 0 with the reason in
// 'error' and nothing stored. An amount of 0 or less
// (MensajeIngresoNoPositivo) and a missing "VTA-" concept are refused before
// anything is written. One transaction in the counter sale's lock order:
// the tickets' folio (one sequence for every branch), TICKET with the
// amount negated, its one DETTICKET line, the "VTA-" movement (MOVTOS, its
// folio, DETAMOVTOS). ModEstandar::TicketCobrado after the commit only;
// printing is the caller's, after this returns.
qint32 GuardarIngreso(const Ingreso &ingreso, ErrorBD &error);

} // namespace ModCaja
