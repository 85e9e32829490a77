#pragma once

#include "ArDocRelPagos40.h"
#include "ArSubImpuestosP.h"

#include "output/Informe.h"

class InformeDocumento;

// One payment of the receipt (the Pago node): date, form, currency, amount,
// the bank data of the transfer, its taxes and the documents it settles.
class ArSubRecepcionPagos : public Informe {
public:
    explicit ArSubRecepcionPagos(const InformeDocumento &documento);

private:
    void Detail_Format();

    const InformeDocumento &m_documento;
    ArSubImpuestosP m_impuestos;
    ArDocRelPagos40 m_documentos;
};
