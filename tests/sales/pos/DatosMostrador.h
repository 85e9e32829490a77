#pragma once

#include "FabricaTickets.h"
#include "FallaPrueba.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class BaseDePrueba;

// The counter sale's world, made once per process and engine and copied per
// case: branches S1 (warehouse 1) and S2 (warehouse 2); login CAJERO;
// VARSIS with stock managed ("SI"); the customer MOSTRADOR at price level
// 1; merchandise A1 (MONITOR 24, 100, stock 10 in warehouse 1 and 7 in 2),
// B2 (TECLADO, 10 % discount, stock 5 in warehouse 1), C3 (LLAVE D'ESTRIAS,
// no stock row anywhere), and the airtime service R50 ("RECARGA DE TIEMPO
// AIRE 50"); the indexes of the start steps; "VTA-" at folio 0.
namespace DatosMostrador {

bool Preparar(BaseDePrueba &base, const QString &motor);
// The same world with what 'mas' adds to it (signed in as CAJERO), kept
// under its own 'clave'.
bool PrepararCon(BaseDePrueba &base, const QString &motor, const QString &clave, const std::function<bool()> &mas);

qint32 Cliente();

// The taxes of the fixture's lines.
ImpuestoPrueba Iva(const QString &base);
ImpuestoPrueba RetencionIsr(const QString &base);

// A line of the sale at the fixture's defaults (one piece at 100, VAT 16 %).
LineaVentaPrueba Linea(const QString &articulo, const QString &descripcion,
                       const QString &cantidad = QStringLiteral("1"));

// The rows of a query as "COLUMN=value" texts, one row a line joined by
// "; ": numbers as their shortest decimal text (100, 14.4), NULL as "NULL",
// so one expectation holds on both engines.
QStringList Filas(const QString &sql, const QVariantList &valores = {});

// A stock figure, or "NULL" with no row.
QString Existencia(const QString &almacen, const QString &articulo);

} // namespace DatosMostrador
