#pragma once

#include <QString>

// A saved quote becomes lines of the invoice window: appended after the
// lines it holds, each with a control number of the invoice's own, the SAT
// keys the catalogs know, its tax-object code and the taxes the quote saved
// for that line; the invoice's totals follow and its document kind becomes
// "Factura". The invoice window is opened through its registration
// ("frmFacturacion").
namespace ModMSFlexGrid {

// The quote of that branch (empty: the series and folio in any branch).
// False when the quote has no lines (nothing changes, nothing opens) or a
// step failed (reported to the user; the lines written before stay).
bool Pasar_Cotizacion_A_MSFGFactura(const QString &serie, qint32 folio, const QString &sucursal = {});

} // namespace ModMSFlexGrid
