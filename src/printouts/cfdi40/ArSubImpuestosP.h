#pragma once

#include "ArSubImpRetP.h"
#include "ArSubImpTrasP.h"

#include "output/Informe.h"

class InformeDocumento;

// The taxes of one payment: transferred at the left, withheld at the right,
// each half from the receipt's own rows of the payment.
class ArSubImpuestosP : public Informe {
public:
    explicit ArSubImpuestosP(const InformeDocumento &documento);

private:
    void Detail_Format();

    const InformeDocumento &m_documento;
    ArSubImpTrasP m_traslados;
    ArSubImpRetP m_retenciones;
};
