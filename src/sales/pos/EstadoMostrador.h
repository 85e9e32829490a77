#pragma once

#include "core/base/Decimal.h"

#include <QList>
#include <QString>

// What the counter sale keeps while a sale is captured, beside the line
// engine's counters (doclines/ContadoresDocumento.h holds its temporary
// folio, FolioTempMostrador, and the rows of its taxes grid,
// RenglonesImpuestosMostrador). One program captures one counter sale at a
// time; the sale window, its checkout, the tax editor and the airtime
// window share these.
namespace ModEstandar {

// One line of the sale, as the sale window writes it and the ticket's save
// stores it. Amounts keep at most the decimals the line array shows (four;
// the VAT percentage two, the cost two as the ticket stores it).
struct LineaMostrador {
    QString articulo;
    QString descripcion;
    Decimal cantidad;
    QString unidad;
    Decimal precio;    // unit price before taxes
    Decimal pgravado;  // the article's VAT percentage, not an amount
    Decimal descuento; // of the whole line
    Decimal importe;   // quantity × unit price, before the discount
    Decimal costo;     // the article's average cost when the line last changed
    qint32 control = 0; // the CONTROL of the line's TEMP_IMPUESTOS rows
};

// The sale's lines, line n at index n - 1, and their number.
inline QList<LineaMostrador> ArregloMostrador;
inline qint32 PartidasMostrador = 0;
// The last control number given to a line of the sale (0: none yet).
inline qint32 IdPartidaMostrador = 0;
// A ticket, cash income or customer payment was recorded since the sale
// window last started a sale.
inline bool TicketCobrado = false;
// The next ticket printout includes the promissory note.
inline bool ImprimirPagare = false;
// The folio of the last ticket the checkout committed at this workstation;
// the airtime window completes that ticket's top-ups and sets it back to 0.
inline qint32 UltimoFolioTicket = 0;

// Empties the sale's lines and their counters (not its temporary folio,
// which the sale keeps for the program's run).
void VaciarVentaMostrador();

} // namespace ModEstandar
