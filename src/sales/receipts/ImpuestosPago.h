#pragma once

#include "TotalesPagos.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// The Pagos 2.0 rows of a saved payment receipt: its one payment, its
// related documents, their taxes, the payment's taxes and the complement's
// totals. The routines run inside the receipt's save: they join the
// caller's Transaccion, and a failure (false, with the reason in *error)
// dooms the whole save.
namespace Mod_Helper_Pagos20 {

// What the invoice window captured of the payment ("Datos Generales" of the
// complement) and its related documents.
struct ReciboCapturado {
    QString version = QStringLiteral("1.0"); // txtVersion
    QDate fechaPago;                         // DTPFechaPago
    // The combos' texts, "key - description".
    QString formaDePagoP;
    QString monedaP;
    QString tipoCadPago;
    Decimal tipoCambioP; // TDBTipoCambioP
    Decimal montoP;      // TDBMontoP
    QString numOperacion;
    QString rfcEmisorCtaOrd;
    QString nomBancoOrdExt;
    QString ctaOrdenante;
    QString rfcEmisorCtaBen;
    QString ctaBeneficiario;
    QString certPago;
    QString cadPago;
    QString selloPago;
    Decimal totalImpuestosTrasladados; // TDBTotalImpuestosTraslados
    Decimal totalImpuestosRetenidos;   // TDBTotalImpuestosRetenidos
    // MSFlexGridRecepcion's rows 1 to PartidaRecepPagos, each its cells 0
    // (IdDocumento) to 11 (ObjetoImpDR) as shown.
    QList<QStringList> documentos;
    qint32 folioTemp = 0; // FolioTempImpPagos: the capture of the taxes
    TotalesPagos totales; // the TDBNTotal... boxes
};

// Rows 1 to 'partidas' of MSFlexGridRecepcion, as ReciboCapturado keeps them.
QList<QStringList> DocumentosRecepcion(const QTableWidget *grid, int partidas);

// Empty when every related document's EquivalenciaDR (column 10, cut at the
// dash) is a number above 0; otherwise the message for the first that is
// not, with which the generation stops before it writes anything.
QString ValidarEquivalenciasDR(const QList<QStringList> &documentos);
QString MensajeEquivalenciaDR(int partida);

// The payment's rows of receipt serie/folio (payment 1): RECEPCION_PAGOS,
// one PAGOS_DETDR row per related document (its unpaid balance its
// previous balance less its amount paid), the capture's taxes of payment
// 1 copied into IMPUESTOS_PAGOS_DR (each tax under its SAT key, in the order
// of the documents), and the totales_pagos row. The payment's own taxes
// follow by GuardaImpuestosPago, once for transfers and once for
// withholdings. A cell that is not the number its column holds, or a tax
// the catalog does not know, refuses the save.
bool GuardaRenglonesPago(const QString &serie, qint32 folio, const ReciboCapturado &recibo,
                         ErrorBD *error = nullptr);

// The taxes of payment controlRP of receipt serie/folio: IMPUESTOS_TRASLADOSP
// one row per tax, factor and rate of its related documents' transfers, or
// IMPUESTOS_RETENCIONESP when 'retenciones', one row per tax of their
// withholdings whatever the rates; numbered from 1 in that order. Only the
// documents whose ObjetoImpDR carries taxes (DesglosaImpuestos) count. They
// are in the payment's currency: each document's base and amount divided by
// its EQUIVALENCIA_DR to 6 decimals (ties to even) before they are added. A
// document without an equivalence above 0 refuses the save.
bool GuardaImpuestosPago(const QString &serie, qint32 folio, qint32 controlRP, bool retenciones,
                         ErrorBD *error = nullptr);

// The rows the receipt's save writes for its payment, composed without
// writing anything: RECEPCION_PAGOS, PAGOS_DETDR, IMPUESTOS_PAGOS_DR,
// TOTALES_PAGOS, IMPUESTOS_TRASLADOSP and IMPUESTOS_RETENCIONESP, each a
// FilasInforme of filas.Tabla(name) whose columns are the table's column names
// (as the save names them) and whose values are typed as the save binds
// them. Reads only the capture's temporary rows. False, with the reason,
// when the save would refuse the capture; filas is then left as it was.
// TOTALES_PAGOS's CUANDO is the server's time of the composition, not of
// the save.
bool ComponerRenglonesPago(const QString &serie, qint32 folio, const ReciboCapturado &recibo,
                           FilasDocumento &filas, ErrorBD *error = nullptr);

} // namespace Mod_Helper_Pagos20
