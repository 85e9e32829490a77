#pragma once

#include "Informe33.h"

#include "printouts/cfdi40/ArDocRelPagos.h"

#include <QString>

#include <memory>

// The printed CFDI 3.3 payment receipt with its Pagos 1.0 data: issuer,
// title, fiscal identifiers and receiver; one section per payment with its
// bank and chain data when it has them and the documents it settles; the
// related CFDI; the legend with "n/N" on every page; the observations, the
// payment method, the QR, both seals and the stamp's string, then the
// driver's promissory note and optional items.
//
// Sections: ReportHeader, PageHeader (empty), GroupHeader1 (empty), Detail
// (one payment), GroupFooter1 (related CFDI), PageFooter, ReportFooter.
class ArPago33 : public Informe33 {
public:
    explicit ArPago33(const QString &titulo = QStringLiteral("RECEPCION DE PAGO"));

    void ReportStart() override;

private:
    void DetailFormat();
    void ReportFooterFormat();

    std::unique_ptr<ArDocRelPagos> m_arPagados;
};

namespace Impreso33 {

// The payment section's height: 1230 twips without bank data, 2085 with
// bank data and no payment chain, 3075 with both.
int AltoPago(bool conBanco, bool conCadena);

// The print rows of a receipt, one per payment in its order (a receipt of
// several lines repeats its payments per line: the first line's are kept),
// each with its payment's CONTROL_RP; the rows as they are when the
// receipt's payments are not among its tables.
FilasInforme FilasPorPago(const FilasDocumento &filas);

// The documents a payment settles: those linked to it by CONTROL_RP; when
// no document is linked to any payment, all of them under the first.
FilasInforme Pagados(const FilasDocumento &filas, const QVariant &control, bool primero);

} // namespace Impreso33
