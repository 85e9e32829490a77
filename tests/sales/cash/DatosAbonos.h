#pragma once

#include "sales/cash/ModAbonos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

class BaseDePrueba;

// The customer payments' world, made once per process and engine and copied
// per case: branches S1 (VAT 16, "Matriz", warehouse 1) and S2 (VAT 16), S3
// with no rate; login CAJERO (Ana Cajera, PABONOS 1) at CAJA1 in warehouse
// 1, SINPERMISO (PABONOS 0) and NULO (PABONOS NULL); the customers JUAN
// PEREZ and O'HARA; "AC" at folio 0. No invoice: each case makes its own.
namespace DatosAbonos {

inline const QString Login = QStringLiteral("CAJERO");

bool Preparar(BaseDePrueba &base, const QString &motor);

qint32 Cliente();
qint32 OtroCliente();

// The open invoices of the customer as the capture lists them, with 'abonos'
// applied in list order (missing amounts are 0).
QList<ModEstandar::FacturaAbono> Listar(qint32 cliente, const QStringList &abonos = {});

// A payment at branch S1 over those invoices.
ModAbonos::PagoCapturado Pago(qint32 cliente, const QList<ModEstandar::FacturaAbono> &facturas,
                              const QString &sucursal = QStringLiteral("S1"));

// The rows of a query as "COLUMN=value" texts joined by "; ", numbers as
// their shortest decimal text, NULL as "NULL": one expectation for both
// engines.
QStringList Filas(const QString &sql, const QVariantList &valores = {});

// An invoice's balance, exactly as stored, normalized ("0", "580").
QString Saldo(const QString &sucursal, const QString &serie, int folio);

// The number of rows of PAGOS, DETPAGOS and the "AC" folio, for the
// "nothing written" checks; with every balance.
QStringList Estado();

} // namespace DatosAbonos
