#pragma once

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
};

// The ticket's TICKET row; false when the insert failed.
bool crearTicket(const DatosTicket &datos = {});
