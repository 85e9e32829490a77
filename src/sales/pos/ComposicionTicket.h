#pragma once

#include "core/base/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The ticket's printout as text: what it shows, gathered from the database
// by the printout, and the lines it is printed as.
namespace ModMSFlexGrid {

// One line of the ticket with the amounts the paper shows.
struct LineaTicketImpreso {
    QString descripcion;
    Decimal cantidad;
    Decimal precio;  // as stored, before taxes
    Decimal importe; // as stored, before taxes
    Decimal precioConImpuestos;
    Decimal importeConImpuestos;
};

struct TicketImpreso {
    // The issuer (VARSIS): trade and legal name and the rest of its header.
    QString empresa;
    QString contribuyente;
    QString rfc;
    QString direccion;
    QString colonia;
    QString ciudad;
    QString cp;
    QString lada;
    QString telefono;
    Decimal interes;                     // PINTERES; NULL reads 0
    QString plazo = QStringLiteral("0"); // PPLAZO; NULL reads "0"
    // The ticket's branch.
    QString ciudadSucursal;
    QString estadoSucursal;
    // The ticket.
    qint32 almacen = 0;
    qint32 folio = 0;
    QDateTime fecha;
    QString idCliente;
    bool hayCliente = false; // a CLIENTES row has the ticket's customer
    QString cliente;         // its legal name
    Decimal total;
    Decimal pago1;
    Decimal cambio;
    QList<LineaTicketImpreso> lineas;
    bool pagare = false; // ModEstandar::ImprimirPagare when it was read
};

// The paper's text lines, in order, 32 columns wide but for the lines whose
// texts are wider (a long customer, amounts over twelve characters, some of
// the promissory note's).
QStringList ComponerTicket(const TicketImpreso &ticket);

// The printout's forms, also for whoever lays out the same paper.
// A number's shortest decimal text without grouping: 150, 150.5, 0.
QString TextoSimple(const Decimal &valor);
// "$#,###,##0.00".
QString ImporteTicket(const Decimal &valor);
// Right-aligned in 12 characters; a longer text is printed whole.
QString Derecha12(const QString &texto);
// (ancho − length) ÷ 2 blanks before the text; none when it is wider.
QString Centrado(const QString &texto, int ancho);

} // namespace ModMSFlexGrid
