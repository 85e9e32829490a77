#pragma once

#include "EstadoMostrador.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The counter sale's ticket, stored whole or not at all.
namespace ModVentaMostrador {

// Everything the checkout and the sale hand to the save, gathered when the
// clerk charges: the checkout's window variables (sucursal, almacen,
// IdCte), its payment boxes and captions, currency, exchange rate and
// account; the sale's lines (ModEstandar::ArregloMostrador as it stands at
// that moment, so a line added while the checkout was open goes with the
// ticket) and its temporary folio (ModEstandar::FolioTempMostrador), whose
// TEMP_IMPUESTOS rows under the signed-in login are the lines' taxes; and
// the stock policy the command read (ModMSFlexGrid::UsarExistencias).
// The total is not handed over: the save computes it from the lines and
// their taxes (TotalTicket).
struct TicketCapturado {
    QString sucursal;
    qint32 almacen = 0;
    qint32 idCliente = 0;
    std::array<Decimal, 4> pagos;
    std::array<QString, 4> descripcionesPago = {QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"),
                                                QStringLiteral("Vales"), QStringLiteral("Otro...")};
    QString moneda = QStringLiteral("Pesos");
    Decimal tipoCambio;
    QString numCtaPago;
    QList<ModEstandar::LineaMostrador> lineas;
    qint32 folioTemp = 0;
    // "SI": merchandise leaves only a warehouse that holds it; "NO": a
    // missing stock row is created at zero and goes below it.
    QString usarExistencias;
};

inline const QString SerieTicket = QStringLiteral("A");
inline const QString ConceptoVenta = QStringLiteral("VTA-");
// Where a line's description starts so, the line is an airtime top-up.
inline const QString PrefijoTiempoAire = QStringLiteral("RECARGA DE TIEMPO AIRE");

inline const QString MensajePagoMenor = QStringLiteral("El monto a Pagar es Menor al Pago Ingresado");
inline const QString MensajeSinExistencias =
    QStringLiteral("Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario");
inline const QString MensajeSinPartidas = QStringLiteral("Agregue Partidas al Documento");
inline QString MensajeTicketGenerado(qint32 folio)
{
    return QStringLiteral("Ticket: ") + QString::number(folio) + QStringLiteral(" Generado");
}

// The sale's total as the sale window shows it: the lines' amounts less
// their discounts, plus the transferred and less the withheld taxes of its
// temporary rows, each tax group rounded before it is added, and the sum
// rounded to the cent (half away from zero) as its boxes show it. Nothing
// when the taxes could not be read.
std::optional<Decimal> TotalTicket(const TicketCapturado &ticket, ErrorBD *error = nullptr);

// What the payments leave over the total; negative when they fall short.
Decimal CambioTicket(const TicketCapturado &ticket, const Decimal &total);

// Stores the ticket and returns its folio, or 0 with the reason in 'error'
// and nothing stored. Before anything is written it refuses an empty sale,
// an unknown stock policy, a missing "VTA-" concept and payments below the
// total it computes. Then one transaction on the main connection, in the
// lock order of every document save (TICKET, then the concept's row, then
// the stock rows): the folio, one sequence for every branch; TICKET;
// DETTICKET; the lines' taxes into IMPUESTOS, each row's CONTROL the PARTIDA
// of its line (rows of no line stay behind); a PENDIENTE VENTATIEMPO row per
// airtime line; the "VTA-" movement (MOVTOS, DETAMOVTOS) and the stock it
// takes out, with the missing zero stock rows made ("NO") or the
// merchandise checked under the rows' lock ("SI", "No hay Existencias del
// Producto: " and the article); the sale's temporary tax rows deleted;
// commit. Nothing in it waits
// for the user. After the commit only: ModEstandar::UltimoFolioTicket and
// TicketCobrado, then ImprimirTicket. A failure keeps the sale's temporary
// rows for the next charge.
qint32 GuardarTicket(const TicketCapturado &ticket, ErrorBD &error);

// Prints a committed ticket of the warehouse on the ticket printer: filled
// by the printout's subsystem; while empty a save prints nothing.
inline std::function<void(qint32 folio, qint32 almacen)> ImprimirTicket;

} // namespace ModVentaMostrador
