#pragma once

#include "Informe33.h"

// The printed CFDI 3.3 invoice: issuer, title, fiscal identifiers and
// receiver; one band per line with its keys, and with the detailed printout
// its taxes and customs data; the related CFDI; the totals with the tax
// summary, the QR, both seals and the stamp's string; the driver's
// promissory note and optional footers; the legend with "n/N" on every page.
//
// Sections: ReportHeader, PageHeader, the empty GroupHeader7 to 1, Detail,
// GroupFooter1 (related CFDI), GroupFooter2 (totals and fiscal block),
// GroupFooter3 (promissory note), GroupFooter4 (guarantee), GroupFooter5
// (coupon), GroupFooter6 (service), GroupFooter7 (promotion), PageFooter,
// ReportFooter (hidden).
class ArFactura33 : public DocumentoLineas33 {
public:
    explicit ArFactura33(const QString &titulo = QStringLiteral("FACTURA"));

    // Lines formatted so far in this run.
    int lineasImpresas() const { return m_lineasImpresas; }

    void ReportStart() override;

private:
    void DetailFormat();
    void GroupFooter2Format();
    void PageFooterFormat();
    // The receiver is the generic one and the taxes are not broken down.
    void CerosSinDesglose();

    template <class T = ControlInforme> T *C(const QString &nombre) const { return Control<T>(nombre); }

    SeccionInforme *m_gf1 = nullptr;
    SeccionInforme *m_gf2 = nullptr;
    int m_lineasImpresas = 0;
};
