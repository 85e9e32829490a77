#pragma once

#include "ArSubRecepcionPagos.h"
#include "ArSubTotalesPagos.h"

#include "output/Informe.h"

class InformeDocumento;

// The Pagos 2.0 complement: its totals once, then one band per payment.
// Its rows are the receipt's payments (RECEPCION_PAGOS), in payment order.
class ArSubPagos : public Informe {
public:
    explicit ArSubPagos(const InformeDocumento &documento);

    // The receipt's payments as this layout's rows.
    static FilasInforme Pagos(const InformeDocumento &documento);

    const ArSubTotalesPagos &Totales() const { return m_totales; }

private:
    void GroupHeader1_Format();
    void Detail_Format();

    const InformeDocumento &m_documento;
    ArSubTotalesPagos m_totales;
    ArSubRecepcionPagos m_pago;
};
