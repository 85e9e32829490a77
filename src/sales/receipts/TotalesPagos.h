#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QTableWidget;

// The eleven amounts of the Pagos 2.0 Totales node of the receipt being
// captured, in the payment's currency converted to pesos by its exchange
// rate, from the capture's tax rows and the related-documents grid.
namespace Mod_Helper_Pagos20 {

// The EquivalenciaDR of related document 'partida' of the grid
// MSFlexGridRecepcion (column 10): the number at the start of its text, 0
// when it has none or the grid holds no related document.
Decimal TraeEquivalenciaDR(const QTableWidget *grid, int partida);

struct TotalesPagos {
    Decimal retencionesIVA;
    Decimal retencionesISR;
    Decimal retencionesIEPS;
    Decimal trasladosBaseIVA16;
    Decimal trasladosImpuestoIVA16;
    Decimal trasladosBaseIVA8;
    Decimal trasladosImpuestoIVA8;
    Decimal trasladosBaseIVA0;
    Decimal trasladosImpuestoIVA0;
    Decimal trasladosBaseIVAExento;
    Decimal montoTotalPagos;

    // In the column order of totales_pagos (and of the window's boxes
    // TDBNTotalRetencionesIVA ... TDBNMontoTotalPagos).
    std::array<Decimal, 11> EnOrden() const;
};

// The total of payments of a payment of montoP at tipoCambioP, as its CFDI
// writes the payment: its amount to cents times its rate to 6 decimals,
// rounded to 2 decimals, a tie to the even neighbour.
Decimal MontoTotalPagos(const Decimal &montoP, const Decimal &tipoCambioP);
// The same for the payment of the grid 'recepcion': 0 while it holds no
// document.
Decimal MontoTotalPagos(const QTableWidget *recepcion, const Decimal &montoP, const Decimal &tipoCambioP);

// The totals of capture folioTemp of the signed-in login with the grid
// 'recepcion', the payment's exchange rate and its amount (TDBMontoP). Each
// tax row's base or amount is divided by its document's EquivalenciaDR,
// rounded to 6 decimals, and multiplied by the exchange rate; each total is
// rounded to 2 decimals, ties to the even neighbour. A row whose document
// has no grid row, an equivalence that is blank or not above 0, or an
// ObjetoImpDR whose taxes the CFDI does not carry (DesglosaImpuestos) adds
// nothing. The total of payments is MontoTotalPagos, 0 while the grid holds
// no document. After a failed read all eleven are 0 and the failure is in
// *error.
TotalesPagos CalcularTotalesPagos(qint32 folioTemp, const QTableWidget *recepcion, const Decimal &tipoCambioP,
                                  const Decimal &montoP, ErrorBD *error = nullptr);
// The same from the related documents as a capture holds them: the grid's
// data rows in its column order, row 1 first (none while the grid shows no
// document).
TotalesPagos CalcularTotalesPagos(qint32 folioTemp, const QList<QStringList> &documentos,
                                  const Decimal &tipoCambioP, const Decimal &montoP,
                                  ErrorBD *error = nullptr);

// Two texts of the tax columns as the old server compared them: letter
// case and trailing blanks do not count.
bool MismoTextoImpuesto(const QString &a, const QString &b);

// An amount of a related document in the payment's currency: divided by
// the document's equivalence to 6 decimals, a tie to the even neighbour.
// Invalid for a zero or invalid equivalence.
Decimal EnMonedaDelPago(const Decimal &importe, const Decimal &equivalencia);

} // namespace Mod_Helper_Pagos20
