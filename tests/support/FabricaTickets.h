#pragma once

#include "DatosImpuestos.h"

#include "sales/pos/GuardadoTicket.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// Point-of-sale tickets as the documents made from them find them: the
// header only, paid in cash.
struct DatosTicket {
    QString sucursal = QStringLiteral("S1");
    qint32 almacen = 1;
    qint32 folio = 1;
    QString serie = QStringLiteral("A");
    bool cancelada = false;
    // The invoice that took it; a null folio stores NULL (never invoiced).
    QVariant folioReferencia;
    QString serieReferencia;
    QString importe = QStringLiteral("100");
    qint32 idCliente = 1;
    QDateTime fecha = QDateTime(QDate(2026, 1, 15), QTime(10, 0));
};

// The ticket's TICKET row; false when the insert failed.
bool crearTicket(const DatosTicket &datos = {});

// Tickets as the counter sale's checkout stores them, lines, taxes,
// movement and stock included.

// A line of the sale with its temporary taxes. Each tax row takes the
// line's control number and article; its own 'control' and 'articulo' are
// not read.
struct LineaVentaPrueba {
    QString articulo;
    QString descripcion;
    QString cantidad = QStringLiteral("1");
    QString unidad = QStringLiteral("PZA");
    QString precio = QStringLiteral("100");
    QString descuento = QStringLiteral("0");
    QString pgravado = QStringLiteral("16");
    QString costo = QStringLiteral("0");
    // The line's control number; 0 numbers the lines 1, 2, ... in order.
    qint32 control = 0;
    QList<ImpuestoPrueba> impuestos;
};

// 'n' lines over the goods A1, B2 and C3 in turn, one to three units each
// at 100 with VAT, for the tests and measurements that sell in bulk.
QList<LineaVentaPrueba> LineasVentaPrueba(int n);

// The checkout's capture of a sale in branch S1, warehouse 1, customer
// 'idCliente': its lines (amount = quantity × price), their rows in
// TEMP_IMPUESTOS under 'folioTemp' and the signed-in login, stock policy
// "NO", and the whole total paid in cash. An empty capture when a row could
// not be written or the total not read.
ModVentaMostrador::TicketCapturado crearVentaMostrador(const QList<LineaVentaPrueba> &lineas, qint32 folioTemp,
                                                       qint32 idCliente = 1);

// The sale saved as the checkout saves it, printing nothing; its folio, or
// 0 (the reason logged) when the save refused it.
qint32 crearTicket(const ModVentaMostrador::TicketCapturado &venta);
