#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class BaseDePrueba;

// The world of a cancellation, made once per process and engine and copied
// per case: the invoice world (DatosFacturacion) with a second branch S2
// (invoice series B, payment series PB) beside S1 (A, NC, P), the service
// S1 with 10 in stock in warehouse 1 beside the merchandise (the monitor
// A1 with 5), tickets 1
// to 5 of 100 each, and four invoices of series A saved as the invoice
// window saves them, none stamped: a cash one (with its cash ticket), one
// on credit, one made from tickets 2 and 4, and a global one made from
// tickets 1 and 3. Invoices keep their receipts.
namespace FabricaCancelacion {

inline constexpr qint32 Contado = 127;
inline constexpr qint32 Credito = 128;
inline constexpr qint32 DeTickets = 129;
inline constexpr qint32 Global = 130;

// The world on a new database of the engine, opened, its branches writing
// into a new folder (kept in 'salida'), the invoice window's cashier signed
// in at CAJA1. The authority's seal must lie in the data folder
// (CarpetaDatosPrueba::ConSelloSAT) before the first case.
bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);

// The cash ticket the cash invoice wrote.
qint32 TicketContado();

// The document's CODIGOCANCELACION and ACUSECANCELACION as text (NULL as
// "<nulo>").
QStringList CodigoYAcuse(const QString &serie, qint32 folio);

// The authority's answer to a status query, satisfactory, with the
// document's state ("Vigente", "Cancelado") and its cancellation's status.
QByteArray RespuestaSat(const QString &estado, const QString &estatus);

// The goods that came back from cancelled invoices: their "FAC+" movements.
qint64 Devoluciones();

// An invoice of series A made from those tickets, saved as the window saves
// it: its folio, or 0 (the reason in 'motivo') when the save refused it.
qint32 FacturarTickets(const QString &ticket1, const QString &ticket2, bool global, QString *motivo = nullptr);

} // namespace FabricaCancelacion
