#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace ModEstandar {

// One open invoice of the customer being paid, as the capture listed it,
// with the amount the clerk applies to it. The key is the invoice's own
// (branch, series as stored, folio): branches may share a series.
struct FacturaAbono {
    QVariant fecha;   // FACTURAS.FECHA as read
    QString serie;    // as stored; shown trimmed
    qint32 folio = 0;
    Decimal saldo;    // the balance when listed
    Decimal abono;    // the amount to apply; 0 applies nothing
    QString sucursal; // the invoice's branch
};

// The capture's open invoices, in grid order (row r of the grid is entry
// r − 1), and how many there are.
inline QList<FacturaAbono> FacturasAbono;
inline qint32 NumFacturasAbono = 0;

} // namespace ModEstandar

// Customer payments against open invoices: the listing, the charge, the
// cancellation, the browser's search and the printout's rows. Balances move
// only inside the transaction that records or cancels a payment, computed
// exactly and bound as values.
namespace ModAbonos {

inline const QString ConceptoAbono = QStringLiteral("ABO");
inline const QString ConceptoFolio = QStringLiteral("AC");

QString MensajeSaldoCambio(const QString &serie, qint32 folio);
// The same words for a document named otherwise (a fiscal folio).
QString MensajeSaldoCambio(const QString &documento);
QString MensajeYaCancelado(qint32 folio);
inline const QString MensajeSeleccioneCliente = QStringLiteral("Seleccione un cliente");

// The customer's invoices with a balance above 0 that are not cancelled,
// by date, branch, series and folio; nothing on a database failure.
std::optional<QList<ModEstandar::FacturaAbono>> LeerFacturasAbono(qint32 cliente, ErrorBD &error);

// What the charge dialog hands to the save: the payment's own fields and a
// copy of the invoices with their amounts taken when the clerk charged.
struct PagoCapturado {
    QString sucursal;
    qint32 almacen = 0;
    qint32 cliente = 0;
    QString moneda = QStringLiteral("Pesos"); // its first letter is stored
    Decimal tipoCambio;                       // the payment's
    Decimal tipoCambioLineas;                 // the lines'; the capture hands over 0
    QString formaPago;
    QString banco;
    QString cuenta;
    QList<ModEstandar::FacturaAbono> facturas;
};

// The sum of the amounts the save applies.
Decimal TotalAbonos(const QList<ModEstandar::FacturaAbono> &facturas);

// The VAT inside an amount paid at the rate r (%): amount × r ÷ (100 + r),
// to the cent, half away from zero.
Decimal IvaDeAbono(const Decimal &importe, const Decimal &tasa);

// Records the payment and returns its folio, or 0 with the reason in
// 'error' and nothing written. One transaction, in the lock order of every
// document save: the "AC" folio; each paid invoice read under its lock in
// key order and checked (0 < amount ≤ balance, balance not lowered since it
// was listed); PAGOS, whose IMPORTE
// is the sum of its lines; DETPAGOS, one line per amount above 0 with the
// invoice's branch; the new balances; the folio stored. After the commit
// only, ModEstandar::TicketCobrado.
qint32 GuardarPago(const PagoCapturado &pago, ErrorBD &error);

enum class Cancelacion { Cancelado, YaCancelado, Fallo };

// Cancels the payment once, in one transaction: the payment, its lines,
// and each invoice's balance raised by its line's amount (the branch where
// the line carries it, by series and folio where an older line does not).
Cancelacion CancelarAbono(qint32 folio, ErrorBD &error);

// The browser's criteria: the two customer boxes' texts, the customer they
// picked (0 for none), the date range when it counts.
struct CriteriosAbonos {
    QString nombre;
    QString rfc;
    qint32 idCliente = 0;
    bool conFecha = false;
    QDate desde;
    QDate hasta;
};

// The columns of the browser's list.
struct RenglonAbono {
    qint32 folio = 0;
    QString fecha;
    QString formaPago;
    QString moneda;
    QString abono;
    QString estatus;
    QString serieFac;
    QString folioFac;
    QString totalFac;
    QString saldoFac;
};

// The payment lines the criteria select; nothing with 'error' set when the
// search cannot run (MensajeSeleccioneCliente: both boxes hold text that
// picked no customer) or the database failed.
std::optional<QList<RenglonAbono>> BuscarAbonos(const CriteriosAbonos &criterios, ErrorBD &error);

// One line of the payment printout: the payment's fields repeated on each
// applied invoice.
struct RenglonReporteAbono {
    qint32 folio = 0;
    QString status; // "GENERADA"
    QDateTime fecha;
    QString formaPago;
    QString moneda;
    Decimal importe;
    QString contribuyente, direccion, colonia, ciudad, estado, pais, rfc;
    QString serie;
    qint32 folioDoc = 0;
    QDateTime fechaFactura;
    Decimal abono; // the amount applied to the invoice
    Decimal saldo; // the invoice's balance now
};

// The printout's statement: one row per line of the payment (its folio the
// one value to bind), with the payment, the customer and the invoice.
QString SentenciaReporteAbono();

// The rows of a live payment's printout, in series and folio order; none
// for a cancelled or unknown payment.
std::optional<QList<RenglonReporteAbono>> RenglonesReporteAbono(qint32 folio, ErrorBD &error);

// Whether the signed-in user may take, view and cancel payments (USUARIOS.
// PABONOS is 1; NULL or no row is no); nothing on a database failure.
std::optional<bool> PermisoAbonos(ErrorBD &error);
inline const QString MensajeSinPermiso = QStringLiteral("No tiene permiso para esta opción");

// The printout's footer: the payment's currency in words ("P" pesos, "D"
// dollars).
QString MonedaEnLetra(const QString &moneda);

} // namespace ModAbonos
