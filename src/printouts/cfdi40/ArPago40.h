#pragma once

#include "ArSubPagos.h"

#include "output/InformeDocumento.h"

#include <memory>

// The printed CFDI 4.0 payment receipt: issuer, receiver and the receipt's
// concept line, the Pagos 2.0 complement, its related CFDIs and the fiscal
// footer (seals, stamp string and QR).
class ArPago40 : public InformeDocumento {
public:
    ArPago40();

    // Estimated page count: 16 paid documents a page.
    double Paginas() const { return m_paginas; }
    const ArSubPagos &SubPagos() const { return m_pagos; }

private:
    void ReportHeader_Format();
    void Detail_Format();
    void GroupFooter2_Format();
    void GroupFooter1_Format();
    void ReportFooter_Format();

    double m_paginas = 0;
    ArSubPagos m_pagos;
    std::unique_ptr<Informe> m_relacionados;
};

// Makes "ArPago40" known to Reporte::CrearInforme.
void RegistrarArPago40();
