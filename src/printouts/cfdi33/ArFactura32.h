#pragma once

#include "Informe33.h"

#include "ArSubDR.h"

#include "printouts/cfdi40/ArImpuestosPartida.h"

#include <QString>
#include <QVariant>

#include <memory>

// The printed CFDI 3.2 invoice (ArFactura32) and the older invoice model
// that adds the 3.3 header fields, the lines' keys and taxes and the related
// documents (ARFACTURAMODBDR). No action of the program opens them.
//
// Sections: ReportHeader, PageHeader, Detail, PageFooter, ReportFooter (the
// totals, the voucher data, the stamp, the addenda and the driver's items).
class ArFactura32 : public Informe33 {
public:
    ArFactura32();

protected:
    // The model's constructor: with its keys, taxes and related documents.
    explicit ArFactura32(bool modelo);

private:
    void DetailFormat();
    void PageFooterFormat();
    void ReportFooterFormat();
    void CerosSinDesglose();

    bool m_modelo = false;
    std::unique_ptr<ArImpuestosPartida> m_arImpuestos;
    std::unique_ptr<ArSubDR> m_arRelacionados;
};

class ARFACTURAMODBDR : public ArFactura32 {
public:
    ARFACTURAMODBDR() : ArFactura32(true) {}
};

namespace Impreso32 {

// Where the TOTAL row goes in the totals column: 1270 twips when there is
// no second retention (its caption null, empty or "Otras Retenciones" and
// its amount 0) and no IEPS (null or 0), the second retention's and IEPS's
// rows then hidden; 1620 when there is no second retention but an IEPS
// (a null caption does not count here); 0 where it was designed.
struct Total {
    int top = 0;
    bool ocultarRetencionIeps = false;
};
Total PosicionTotal(const QVariant &descripRet2, const QVariant &retencion2, const QVariant &ieps);

} // namespace Impreso32
