#pragma once

#include "output/Informe.h"

// The printout of one customer payment: the payment and its customer, one
// line per invoice it paid (the amount applied, the invoice's date and its
// balance now), and the total of the lines in words. The browser's "Visualizar"
// shows it.
class arRepPagosAFacturas : public Informe {
public:
    // The rows of payment 'folio' on the main connection.
    explicit arRepPagosAFacturas(qint32 folio);

    EtiquetaInforme *lblEmpresa;
    CampoInforme *Total;
    EtiquetaInforme *lblLetra;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;

    // Shows the preview of payment 'folio' (the browser's hook).
    static void Visualizar(qint32 folio);

private:
    void GroupFooter1_Format();
};
