#pragma once

#include "ArSubImpuestosDR.h"

#include "output/Informe.h"

class InformeDocumento;

// The documents one payment settles (DoctoRelacionado), each with its
// amounts, catalog texts and taxes.
class ArDocRelPagos40 : public Informe {
public:
    explicit ArDocRelPagos40(const InformeDocumento &documento);

private:
    void Detail_Format();

    const InformeDocumento &m_documento;
    ArSubImpuestosDR m_impuestos;
};
