#pragma once

#include "sales/invoice/DocumentoCapturado.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class BaseDePrueba;

// Documents as the invoice window hands them to the save once its checks
// passed, on the world of DatosFacturacion.
namespace CapturasFactura {

// The capture numbers of the lines' taxes and of a payment's taxes.
inline constexpr qint32 FolioTemp = 900;
inline constexpr qint32 FolioTempPagos = 901;

// A line of the grid: its SAT keys, cost 40, VAT 16 and its control number;
// with a ticket, the warehouse 1 and that ticket's folio.
QStringList Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &precio, const QString &importe, int control, const QString &ticket = {});

// The line's VAT as the capture holds it (FolioTemp unless another capture
// number is given, the test login).
bool Impuesto(int control, const QString &articulo, const QString &base, const QString &importe,
              qint32 folioTemp = FolioTemp);

// What issuing needs besides the invoice world: the branches writing into
// 'carpeta' (payments in series P), the authority's test seal in VARSIS
// (sat.cer and sat.key of the data folder), a credit limit of 1,000,000 for
// ABARROTES EL SOL (the save checks it again for a credit invoice), and the
// VAT of Factura()'s two lines in the capture.
bool PrepararEmision(const QString &carpeta);

// A case that issues: the invoice world on the engine, PrepararEmision into
// a new output folder, workstation CAJA1, and the seal's key not read yet.
bool PrepararCaso(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);

// An invoice of branch S1 to ABARROTES EL SOL: two monitors and an
// installation (250 plus 40 of VAT), paid in cash unless a credit term is
// given.
ModFacturacion::DocumentoCapturado Factura(int plazo = 0);

// The invoice made a "Factura Global" to PUBLICO EN GENERAL for December
// 2026, monthly, its box ticked when 'casilla'.
void HacerGlobal(ModFacturacion::DocumentoCapturado &d, bool casilla);

// A payment of all of invoice A-126 (116 with its VAT) in series P.
ModFacturacion::DocumentoCapturado Recibo();

} // namespace CapturasFactura
