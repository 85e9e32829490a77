#pragma once

#include "output/InformeCotizacion.h"

#include <QString>

// The printed quote ("ARCOTIZACIONES") and its preview twin
// ("ARCOTIZACIONESPREVIEW"): the issuer and the customer in the report
// header, the column headings on every page, one band per line, the legend
// and "page / pages" at every page's foot, and in the report footer the
// amount in words, the voucher's data, the totals and the extra items
// (addenda, promissory note, guarantee, service, coupon, promotion). Its
// driver (Reporte::ImprimeCotizacion) gives it its rows and members.
//
// Everything it shows comes from its rows, the currency and exchange rate
// included, so that a quote not saved yet prints as a saved one.
class ARCOTIZACIONES : public InformeCotizacion {
public:
    explicit ARCOTIZACIONES(bool vistaPrevia = false);

    // The pages the lines were expected to fill (16 a page); kept for the
    // layout's members, nothing depends on it.
    double paginas = 0;

    void ReportStart() override;

    // Where the total goes when the rows above it print nothing, and when
    // only the IEPS prints.
    static constexpr int TotalSinRetencionNiIeps = 1270;
    static constexpr int TotalConIeps = 1620;
    static constexpr int LineasPorPagina = 16;
    // Where the extra items begin in the report footer (the promissory
    // note's frame).
    static constexpr int PrimerExtra = 4950;

private:
    void DetailFormat();
    void ReportFooterFormat();

    template <class T = ControlInforme> T *C(const QString &nombre) const { return Control<T>(nombre); }
};

namespace RegistroCotizaciones {
// Makes "ARCOTIZACIONES" and "ARCOTIZACIONESPREVIEW" creatable by name.
void RegistrarInformes();
} // namespace RegistroCotizaciones
