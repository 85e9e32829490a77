#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>

#include <optional>

class QTableWidget;

// The taxes of a payment receipt being captured: the rows of
// TEMP_IMPUESTOS_PAGOS_DR that a capture number (FOLIO_TEMP) and the
// signed-in login (ModEstandar::UsuarioSesion) own, one group of rows per
// related document (PARTIDA_DR) of a payment (CONTROL_RP). Every statement
// names both the number and the login, so two captures never touch each
// other's rows. The routines return false, with the failure in *error,
// when a statement fails.
namespace Mod_Helper_Pagos20 {

// Whether the grid holds no data: at most one data row, and that one blank
// (or only spaces) in every column. The grid is one the line engine's
// GridDocumento routines read: its row r is the widget's row r - 1.
bool GridSinPartidas(const QTableWidget *grid);

// The capture number for a receipt whose window holds none, from the
// counter of capture numbers (core/db/Contadores.h) and above the login's
// largest: committed before it is returned, so two windows, workstations
// or logins never get the same one, even before either writes a row. 0
// when it could not be taken, and while a save is open on the main
// connection.
inline const QString ContadorFolioTempPagos = QStringLiteral("FOLIO_TEMP_PAGOS");
qint32 TraeFolioTempPagos(ErrorBD *error = nullptr);

// One tax of a related document, as the capture table holds it.
struct ImpuestoTempDR {
    QString tipo; // "Traslado" or "Retencion"
    Decimal base;
    QString impuesto; // the SAT key ("002")
    QString tipoFactor;
    Decimal tasa;
};

// The taxes of invoice serie/folio (FACTURAS) become the capture rows of
// related document partidaDR of payment controlRP: one row per kind, SAT
// key, factor type and rate, its base the sum of the invoice's bases and
// its amount the rate times that sum, numbered 1, 2, ... in the order of
// key, factor type and rate. A tax stored by key or by description counts
// under its key (the key wins when a text is both). Nothing is written for
// an invoice without taxes, nor when the catalog knows one of its taxes
// not (a refusal: a receipt must not lose a tax).
bool CargaImpuestosFacturaDR(const QString &serie, qint32 folio, qint32 folioTemp, qint32 partidaDR,
                             qint32 controlRP, ErrorBD *error = nullptr);

// The invoice's tax rows (FACTURAS serie/folio), line by line, each under
// its catalog key; nullopt, with the failure in *error, when the read fails
// or a tax has no key.
std::optional<QList<ImpuestoTempDR>> LeerImpuestosFactura(const QString &serie, qint32 folio, ErrorBD *error);
// One row per kind, key, factor type and rate, the bases added, in the order
// of key, factor type and rate.
QList<ImpuestoTempDR> AgruparImpuestosDR(const QList<ImpuestoTempDR> &renglones);
// The same kind, key and factor type (letter case aside) and the same rate.
bool MismoImpuestoDR(const ImpuestoTempDR &a, const ImpuestoTempDR &b);

// The rows, in their order, numbered from 1, under the capture number and
// the login; all of them or, after a failure, none.
bool InsertaImpuestosTempDR(const QList<ImpuestoTempDR> &renglones, qint32 folioTemp, qint32 partidaDR,
                            qint32 controlRP, ErrorBD *error = nullptr);

// The capture's rows: all of them (a new document, a save, the window's
// close), or those of one related document of a payment.
bool BorraImpuestosTempPagos(qint32 folioTemp, ErrorBD *error = nullptr);
bool BorraImpuestosTempDR(qint32 folioTemp, qint32 partidaDR, qint32 controlRP, ErrorBD *error = nullptr);

} // namespace Mod_Helper_Pagos20
