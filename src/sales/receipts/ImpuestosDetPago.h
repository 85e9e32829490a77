#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTableWidget;

// The taxes of one related document of a payment receipt while the related
// document's window edits them: the rows of its tax grid (MSFGDetImpuestos),
// each its ten cells, how they follow the amount paid on the document, the
// checks of its "Aceptar" and the replacement of the document's capture
// rows in TEMP_IMPUESTOS_PAGOS_DR.
namespace Mod_Helper_Pagos20 {

// Columns of MSFGDetImpuestos.
namespace ColDetImpuesto {
inline constexpr int Tipo = 0;
inline constexpr int Base = 1;
inline constexpr int Impuesto = 2;
inline constexpr int TipoFactor = 3;
inline constexpr int TasaOCuota = 4;
inline constexpr int Importe = 5;
inline constexpr int Control = 6;
inline constexpr int Partida = 7;
inline constexpr int BaseFactura = 8;  // the invoice's own base of the tax
inline constexpr int TotalFactura = 9; // the invoice's total
inline constexpr int Columnas = 10;
} // namespace ColDetImpuesto

inline const QString PatronImporteDR = QStringLiteral("$###,###,##0.000000");
inline const QString PatronTasaDR = QStringLiteral("###,###,##0.000000");
inline const QString TrasladoDR = QStringLiteral("Traslado");
inline const QString RetencionDR = QStringLiteral("Retencion");

// The total of the invoice whose related document the window shows: set at
// every load, 0 when the document is no invoice of the receipt's branch.
inline Decimal TotalFacturaDR;

using RenglonesImpuestoDR = QList<QStringList>;

// Rows 1 to the last of the grid, each its ten cells; and back (the grid
// gets exactly those rows, one blank one when there are none).
RenglonesImpuestoDR RenglonesDetImpuestos(const QTableWidget *grid);
void PonerRenglonesDetImpuestos(QTableWidget *grid, const RenglonesImpuestoDR &renglones);

// No tax: at most one row, and that one blank (or only spaces).
bool SinImpuestosDR(const RenglonesImpuestoDR &renglones);

// The rows of kind exactly "Traslado" or "Retencion" that carry an invoice
// base (column 8) follow the amount paid: base = invoice base × (paid ÷
// TotalFacturaDR), the quotient to 12 decimals, the cell to 6; amount =
// rate × that unrounded base, to 6. With TotalFacturaDR 0 no row changes,
// nor does a row without an invoice base. Returns the paid amount when
// there is no tax, else the base of a tax added now: paid ÷ (1 + the
// transfers' rates − the withholdings' rates), to 6 decimals (the paid
// amount when that divisor is not above 0).
Decimal ProrratearImpuestosDR(const Decimal &importePagado, RenglonesImpuestoDR &renglones);
Decimal ProrratearImpuestosDR(const Decimal &importePagado, QTableWidget *grid);

// Every row, of whatever kind, gets that base and its rate times it.
void AplicarBaseImpuestosDR(const Decimal &base, RenglonesImpuestoDR &renglones);
void AplicarBaseImpuestosDR(const Decimal &base, QTableWidget *grid);

// The total of invoice serie/folio of the branch; 0 when there is none
// (a document added by its UUID only). nullopt after a failed read.
std::optional<Decimal> LeerTotalFacturaDR(const QString &sucursal, const QString &serie, qint32 folio,
                                          ErrorBD *error = nullptr);

// The grid rows of related document partidaDR under the capture folioTemp
// of the signed-in login, in their order: each with the invoice's own base
// of that tax (same kind, catalog tax, factor type and rate) when invoice
// serie/folio has one, and TotalFacturaDR. nullopt after a failed read.
std::optional<RenglonesImpuestoDR> CargarImpuestosDR(qint32 folioTemp, qint32 partidaDR, const QString &serie,
                                                     qint32 folio, ErrorBD *error = nullptr);

// The description (CAT_IMPUESTO) of a tax named by its key; the text as it
// is when it is a description already or unknown.
std::optional<QString> DescripcionImpuestoDR(const QString &impuesto, ErrorBD *error = nullptr);

// What "Aceptar" checks, as the window holds it.
struct DatosDetPago {
    QString numParcialidad; // txtNumParcialidad
    QString metodoPago;     // txtMetodoPagoDR's text
    Decimal saldoAnterior;
    Decimal pagado;
    Decimal saldoInsoluto;
    QString objetoImp; // txtObjetoImp's text
    bool sinImpuestos = true;
};

// A refused "Aceptar": the message, and the box that turns light yellow
// (pintar) and takes the focus, by name; no box when foco is empty.
struct RechazoDetPago {
    QString texto;
    QString titulo;
    Mensajes::Icono icono = Mensajes::Icono::Ninguno;
    QString foco;
    bool pintar = false;
};

inline const QString MetodoPPD = QStringLiteral("PPD - Pago en parcialidades o diferido");

// The first check that fails, or nothing.
std::optional<RechazoDetPago> ValidarDetPago(const DatosDetPago &datos);

// The capture rows of related document partidaDR (payment 1) become the
// rows given, numbered 1, 2, ... in their order, in one transaction: all
// of them or, after a failure, the rows as they were.
bool ReemplazarImpuestosDR(qint32 folioTemp, qint32 partidaDR, const RenglonesImpuestoDR &renglones,
                           ErrorBD *error = nullptr);

} // namespace Mod_Helper_Pagos20
