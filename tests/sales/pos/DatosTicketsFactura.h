#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class BaseDePrueba;
class QTableWidget;

// Stored tickets to bill, on the counter sale's world (DatosMostrador),
// saved as the checkout saves them (each tax row's CONTROL its line's
// PARTIDA), all of warehouse 1, customer DatosMostrador::Cliente():
//   1 three lines: A1 2 × 10.5 (VAT on 21), B2 1 × 100 less 10 (VAT and
//     withheld ISR on 90), A1 1 × 50 (VAT on 50);
//   2 one line without taxes: C3 1 × 30;
//   3 two lines: A1 1 × 100 (VAT on 100), C3 1 × 40 (VAT on 40);
//   4 saved before the tax rows carried the line's position: A1 1 × 100
//     (VAT on 100), B2 1 × 20 (VAT and ISR on 20), their rows' CONTROL 7
//     and 8;
//   5 a cash income as the till stores it: amount -500, one line "SALDO
//     INICIAL" without an article, unit "NOAPLICA".
// Tickets 1, 2 and 3 are of the fixture's customer (DatosMostrador::Cliente)
// on 01/03/2026 00:00, 05/03/2026 23:59:59 and 06/03/2026 00:00; 4 and 5 of
// "PUBLICO EN GENERAL" (address "CONOCIDO"; "PUBLICO EN GENERALES" is
// another) on 28/02/2026 12:00 and 03/03/2026 09:30. The login CAJERO
// ("Ana Cajera") works in warehouse 1.
namespace DatosTicketsFactura {

inline constexpr qint32 TresLineas = 1;
inline constexpr qint32 SinImpuestos = 2;
inline constexpr qint32 DosLineas = 3;
inline constexpr qint32 Legado = 4;
inline constexpr qint32 Ingreso = 5;

bool Preparar(BaseDePrueba &base, const QString &motor);
qint32 Publico();

// The invoice window as the transfer finds it: the line routines' test host
// registered under the invoice's name, every counter at 0, neither global
// nor of tickets. ReiniciarFactura leaves the shared variables so again.
inline const QString FacturaPrueba = QStringLiteral("frmFacturacion");
void RegistrarFacturaPrueba();
void ReiniciarFactura();

// A ticket list laid out as the picker's, filled by the list routine with
// the tickets of warehouse 1 whose folios are given, in folio order, and the
// given ones marked.
bool LlenarLista(QTableWidget *lista, const QList<qint32> &folios, const QList<qint32> &marcados);

// The rows of an invoice line grid from 'desde' to 'hasta', columns joined
// by "|": article, description, quantity, unit, price, tax, discount,
// amount, mark, warehouse, folio, product key, unit key, control, tax
// object.
QStringList LineasFactura(const QTableWidget *grid, int desde, int hasta);

} // namespace DatosTicketsFactura
