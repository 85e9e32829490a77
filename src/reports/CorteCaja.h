#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "output/OrigenDatos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The rows of the cash cut: the counter tickets and the customer payments
// of a range of days, by cashier, form of payment and document.
namespace ModReportes {

struct CriteriosCorteCaja {
    // SUCURSALES.SUCURSAL, none for every branch.
    std::optional<QString> sucursal;
    QDate desde;
    QDate hasta;
};

inline const QString Efectivo = QStringLiteral("EFECTIVO");
inline const QString Tarjeta = QStringLiteral("Tarjeta de Credito");
inline const QString Vales = QStringLiteral("Vales");
inline const QString Otros = QStringLiteral("Otros");

// The columns, in order. DOCUMENTO is the key of a document's lines: the
// kind, the series and the folio, so a ticket and a payment with one folio
// stay two documents.
inline const QStringList ColumnasCorteCaja = {
    QStringLiteral("Concepto"), QStringLiteral("Descripcion"), QStringLiteral("Folio"),
    QStringLiteral("Fecha"),    QStringLiteral("Cliente"),     QStringLiteral("Nombre"),
    QStringLiteral("FormaPago"), QStringLiteral("Importe"),    QStringLiteral("Quien"),
    QStringLiteral("Cuando"),   QStringLiteral("Status"),      QStringLiteral("Monto"),
    QStringLiteral("Serie"),    QStringLiteral("FolioReferencia"), QStringLiteral("SerieReferencia"),
    QStringLiteral("DOCUMENTO")};

// What a ticket took in, by form of payment: the stored amounts of cash,
// card, vouchers and other, and the change handed back.
struct PagosTicket {
    std::array<Decimal, 4> pagos;
    Decimal cambio;
    Decimal importe;
};

struct ParteTicket {
    QString formaPago; // empty: no form above 0
    Decimal importe;
};

// How a ticket is listed: one share per form paid when the cash less the
// change and the other forms are none negative and add up exactly to the
// ticket's amount (the change leaves the drawer); otherwise one share, the
// whole amount under the first form above 0 (the till's income, stored
// negative, among them).
QList<ParteTicket> PartesTicket(const PagosTicket &t);

// One row per payment line, with the payment's amount (0 unless active),
// and per ticket with lines and share, its amount 0 when cancelled; rows of
// a missing customer or branch are left out. By cashier, form of payment,
// kind, series and folio.
[[nodiscard]] bool FilasCorteCaja(const CriteriosCorteCaja &criterios, FilasInforme &filas, ErrorBD &error);

} // namespace ModReportes
