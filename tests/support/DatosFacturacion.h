#pragma once

#include <QString>

class BaseDePrueba;

// The invoice window's world, made once per process and engine and copied
// per case: user CAJERO of warehouse 1 in branch S1 (regime 601, invoice
// series A), a second warehouse 2; VARSIS with the promissory note (3/30)
// and the service text on, warranty, promotions and coupons off, stock
// managed (VEXISTENCIAS 'SI'); a subset of every SAT catalog the window
// lists; customers at price levels 1 and 3 and without one; articles with
// six prices (A1; B2 with a catalog discount, S1 a service, C3 with an
// apostrophe and no stock) and stock in both warehouses; invoices A-125
// (paid up to partiality 3 by stamped receipts, then by an unstamped and a
// cancelled one) and A-126 (never paid), each with its taxes. The line
// tests' fixture (DatosLineas.h) lies under it.
namespace DatosFacturacion {

inline const QString Login = QStringLiteral("CAJERO");

bool Preparar(BaseDePrueba &base, const QString &motor);
// The steps that make that world on an open database, for a fixture that
// builds on it.
bool Pasos();

// Customers by name.
qint32 Cliente(const QString &nombre);

// Every statement of that kind ("INSERT", "UPDATE" ...) on the table fails.
bool FallarEn(const QString &tabla, const QString &evento);

} // namespace DatosFacturacion
