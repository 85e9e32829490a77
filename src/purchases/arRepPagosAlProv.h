#pragma once

#include "InformeProveedor.h"

// The printout of one supplier payment: the payment and its supplier, one
// line per invoice it paid (the invoice, its date, its balance now and the
// amount paid), and the payment's total in words.
class arRepPagosAlProv : public InformeProveedor {
public:
    explicit arRepPagosAlProv(std::shared_ptr<OrigenDatos> filas);

    EtiquetaInforme *lblEmpresa;
    CampoInforme *txtTotal;
    EtiquetaInforme *lblLetra;

    // Shows the preview of payment 'folio' (the payment window's hook);
    // a read that fails goes to the database error report of 'ventana'.
    static void Visualizar(QWidget *ventana, qint32 folio);

private:
    void GroupFooter1_Format();
};
