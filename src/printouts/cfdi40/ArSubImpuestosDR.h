#pragma once

#include "ArSubImpRetDR.h"
#include "ArSubImpTrasDR.h"

#include "output/Informe.h"

class InformeDocumento;

// The taxes of one related document: transferred at the left, withheld at
// the right; a half without rows stays blank.
class ArSubImpuestosDR : public Informe {
public:
    explicit ArSubImpuestosDR(const InformeDocumento &documento);

private:
    void Detail_Format();

    const InformeDocumento &m_documento;
    ArSubImpTrasDR m_traslados;
    ArSubImpRetDR m_retenciones;
};
