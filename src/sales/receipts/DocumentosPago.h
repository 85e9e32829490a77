#pragma once

#include "core/base/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A related document of a payment as its row of MSFlexGridRecepcion holds
// it: what it must carry before the receipt is issued, and the unpaid
// balance the complement takes for it.
namespace Mod_Helper_Pagos20 {

// Columns of MSFlexGridRecepcion, one related document a row.
namespace ColDR {
inline constexpr int IdDocumento = 0;
inline constexpr int Serie = 1;
inline constexpr int Folio = 2;
inline constexpr int Moneda = 3;
inline constexpr int TipoCambio = 4;
inline constexpr int MetodoPago = 5;
inline constexpr int Parcialidad = 6;
inline constexpr int SaldoAnterior = 7;
inline constexpr int Pagado = 8;
inline constexpr int SaldoInsoluto = 9;
inline constexpr int Equivalencia = 10;
inline constexpr int ObjetoImp = 11;
inline constexpr int EstaEnSistema = 12; // "1": an invoice of the system
} // namespace ColDR

// IMPSALDOANT, IMPPAGADO and IMPSALDOINSOLUTO keep cents.
constexpr int EscalaSaldoDR = 2;

// The folio of an invoice of the system, which the row names by series and
// folio; none for a document given by its fiscal folio alone (folio "0",
// no series).
std::optional<qint32> FolioEnSistema(const QStringList &celdas);

// A related document whose row the user never completed in its window.
struct DocumentoIncompleto {
    int partida = 0; // its row of MSFlexGridRecepcion, from 1
    QString mensaje;
};

// The first related document (the rows' cells, as ReciboCapturado keeps
// them) without its currency (MonedaDR), or whose previous balance
// (ImpSaldoAnt) or amount paid (ImpPagado) is not above zero: rows the
// search adds start so, and the provider refuses such a document. None
// when every row is complete. A cell that is no number counts as zero.
std::optional<DocumentoIncompleto> PrimerDocumentoIncompleto(const QList<QStringList> &documentos);

// The refusal of a document named by its series and folio ("A-203"), or by
// its fiscal folio when it was given by that alone.
QString MensajeDocumentoIncompleto(const QString &documento);

// What the complement writes as the unpaid balance of a related document:
// its previous balance less its amount paid, each at the cents it is
// stored with, whatever the row's own unpaid balance says.
Decimal SaldoInsoluto(const Decimal &saldoAnterior, const Decimal &pagado);

} // namespace Mod_Helper_Pagos20
