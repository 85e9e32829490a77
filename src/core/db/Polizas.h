#pragma once

#include "core/base/ErrorBD.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>

// Accounting vouchers of issued sales documents: double-entry listings in
// which every line carries its amount as a debit (cargo) or a credit
// (abono). They read the document headers and change nothing.
namespace Polizas {

struct Resultado {
    bool ok = false;
    QList<QSqlRecord> filas;
    ErrorBD error;
};

enum class TipoNota { Credito = 1, Cargo = 2, Descuento = 3 };

// The voucher of the invoices with this series and folio: tipo, campo, cargo, abono.
Resultado poliza(const QSqlDatabase &db, const QString &serie, qint64 folio);

// The voucher of a credit (1), debit (2) or discount (3) note: tipo, campo,
// cargo, abono. Any other kind gives no lines.
Resultado polizaNC(const QSqlDatabase &db, const QString &serie, qint64 folio, int tipo);

// The vouchers of every invoice and note of a month: serie, tipo, campo,
// cargo, abono, fecha. The month comes as text, as the reports pass it; a
// text that is no month of the year is refused.
Resultado polizaGENERAL(const QSqlDatabase &db, const QString &mes, int anio);

} // namespace Polizas
